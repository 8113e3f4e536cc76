/*
 * Turns the host's files into the rows and checks of one GameStatus, which the reports then print.
 * ReadTables works in a fixed order because later tables lean on earlier ones: the rules give the
 * limits, the race names and planets label the farspans, and the planets also name where alien
 * ships head. Each step first asks whether its file is usable and otherwise leaves its part empty,
 * so that one missing file does not stop the rest. UfoRecordTakenOver stands apart: it rereads one
 * slot and one UFO record to explain a stop that has already happened.
 */
#include "status/Tables.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "aliens/AlienTable.h"
#include "core/Distance.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "data/ConfigBounds.h"
#include "data/Databases.h"
#include "data/UfoMirror.h"
#include "hostio/GameFacts.h"
#include "status/Findings.h"
#include "status/Reports.h"

namespace {

// A single as people write it: 0.5, not the log's .5.
std::string Decimal(float value) {
    char text[32];
    // Seven significant digits are about what a single holds, so 0.1 prints as 0.1 and not with
    // the stray digits that show once it is widened to double.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string Yes(int toggle) {
    return toggle != 0 ? "yes" : "no";
}

// One line per item of the bounds table both programs check against, the
// cargo total as item 12, then the toggles.
void AddRules(GameStatus& s) {
    const FarspanConfig& c = s.config;
    // Found once here and used in the last loop, after all the rows are in; until then each row
    // carries false as its bad mark.
    const std::vector<int> bad = BadConfigItems(c);
    // The chance of loss in tenths, as the editor shows it.
    const auto range = [](const ConfigBound& b) {
        char text[48];
        if (b.single != nullptr)
            std::snprintf(text, sizeof text, "%.1f to %.1f", b.low, b.high);
        else
            std::snprintf(text, sizeof text, "%.0f to %.0f", b.low, b.high);
        return std::string(text);
    };
    for (const ConfigBound& b : ConfigBounds()) {
        std::string label = b.label;
        // Labels in the bounds table are shared, so the suffixes are added here. Item 6 gets the
        // percent sign whether or not it is held as a single.
        if (b.item >= 7) label += " to build a farspan";
        if (b.single != nullptr || b.item == 6) label += " (%)";
        const auto value = static_cast<float>(ValueOf(b, c));
        s.rules.push_back({b.item, label, Decimal(value), range(b), false, value, false});
    }
    // The cargo total is a sum with an upper limit only, so it has no low and high to format and
    // gets its own row.
    s.rules.push_back({kCargoItem, "Cargo of items 8 to 11 together", std::to_string(CargoTotal(c)),
                       "at most " + std::to_string(kCargoLimit), false, static_cast<double>(CargoTotal(c)),
                       false});
    const auto toggle = [&](const char* label, int value) {
        // Item 0 marks a rule without an item number. The yes or no is also kept as 1.0 or 0.0,
        // and the closing true tells a toggle from a numeric rule.
        s.rules.push_back({0, label, Yes(value), "yes or no", false, value != 0 ? 1.0 : 0.0, true});
    };
    toggle("Cloaked ships may use farspans", c.CloakedCanUse);
    toggle("Gravitonic ships may use farspans", c.GravitonicCanUse);
    toggle("Alien ships may appear", c.AllowAlienShips);
    toggle("Ancient farspan for a new game", c.AllowAncient);
    for (RuleLine& r : s.rules) r.bad = r.item != 0 && std::find(bad.begin(), bad.end(), r.item) != bad.end();
}

// Needs raceNames sized beforehand. An owner outside the list or with an empty name still gets a
// label: owner 3 without a name becomes "race 3".
std::string OwnerName(const GameStatus& s, int owner) {
    if (owner == kAlienRace) return "ancient";
    if (owner >= 1 && owner < static_cast<int>(s.raceNames.size())) {
        const std::string& name = s.raceNames[static_cast<size_t>(owner)];
        if (!name.empty()) return name;
    }
    return "race " + std::to_string(owner);
}

// The nearest planet by the distance construction uses (rounded, the lower id
// on a tie); 0 when no planet is known.
int NearestPlanet(const GameStatus& s, int x, int y, int& distance) {
    // Planet ids start at 1, so 0 also serves as "none seen yet" and lets the first planet in
    // whatever its distance.
    int nearest = 0;
    distance = 0;
    for (const PlanetDot& p : s.planets) {
        // Rounding comes before the comparison: planets at 10.2 and 9.8 both count as 10, and the
        // one met first stays. ReadTables adds planets in rising id order, which is what makes
        // that the lower id.
        const int d = RoundToInt16(static_cast<double>(MapDistance(p.x, p.y, x, y)));
        if (nearest == 0 || d < distance) {
            nearest = p.id;
            distance = d;
        }
    }
    return nearest;
}

std::string PlanetNameOf(const GameStatus& s, int id) {
    for (const PlanetDot& p : s.planets) {
        if (p.id == id) return p.name;
    }
    return "";
}

// The add-on's databases missing: the remedy says what it removes.
void CheckDataPrepared(GameStatus& s) {
    for (const FileFinding& f : s.files) {
        // The leading false makes this a note and not a stop. Each of the two files gets its own
        // note when missing.
        if ((f.name == "FARSPAN.HST" || f.name == "ALIENSHP.HST") && f.kind == EntryKind::Missing)
            s.checks.push_back({false, f.name + " is missing (" + f.path +
                                           "): the farspan data were never prepared; " + PrepareAnew(s)});
    }
}

void CheckFarspans(GameStatus& s, const FarspanTable& table, int numberOfFarspans, bool wholeRecords) {
    // Keyed by Id and sorted, so the notes come in rising Id order. Slots without an owner are
    // gathered too, since their Ids must also differ.
    std::map<int, std::vector<int>> slotsOfId;
    // A cut file has its own check; the Ids' remedy, a new game, would wipe its farspans.
    for (int n = 1; wholeRecords && n <= numberOfFarspans; ++n) slotsOfId[table[n].Id].push_back(n);
    for (const auto& [id, slots] : slotsOfId) {
        // Id 0 is reported even from a single slot, any other Id only when shared: slots 2 and 5
        // both holding 17 give "slots 2, 5 carry the same Id 17".
        if (id != 0 && slots.size() < 2) continue;
        std::string list;
        for (int n : slots) list += (list.empty() ? "" : ", ") + std::to_string(n);
        const std::string what = id == 0 ? "Id 0" : "the same Id " + std::to_string(id);
        s.checks.push_back({false, "FARSPAN.HST slots " + list + " carry " + what +
                                       ": the farspan data were never prepared for this game; " +
                                       PrepareAnew(s)});
    }
    for (const FarspanRow& r : s.farspans) {
        // The mark was set in ReadTables from slot > number. With 5 farspans configured and one
        // standing in slot 7, raising the number to 7 is just enough.
        if (r.beyondNumberOfFarspans) {
            s.checks.push_back({false, FarspanName(r.id) + " of " + Cp437ToUtf8(r.ownerName) + " in slot " +
                                           std::to_string(r.slot) + " lies beyond Number of Farspans (" +
                                           std::to_string(numberOfFarspans) +
                                           "): the run ignores it but players still see it; raise Number of "
                                           "Farspans in fsconfig to " +
                                           std::to_string(r.slot) + " or more"});
        }
    }
}

// A slot as fsconfig and the run write them: no owner or a race for owner,
// an Id a jump code can name, no negative UFO record.
bool LooksLikeASlot(const FarspanRecord& f) {
    // An empty slot passes: Owner 0, Id 12 and UFO record 0 are in range. An Id of 100 or an owner
    // above kAlienRace does not.
    return f.Owner >= 0 && f.Owner <= kAlienRace && f.Id >= 0 && f.Id <= 99 && f.UfoRecord >= 0;
}

}  // namespace

// The run's stop at the UFO records, told with what stands in the slot it
// names.
std::string UfoRecordTakenOver(const GameStatus& s, VGAP32IO& io, const RunStop& stop) {
    // The stop names both places: stop.slot is the slot in FARSPAN.HST, stop.item the UFO record
    // that slot refers to.
    FarspanRecord slot{};
    io.ReadFarspanRecord(slot, stop.slot);
    UfoObjectRecord ufo{};
    io.ReadUfo(ufo, stop.item);
    const std::string record = "UFO record #" + std::to_string(stop.item);
    const std::string parent = "parent id " + std::to_string(static_cast<int>(ufo.ParentId));
    // The slot is judged first. When it holds nonsense, its UFO record number means nothing
    // either, and blaming another program for that record would mislead.
    if (!LooksLikeASlot(slot)) {
        return "FARSPAN.HST slot " + std::to_string(stop.slot) + " holds no farspan (owner " +
               std::to_string(static_cast<int>(slot.Owner)) + ", Id " +
               std::to_string(static_cast<int>(slot.Id)) + ", " + record + ", which carries " + parent +
               "): FARSPAN.HST is damaged or not this game's; put the game's own FARSPAN.HST back from a "
               "backup, or " +
               PrepareAnew(s);
    }
    return record + " of " + FarspanName(slot.Id) + " (slot " + std::to_string(stop.slot) + ") carries " +
           parent + ", not " + std::to_string(kFarspanParentId) +
           ": another program took it over; if a new game was started, " + PrepareAnew(s);
}

// Expects the config and file findings to be filled already. Rows are appended without clearing,
// so a second call on the same status would double them.
bool ReadTables(GameStatus& s, VGAP32IO& io) {
    // The rules as the run read them (OpenAsTheRun).
    if (Usable(s, "FSCONFIG.HST")) {
        // A usable file can still fail to open as rules. Then configRead is not set here, and the
        // steps below that need limits are skipped or fall back to 0.
        if (Finding(s, "FSCONFIG.HST")->openStops)
            s.checks.push_back({true, "FSCONFIG.HST cannot be read: run fsconfig to write the rules again"});
        else
            s.configRead = true;
    }
    if (s.configRead) {
        AddRules(s);
        // This names one bad item as a stop, while the marks in the rules table can show several.
        // AddRules must have run before, because the label, value and range are taken from its
        // row.
        if (const int bad = BadConfigItem(s.config)) {
            const auto r = *std::find_if(s.rules.begin(), s.rules.end(),
                                         [bad](const RuleLine& line) { return line.item == bad; });
            s.checks.push_back({true, "Config Item " + std::to_string(bad) + " is bad: " + r.label + " is " +
                                          r.value + ", not " + r.range + "; set it in fsconfig"});
        }
    }

    // One entry more than there are players, so a race number is its own index and entry 0 stays
    // empty. It is sized even when RACE.NM is unusable, which OwnerName relies on.
    s.raceNames.assign(kPlayers + 1, "");
    if (Usable(s, "RACE.NM")) {
        RaceNames races{};
        if (io.ReadRaceNames(races)) {
            // Race numbers start at 1 but the file's array at 0: race 1 comes from Adjective[0].
            for (int r = 1; r <= kPlayers; ++r)
                s.raceNames[static_cast<size_t>(r)] = TrimRight(races.Adjective[r - 1].ZerosAsBlanks());
        }
    }

    if (Usable(s, "XYPLAN.DAT")) {
        const FileFinding* xy = Finding(s, "XYPLAN.DAT");
        // Six bytes make one planet, and a broken tail is dropped: 20 bytes give three planets.
        // The limit is applied in 64 bits, before narrowing to int.
        const int count = static_cast<int>(std::min<int64_t>(kMaxPlanets, xy->size / 6));
        for (int p = 1; p <= count; ++p) {
            PlanetXyRecord r{};
            // An unreadable planet is left out, but the others keep their ids, since the id is the
            // record's place in the file.
            if (!io.ReadPlanetXy(r, p)) continue;
            PlanetName name{};
            // Names are optional: without PLANET.NM the position still serves for distances and
            // targets.
            if (Usable(s, "PLANET.NM")) io.ReadPlanetName(name, p);
            s.planets.push_back({p, r.X, r.Y, TrimRight(name.Name.ZerosAsBlanks())});
        }
    }

    // Clamped so that loops over the slots stay within the table: a configured 0 counts as 1, and
    // a number above kMaxFarspans as kMaxFarspans.
    const int numberOfFarspans =
        s.configRead ? std::clamp<int>(s.config.NumberOfFarspans, 1, kMaxFarspans) : 0;
    FarspanTable table{};
    // All slots are loaded, not just the configured number, so that farspans standing beyond it
    // can be found.
    if (Usable(s, "FARSPAN.HST")) LoadFarspans(io, table, kMaxFarspans);
    std::vector<int> damaged;
    for (int n = 1; n <= kMaxFarspans; ++n) {
        const FarspanRecord& f = table[n];
        // Damaged slots are only collected here. Skipping them keeps meaningless owners and
        // positions out of the table.
        if (!LooksLikeASlot(f)) {
            damaged.push_back(n);
            continue;
        }
        if (f.Owner <= 0) continue;
        FarspanRow row;
        row.slot = n;
        row.id = f.Id;
        row.owner = f.Owner;
        row.ownerName = OwnerName(s, f.Owner);
        row.x = f.X;
        row.y = f.Y;
        // Also fills planetDistance through its reference, and must come before the name lookup,
        // which uses the id found here.
        row.nearestPlanet = NearestPlanet(s, f.X, f.Y, row.planetDistance);
        row.planetName = PlanetNameOf(s, row.nearestPlanet);
        row.damage = f.Damage;
        if (s.configRead && s.config.DamageToDestroy > 0)
            row.damagePercent = PercentOf(f.Damage, s.config.DamageToDestroy);
        row.timesUsed = f.TimesUsed;
        row.ufoRecord = f.UfoRecord;
        UfoObjectRecord ufo{};
        // A record number of 0 is not looked up, and the parent id then comes from the zeroed
        // record.
        if (row.ufoRecord > 0 && Usable(s, "UFO.HST")) io.ReadUfo(ufo, row.ufoRecord);
        row.ufoParentId = ufo.ParentId;
        row.ancient = f.Owner == kAlienRace;
        row.beyondNumberOfFarspans = n > numberOfFarspans;
        s.farspans.push_back(row);
    }
    CheckDataPrepared(s);
    // Damage rules out the Id and range checks below, so doubtful contents raise this one note and
    // no others from CheckFarspans.
    if (!damaged.empty()) {
        std::string list;
        for (int n : damaged) list += (list.empty() ? "" : ", ") + std::to_string(n);
        s.checks.push_back({false, "FARSPAN.HST slot" + std::string(damaged.size() > 1 ? "s " : " ") + list +
                                       " hold" + (damaged.size() > 1 ? "" : "s") +
                                       " no farspan (owner, Id or UFO record out of range): FARSPAN.HST is "
                                       "damaged or not this game's; put the game's own FARSPAN.HST back from "
                                       "a backup, or " +
                                       PrepareAnew(s)});
    } else if (s.configRead && Usable(s, "FARSPAN.HST")) {
        CheckFarspans(s, table, numberOfFarspans, HoldsWholeFarspanRecords(Finding(s, "FARSPAN.HST")->size));
    }

    AlienShipTable aliens{};
    if (Usable(s, "ALIENSHP.HST")) LoadAlienShips(io, aliens);
    const int inPlay = s.configRead ? AlienEntriesInPlay(s.config.MaxAlienShips) : 0;
    for (int k = 1; k <= kAlienEntries; ++k) {
        const AlienShipRecord& a = aliens[k];
        // Ship id 0 marks a free entry.
        if (a.ShipId == 0) continue;
        AlienRow row;
        row.entry = k;
        row.ship = a.ShipId;
        row.targetX = a.TargetX;
        row.targetY = a.TargetY;
        // Being in play depends on the entry's place, not on the ship: with 3 in play, a ship in
        // entry 4 is listed but marked.
        row.inPlay = k <= inPlay;
        ShipRecord ship{};
        // The ship id comes from a file, so its range is tested before it is used as a record
        // number. Otherwise the row keeps the zeroed ship's values and no hull is looked up.
        if (row.ship >= 1 && row.ship <= kMaxShips && Usable(s, "SHIP.HST")) io.ReadShip(ship, row.ship);
        row.x = ship.X;
        row.y = ship.Y;
        row.fuel = ship.Cargo[Cargo::Neutronium];
        row.ammunition = ship.Ammunition;
        HullRecord hull{};
        if (ship.HullType >= 1 && Usable(s, "HULLSPEC.DAT")) io.ReadHull(hull, ship.HullType);
        row.hull = TrimRight(hull.Name.ZerosAsBlanks());
        for (const PlanetDot& p : s.planets) {
            // Only an exact match names a planet; a target in open space is shown by its
            // coordinates alone.
            if (p.x == row.targetX && p.y == row.targetY) {
                row.targetPlanet = p.id;
                row.targetName = p.name;
                break;
            }
        }
        s.aliens.push_back(row);
    }

    // A ship of the alien race that no entry of ALIENSHP.HST names counts
    // against the alien ships in play, but nothing moves or restocks it.
    if (Usable(s, "SHIP.HST") && s.configRead) {
        for (int n = 1; n <= kMaxShips; ++n) {
            ShipRecord ship{};
            if (!io.ReadShip(ship, n) || ship.Owner != kAlienRace) continue;
            // Rows beyond the ships in play count as entered too, since the question is only
            // whether some entry names the ship.
            const bool entered =
                std::any_of(s.aliens.begin(), s.aliens.end(), [n](const AlienRow& a) { return a.ship == n; });
            if (entered) continue;
            s.checks.push_back({false, "Ship #" + std::to_string(n) + " is an alien ship (race " +
                                           std::to_string(kAlienRace) +
                                           ") without an entry in ALIENSHP.HST: it "
                                           "counts against Max Alien Ships (" +
                                           std::to_string(static_cast<int>(s.config.MaxAlienShips)) +
                                           ") but is never moved or restocked; it stays until the host "
                                           "removes it or it is destroyed"});
        }
    }
    // Only damaged slots decide the result; other trouble is told through the checks.
    return !damaged.empty();
}
