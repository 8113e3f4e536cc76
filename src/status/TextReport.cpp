// The text report: the game directory and the host's turn, sections Files,
// Rules, Farspans, Alien ships, This turn's orders and Checks, then one line
// on the next run, the reason last.
#include <cstdio>

#include "status/Reports.h"

namespace {

// Pads to width characters (counting UTF-8 characters, not bytes).
std::string Pad(const std::string& text, size_t width) {
    size_t chars = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, and those are not
    // counted: "Zoë" is four bytes but three characters, so its column stays straight.
    for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    // Text that fills or exceeds the width is not cut but gets one blank, so that neighbouring
    // columns never run together.
    return chars >= width ? text + " " : text + std::string(width - chars, ' ');
}

std::string Position(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Percent(float value) {
    char text[32];
    // The doubled sign prints as one: 12.34 becomes "12.3 %".
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(value));
    return text;
}

std::string KindWord(const FileFinding& f) {
    switch (f.kind) {
        case EntryKind::Missing:
            return "missing";
        case EntryKind::Regular:
            // An empty word means there is nothing to remark, and Files then leaves out the
            // brackets.
            return f.link ? "symbolic link" : "";
        case EntryKind::Directory:
            return "a directory";
        default:
            return "not a regular file";
    }
}

void Files(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("Files");
    for (const FileFinding& f : s.files) {
        std::string line = "    " + Pad(f.name, 14) + f.path;
        const std::string kind = KindWord(f);
        if (!kind.empty()) line += " (" + kind + ")";
        // Only files the run writes are marked; a read-only file that it merely reads is no
        // obstacle.
        if (f.kind == EntryKind::Regular && f.runWrites && !f.writable) line += " (not writable)";
        out.push_back(line);
    }
}

void Rules(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("Rules");
    if (!s.configRead) {
        out.push_back("    (no rules: FSCONFIG.HST cannot be read)");
        return;
    }
    for (const RuleLine& r : s.rules) {
        char item[16];
        // The number takes two places, so "Item  7  " and "Item 12  " are both nine characters
        // wide. Toggles, with item 0, get nine blanks instead and their labels line up.
        std::snprintf(item, sizeof item, "Item %2d  ", r.item);
        std::string line = "    " + std::string(r.item != 0 ? item : "         ") + Pad(r.label, 46) +
                           Pad(r.value, 6) + "(" + r.range + ")";
        if (r.bad) line += "  BAD";
        out.push_back(line);
    }
}

void Farspans(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("Farspans");
    if (s.farspans.empty()) {
        out.push_back("    none");
        return;
    }
    // The widths here are repeated in the row below, and a change to one must be made in the
    // other.
    out.push_back("    " + Pad("Id", 5) + Pad("Slot", 5) + Pad("Owner", 14) + Pad("Position", 14) +
                  Pad("Nearest planet", 38) + Pad("Damage", 9) + Pad("Used", 6) + "UFO");
    for (const FarspanRow& r : s.farspans) {
        // Planet 0 means that none is known. Only a distance of exactly 1 takes the singular, so 0
        // reads "0 light years".
        const std::string planet = r.nearestPlanet == 0
                                       ? "-"
                                       : Cp437ToUtf8(r.planetName) + ", " + std::to_string(r.planetDistance) +
                                             (r.planetDistance == 1 ? " light year" : " light years");
        // Names are converted from code page 437 before padding, because Pad counts UTF-8
        // characters and would misjudge the raw bytes.
        std::string line = "    " + Pad(FarspanName(r.id), 5) + Pad(std::to_string(r.slot), 5) +
                           Pad(Cp437ToUtf8(r.ownerName), 14) + Pad(Position(r.x, r.y), 14) + Pad(planet, 38) +
                           Pad(Percent(r.damagePercent), 9) + Pad(std::to_string(r.timesUsed), 6) + "#" +
                           std::to_string(r.ufoRecord);
        if (r.beyondNumberOfFarspans) line += "  (beyond Number of Farspans)";
        out.push_back(line);
    }
}

void Aliens(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("Alien ships");
    if (s.aliens.empty()) {
        out.push_back("    none");
        return;
    }
    // These widths too must match those of the row below.
    out.push_back("    " + Pad("Entry", 6) + Pad("Ship", 6) + Pad("Hull", 26) + Pad("Position", 14) +
                  Pad("Heads for", 30) + Pad("Fuel", 6) + "Ammunition");
    for (const AlienRow& r : s.aliens) {
        // A named target still shows its coordinates; without a planet they stand alone.
        const std::string target = r.targetPlanet != 0
                                       ? Cp437ToUtf8(r.targetName) + " " + Position(r.targetX, r.targetY)
                                       : Position(r.targetX, r.targetY);
        std::string line = "    " + Pad(std::to_string(r.entry), 6) + Pad(std::to_string(r.ship), 6) +
                           Pad(Cp437ToUtf8(r.hull), 26) + Pad(Position(r.x, r.y), 14) + Pad(target, 30) +
                           Pad(std::to_string(r.fuel), 6) + std::to_string(r.ammunition);
        if (!r.inPlay) line += "  (beyond the alien ships in play)";
        out.push_back(line);
    }
}

void Orders(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("This turn's orders");
    // Keeps "not known" apart from "none": an empty list means no orders only when the preview was
    // made.
    if (!s.ordersPreviewed) {
        out.push_back("    not previewed: the run stops before the orders");
        return;
    }
    if (s.orders.empty()) {
        out.push_back("    none");
        return;
    }
    for (const OrderRow& r : s.orders) {
        // Only a jump uses the target, which is turned into a farspan's name; other orders are
        // printed by their own word.
        std::string order = r.order == "jump" ? "jump to " + FarspanName(r.target) : r.order;
        std::string who = "Ship #" + std::to_string(r.ship);
        // Ship and owner names are left out when empty, so a nameless ship reads "Ship #12 at
        // (1000, 2000)" without empty quotes or brackets.
        if (!r.shipName.empty()) who += " '" + Cp437ToUtf8(r.shipName) + "'";
        if (!r.ownerName.empty()) who += " (" + Cp437ToUtf8(r.ownerName) + ")";
        std::string line =
            "    " + who + " at " + Position(r.x, r.y) + ", " + order + ": " + Cp437ToUtf8(r.outcome);
        // Each chance follows the outcome on the same line, parted by a semicolon, so one order
        // stays one line.
        for (const std::string& c : r.chances) line += "; " + c;
        out.push_back(line);
    }
}

void Checks(const GameStatus& s, std::vector<std::string>& out) {
    out.push_back("Checks");
    if (s.checks.empty()) {
        out.push_back("    all good");
        return;
    }
    // Both words take five characters with their blank, which keeps the texts aligned. The checks
    // come in the order they were found, so stops and notes may be mixed.
    for (const Check& c : s.checks)
        out.push_back(std::string("    ") + (c.stops ? "STOP " : "note ") + c.text);
}

}  // namespace

// Returns lines without line ends, leaving those to the caller. Each section writes its own
// heading and a line for the empty case, so all six appear whatever could be read.
std::vector<std::string> TextReport(const GameStatus& s) {
    std::vector<std::string> out;
    out.push_back("Game directory: " + s.directory);
    // The host's time is shown only together with a turn; without a turn the whole line is left
    // out.
    if (s.hostTurn) out.push_back("Host turn: " + std::to_string(*s.hostTurn) + " (" + s.hostTime + ")");
    out.push_back("");
    Files(s, out);
    out.push_back("");
    Rules(s, out);
    out.push_back("");
    Farspans(s, out);
    out.push_back("");
    Aliens(s, out);
    out.push_back("");
    Orders(s, out);
    out.push_back("");
    Checks(s, out);
    out.push_back("");
    // The verdict follows stopReason alone and not the STOP lines above, so whoever fills the
    // status must keep the two in step.
    if (s.stopReason)
        out.push_back("The next run would stop: " + *s.stopReason);
    else
        out.push_back("The next run would complete.");
    return out;
}
