// The JSON document: the text report's content for scripts, one object, keys
// in a fixed order, host texts as Unicode strings.
#include <cmath>
#include <cstdio>

#include "status/Reports.h"

namespace {

// Escapes just what JSON demands: the quote, the backslash and bytes below 0x20. Everything else
// is copied byte for byte, so multi-byte UTF-8 sequences pass through whole. The text must already
// be UTF-8; DOS text goes through Host instead.
std::string Quote(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the
        // test for control characters below; as unsigned it is 195 and is copied.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Converts from code page 437 first and quotes second, since Quote copies high bytes as they
// stand. Text that is UTF-8 already, such as a native path, must go to Quote directly or its
// non-ASCII letters would be converted twice.
std::string Host(const std::string& dosText) {
    return Quote(Cp437ToUtf8(dosText));
}

// A number as JSON writes it; JSON has none for infinity or NaN (a damaged
// file's float), which are null.
std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    // Seven significant digits hide the noise of a float widened to double: 0.1f is about
    // 0.100000001 and is written as 0.1. Trailing zeros are dropped, so 250 stays 250.
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Builds one object of "key": value members.
class Object {
  public:
    // The key is quoted here but the value is taken as finished JSON, so a string must come
    // through Quote or Host first. Members stand in the order of the calls, and a key added twice
    // would appear twice. Returning the object lets calls be chained on a temporary.
    Object& Add(const std::string& key, const std::string& json) {
        text_ += (text_.empty() ? "" : ", ") + Quote(key) + ": " + json;
        return *this;
    }
    // A bool or a double passed directly would also land in this overload, turning true into 1 and
    // 2.5 into 2. That is why callers wrap them in Bool and Number, and why a 64-bit size is
    // passed as text.
    Object& Add(const std::string& key, int value) { return Add(key, std::to_string(value)); }
    std::string Json() const { return "{" + text_ + "}"; }

  private:
    std::string text_;
};

// Writes one item to a line, with a comma after each but the last. The indent is that of the line
// holding the key: items stand two spaces deeper and the closing bracket returns to it. With an
// indent of two spaces, items start at column four. An empty list is a plain [] on the same line.
template <typename T, typename F>
std::string Array(const std::vector<T>& items, F toJson, const std::string& indent) {
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i)
        out += indent + "  " + toJson(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    return out + indent + "]";
}

// One flag decides the encoding for the whole list: true for DOS text such as log lines, false for
// text that is already UTF-8. The result stays on one line, unlike Array's.
std::string Strings(const std::vector<std::string>& items, bool host) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + (host ? Host(items[i]) : Quote(items[i]));
    return out + "]";
}

std::string KindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Missing:
            return "missing";
        case EntryKind::Regular:
            return "regular";
        case EntryKind::Directory:
            return "directory";
        default:
            return "other";
    }
}

}  // namespace

// The outermost object is put together by hand, not by Object, so that each member starts its own
// line. Each member therefore writes its own trailing comma except the last, nextRun; a new member
// belongs before that one. Keys are written even when there is nothing to tell, as null or an
// empty list.
std::string JsonReport(const GameStatus& s) {
    std::string out = "{\n";
    out += "  \"directory\": " + Quote(s.directory) + ",\n";
    // The time goes with the turn: without a host turn the whole member is null, not an object
    // with empty fields.
    out += "  \"hostTurn\": " +
           (s.hostTurn ? Object().Add("turn", *s.hostTurn).Add("time", Quote(s.hostTime)).Json() : "null") +
           ",\n";
    out += "  \"files\": " +
           Array(
               s.files,
               [](const FileFinding& f) {
                   return Object()
                       .Add("name", Quote(f.name))
                       .Add("lookedFor", Quote(f.lookedFor))
                       .Add("path", Quote(f.path))
                       .Add("kind", Quote(KindName(f.kind)))
                       .Add("link", Bool(f.link))
                       .Add("writable", Bool(f.writable))
                       .Add("runWrites", Bool(f.runWrites))
                       .Add("size", std::to_string(f.size))
                       .Json();
               },
               "  ") +
           ",\n";
    out += "  \"rules\": " +
           Array(
               s.rules,
               [](const RuleLine& r) {
                   // The value is taken from the number, not from the text the report shows, so
                   // scripts get a real type: a toggle holding 1 is true, a numbered item holding
                   // 0.1 is 0.1. An infinite or NaN value becomes null.
                   return Object()
                       .Add("item", r.item)
                       .Add("label", Quote(r.label))
                       .Add("value", r.toggle ? Bool(r.number != 0) : Number(r.number))
                       .Add("range", Quote(r.range))
                       .Add("bad", Bool(r.bad))
                       .Json();
               },
               "  ") +
           ",\n";
    out += "  \"farspans\": " +
           Array(
               s.farspans,
               [](const FarspanRow& r) {
                   // Planet 0 means that none is known, so the member is null and no reader can
                   // mistake a distance of 0 for a planet on the spot.
                   const std::string planet = r.nearestPlanet == 0 ? "null"
                                                                   : Object()
                                                                         .Add("id", r.nearestPlanet)
                                                                         .Add("name", Host(r.planetName))
                                                                         .Add("distance", r.planetDistance)
                                                                         .Json();
                   // FarspanName gives plain ASCII such as F07 and needs no conversion, while the
                   // owner's name is treated as DOS text.
                   return Object()
                       .Add("id", r.id)
                       .Add("name", Quote(FarspanName(r.id)))
                       .Add("slot", r.slot)
                       .Add("owner", r.owner)
                       .Add("ownerName", Host(r.ownerName))
                       .Add("x", r.x)
                       .Add("y", r.y)
                       .Add("nearestPlanet", planet)
                       .Add("damage", r.damage)
                       .Add("damagePercent", Number(r.damagePercent))
                       .Add("timesUsed", r.timesUsed)
                       .Add("ufoRecord", r.ufoRecord)
                       .Add("ufoParentId", r.ufoParentId)
                       .Add("ancient", Bool(r.ancient))
                       .Add("beyondNumberOfFarspans", Bool(r.beyondNumberOfFarspans))
                       .Json();
               },
               "  ") +
           ",\n";
    out += "  \"aliens\": " +
           Array(
               s.aliens,
               [](const AlienRow& r) {
                   // Unlike a farspan's nearest planet, the target is an object in any case,
                   // because its coordinates hold even where no planet stands; the planet is then
                   // 0.
                   const std::string target = Object()
                                                  .Add("x", r.targetX)
                                                  .Add("y", r.targetY)
                                                  .Add("planet", r.targetPlanet)
                                                  .Add("name", Host(r.targetName))
                                                  .Json();
                   return Object()
                       .Add("entry", r.entry)
                       .Add("ship", r.ship)
                       .Add("hull", Host(r.hull))
                       .Add("x", r.x)
                       .Add("y", r.y)
                       .Add("target", target)
                       .Add("fuel", r.fuel)
                       .Add("ammunition", r.ammunition)
                       .Add("inPlay", Bool(r.inPlay))
                       .Json();
               },
               "  ") +
           ",\n";
    // Lets a reader tell an empty list of orders that were previewed from one that is empty
    // because no dry run was made.
    out += "  \"ordersPreviewed\": " + Bool(s.ordersPreviewed) + ",\n";
    out += "  \"orders\": " +
           Array(
               s.orders,
               [](const OrderRow& r) {
                   // Only a jump names a farspan, so the target is null for the other orders; the
                   // test relies on the exact word "jump" that the preview puts into the row. The
                   // outcome is converted as DOS text because it can carry a planet's name, while
                   // the chances are built from literals and numbers alone.
                   return Object()
                       .Add("ship", r.ship)
                       .Add("shipName", Host(r.shipName))
                       .Add("owner", r.owner)
                       .Add("ownerName", Host(r.ownerName))
                       .Add("order", Quote(r.order))
                       .Add("target", r.order == "jump" ? Quote(FarspanName(r.target)) : "null")
                       .Add("x", r.x)
                       .Add("y", r.y)
                       .Add("done", Bool(r.done))
                       .Add("outcome", Host(r.outcome))
                       .Add("chances", Strings(r.chances, false))
                       .Add("log", Strings(r.log, true))
                       .Json();
               },
               "  ") +
           ",\n";
    out += "  \"checks\": " +
           Array(
               s.checks,
               [](const Check& c) {
                   return Object().Add("stops", Bool(c.stops)).Add("text", Quote(c.text)).Json();
               },
               "  ") +
           ",\n";
    out += "  \"auxhost\": " +
           Object()
               .Add("path", Quote(s.auxHost.path))
               .Add("found", Bool(s.auxHost.found))
               .Add("lines", Array(
                                 s.auxHost.lines,
                                 [](const AuxHostLineRow& r) {
                                     // The line and its argument are DOS text as the host's file
                                     // holds them; the directory is a native path and must not be
                                     // converted. The deeper indent matches this list's place
                                     // inside the auxhost object.
                                     return Object()
                                         .Add("line", r.number)
                                         .Add("text", Host(r.text))
                                         .Add("argument", Host(r.argument))
                                         .Add("directory", Quote(r.directory))
                                         .Add("leadsHere", Bool(r.leadsHere))
                                         .Json();
                                 },
                                 "    "))
               .Json() +
           ",\n";
    // Both members come from the one optional reason, so they cannot contradict each other: no
    // reason means that the run completes.
    out += "  \"nextRun\": " +
           Object()
               .Add("completes", Bool(!s.stopReason))
               .Add("reason", s.stopReason ? Quote(*s.stopReason) : "null")
               .Json() +
           "\n";
    return out + "}\n";
}
