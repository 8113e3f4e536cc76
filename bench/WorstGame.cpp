/*
 * Builds a complete game in memory and writes it out as host files. WriteWorstGame plans the ships
 * first, because the configuration takes its alien limit from the number of alien ships found
 * there, and the planet names are made once for both the name file and the farspans' UFO texts.
 * The values come from arithmetic on ship, planet, slot or record numbers, so a change to one
 * formula can move ships off the farspans or planets they are meant to stand on. One
 * WorstGameSummary is passed along and filled by the writers whose contents it counts.
 */
#include "WorstGame.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "data/Databases.h"
#include "data/FarspanConfig.h"
#include "data/UfoMirror.h"
#include "gamewriter/GameImage.h"
#include "hostio/Records.h"
#include "messages/MessageWriter.h"

namespace {

constexpr int kPlanets = 500;
constexpr int kPlayerFarspans = 32;  // slots 2 to 33; slot 1 holds the ancient farspan
constexpr int kUfoRecords = 110;     // ten host objects beyond the first 100
constexpr int kFirstFreeUfo = 95;    // 95 to 100 free
constexpr int kHostMessages = 2000;

// Planets stand on a grid 80 light years apart; the middle of a grid cell is
// 56 light years from its nearest planet, so farspans and builders placed
// there are never too close to one.
struct Point {
    int x;
    int y;
};
// Planets are numbered from 1 and fill rows of 25, so 500 of them make 20 rows. Planet 26 starts
// the second row at (1000, 1080), and planet 500 stands at (2920, 2520).
Point PlanetAt(int p) {
    return {1000 + ((p - 1) % 25) * 80, 1000 + ((p - 1) / 25) * 80};
}
// The cell between planet columns i and i + 1 and rows j and j + 1. To stay between planets, i
// must be 0 to 23 and j 0 to 18.
Point CellMiddle(int i, int j) {
    return {1040 + 80 * i, 1040 + 80 * j};
}

// Since 37 and 98 share no factor, the ids of slots 2 to 40 are all different. They lie between 2
// and 99, so they fit the two digits of a friendly code: slots 2, 3, 4 and 5 get 2, 39, 76 and 15.
int FarspanId(int slot) {
    return slot == 1 ? 1 : 2 + ((slot - 2) * 37) % 98;
}
int FarspanOwner(int slot) {
    return slot == 1 ? 12 : 1 + slot % 11;
}
// Player farspans stand in rows of eight, three cells apart across and four down: slot 2 is at
// (1040, 1120) and slot 10 at (1040, 1440). The ancient one at (2000, 2000) is also a cell middle,
// with i and j both 12, and no other slot uses row 12.
Point FarspanAt(int slot) {
    if (slot == 1) return {2000, 2000};
    return CellMiddle(((slot - 2) % 8) * 3, ((slot - 2) / 8) * 4 + 1);
}
// Slots 1 to 33 take the odd records 1 to 65, which leaves other add-ons' objects in between and
// stays below the free records from 95 on.
int FarspanUfoRecord(int slot) {
    return 2 * slot - 1;
}

// What each ship asks for, by its place in every block of 25 ship ids, so
// that a smaller game has the same mix.
enum class Kind {
    Alien,
    Traveller,
    Attacker,
    UnderPowered,
    Repairer,
    Builder,
    RichBuilder,   // has every material: builds
    CloseBuilder,  // 3.6 light years from a planet
    TravelAndAttack,
    MissionTravel,  // mission 102, destination in the mission target
    Cloaked,
    Gravitonic,
    NoFuel,
};

// The ranges are tested in rising order, so each test relies on the ones before it. The rarer
// kinds go by id % 100 and appear once in 100 ships: a game of 25 has a CloseBuilder (19), but no
// RichBuilder (93), Gravitonic (49) or NoFuel (74).
Kind KindOf(int id) {
    const int pos = id % 25;
    if (pos == 0) return Kind::Alien;
    if (pos <= 9) return Kind::Traveller;
    if (pos <= 12) return Kind::Attacker;
    if (pos == 13) return Kind::UnderPowered;
    if (pos <= 16) return Kind::Repairer;
    if (pos <= 21) {
        if (id % 100 == 93) return Kind::RichBuilder;
        if (id % 100 == 19) return Kind::CloseBuilder;
        return Kind::Builder;
    }
    if (pos == 22) return Kind::TravelAndAttack;
    if (pos == 23) return Kind::MissionTravel;
    if (id % 100 == 49) return Kind::Gravitonic;
    if (id % 100 == 74) return Kind::NoFuel;
    return Kind::Cloaked;
}

// A friendly code: a letter and two digits.
std::string Code(char first, int n) {
    // Only the last two digits of n are kept, with a leading zero: 7 gives "07" and 100 gives
    // "00". A negative n would not give digits.
    return {first, static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Low byte first, whatever the machine's byte order: 500 becomes F4 01.
std::vector<uint8_t> HeaderWord(int value) {
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
}

FarspanConfig Config(int alienShips) {
    FarspanConfig c{};
    c.NumberOfFarspans = kMaxFarspans;
    c.DamageToDestroy = 1500;  // no attack of the run destroys a farspan
    c.ChanceLost = 0.1f;       // about one jump in a thousand is lost
    c.VisibilityRange = 300;
    // Every alien entry taken: no arrival, so what a run reads and writes
    // hardly depends on its random draws.
    c.MaxAlienShips = alienShips;
    c.CloakedCanUse = 0;
    c.GravitonicCanUse = 0;
    c.AllowAncient = 1;
    c.ChanceOfAlien = 10;
    c.AllowAlienShips = 1;
    c.NeutroniumCost = 200;
    c.TritaniumCost = 300;
    c.DuraniumCost = 300;
    c.MolybdenumCost = 300;
    c.SuppliesCost = 300;
    return c;
}

struct ShipPlan {
    ShipRecord ship{};
    WorstGameSummary counts{};  // what this one ship adds to the scan's counts
};

// Fills in an ordinary ship standing at a player farspan, then lets its kind override what it
// needs. The defaults must therefore come before the switch.
ShipPlan PlanShip(int id) {
    ShipPlan plan;
    ShipRecord& s = plan.ship;
    const Kind kind = KindOf(id);
    const int from = 2 + id % kPlayerFarspans;
    // The destination is five slots on from the start, wrapping within the 32 player slots, or the
    // ancient farspan for ids ending in 7. It is never the slot the ship stands at: ship 30 goes
    // from slot 32 to slot 5.
    const int to = id % 10 == 7 ? 1 : 2 + (id + 5) % kPlayerFarspans;
    const Point at = FarspanAt(from);

    s.Id = id;
    s.Owner = 1 + id % 11;
    s.FriendlyCode = Code('k', id % 100);
    s.Speed = id % 10;
    s.WaypointDx = 0;
    s.WaypointDy = 0;
    s.X = at.x;
    s.Y = at.y;
    s.EngineType = 1 + id % 9;
    s.HullType = 1 + id % 20;  // none of them cloaks or has gravitonic engines
    s.BeamType = 3 + id % 8;
    s.BeamCount = 1 + id % 4;
    s.FighterBays = 0;
    s.TorpedoType = id % 3 == 0 ? 1 + id % 10 : 0;
    s.Ammunition = id % 3 == 0 ? 20 : 0;
    s.TorpedoLaunchers = id % 3 == 0 ? 2 : 0;
    s.Mission = id % 9;  // 0 to 8: none of them asks for anything
    s.Enemy = 0;
    s.Reserved37[0] = static_cast<uint8_t>(id);
    s.Damage = id % 7;
    s.Crew = 50 + id % 100;
    s.Colonists = id % 5;
    s.Name = "Ship " + std::to_string(id) + " of race " + std::to_string(static_cast<int>(s.Owner));
    s.Cargo[Cargo::Neutronium] = 150;
    s.Cargo[Cargo::Tritanium] = 100;
    s.Cargo[Cargo::Duranium] = 100;
    s.Cargo[Cargo::Molybdenum] = 100;
    s.Cargo[Cargo::Supplies] = 100;
    // The bytes count up from the ship id and wrap at 256, so for ship 300 they start at 44.
    for (size_t i = 0; i < sizeof s.Reserved75; ++i)
        s.Reserved75[i] = static_cast<uint8_t>(static_cast<size_t>(id) + i);
    s.MissionTarget = 0;
    s.Money = id % 1000;

    // Shared by every kind that asks for a jump. The owner becomes the race after the far
    // farspan's, with 11 wrapping to 1 and the ancient farspan's 12 giving 2, so the two never
    // match.
    const auto travel = [&](const std::string& code) {
        s.FriendlyCode = code;
        // Another race's farspan at the far end, so its owner is told.
        s.Owner = 1 + (FarspanOwner(to) % 11);
        ++plan.counts.traveling;
    };
    switch (kind) {
        case Kind::Alien:
            s.Owner = 12;
            s.FriendlyCode = Code('x', id % 100);
            s.Mission = 4;
            {
                // Alien ids are multiples of 25, which puts these ships on the first planet of a
                // row, with a different row for each of the 20 possible aliens. Ship 25 gets
                // planet 176 at (1000, 1560).
                const Point p = PlanetAt(1 + (id * 7) % kPlanets);
                s.X = p.x;
                s.Y = p.y;
            }
            s.Name = "Alien Marauder";
            ++plan.counts.alienShips;
            break;
        case Kind::Traveller:
            travel(Code('F', FarspanId(to)));
            break;
        case Kind::Attacker:
        case Kind::UnderPowered:
            s.FriendlyCode = "AFS";
            // One below the lowest beam type the other ships get, 3. The ship still carries the
            // attack code, so it is counted as attacking.
            if (kind == Kind::UnderPowered) s.BeamType = 2;
            ++plan.counts.attacking;
            break;
        case Kind::Repairer:
            s.FriendlyCode = "RFS";
            // Repairers hold places 14 to 16 of a block, so this gives from 37 to 114 supplies.
            s.Cargo[Cargo::Supplies] = 23 + id % 100;
            ++plan.counts.repairing;
            break;
        case Kind::Builder:
        case Kind::RichBuilder:
        case Kind::CloseBuilder: {
            // Two of five ask by mission, the others by friendly code.
            if (id % 25 == 19 || id % 25 == 20)
                s.Mission = 101;
            else
                s.FriendlyCode = "BFS";
            // Rows 15 to 18 lie below the last farspan row, 13, so a builder here is at least two
            // cells, or 160 light years, from every farspan.
            const Point p = CellMiddle(id % 24, 15 + id % 4);
            s.X = p.x;
            s.Y = p.y;
            if (kind == Kind::CloseBuilder) {
                const Point planet = PlanetAt(1 + id % kPlanets);
                // An offset of (3, 2) is the square root of 13, about 3.6 light years. Ship 19
                // lands at (2523, 1002), beside planet 20.
                s.X = planet.x + 3;
                s.Y = planet.y + 2;
            }
            // Short of fuel, or of supplies alone, so most of them pass the
            // planet check (all 500 planets read) and then fail.
            if (id % 2 == 1 || kind == Kind::RichBuilder) {
                // 400 covers every cost in Config. The defaults do not: 150 neutronium is under
                // the 200 asked, and 100 of the others under 300. Keep these amounts in step with
                // the costs there.
                s.Cargo[Cargo::Neutronium] = 400;
                s.Cargo[Cargo::Tritanium] = 400;
                s.Cargo[Cargo::Duranium] = 400;
                s.Cargo[Cargo::Molybdenum] = 400;
                s.Cargo[Cargo::Supplies] = kind == Kind::RichBuilder ? 400 : 100;
            }
            ++plan.counts.building;
            break;
        }
        case Kind::TravelAndAttack:
            travel(Code('F', FarspanId(to)));
            // Set after travel has counted the ship, so it adds to both the traveling and the
            // attacking count.
            s.Mission = 104;
            ++plan.counts.attacking;
            break;
        case Kind::MissionTravel:
            // This code names no farspan. The destination id is in MissionTarget alone, which
            // tells this kind from the ships that travel by code.
            travel(Code('m', id % 100));
            s.Mission = 102;
            s.MissionTarget = FarspanId(to);
            break;
        case Kind::Cloaked:
            travel(Code('F', FarspanId(to)));
            // A hull outside the ordinary 1 to 20, with a mission outside the ordinary 0 to 8. The
            // ship still carries a travel code and counts as traveling, though Config sets
            // CloakedCanUse to 0.
            s.HullType = 21;
            s.Mission = 10;
            break;
        case Kind::Gravitonic:
            travel(Code('F', FarspanId(to)));
            s.HullType = 44;
            break;
        case Kind::NoFuel:
            travel(Code('F', FarspanId(to)));
            s.Cargo[Cargo::Neutronium] = 0;
            break;
    }
    return plan;
}

void WriteShips(GameImage& game, int ships, WorstGameSummary& summary) {
    std::vector<uint8_t> shipFile = HeaderWord(ships);
    std::vector<uint8_t> shipXyFile;
    std::vector<uint8_t> alienFile;
    int alienEntries = 0;
    // Records are written for all 500 ids whatever the ship count, with blank ones above it. The
    // file sizes therefore stay the same, and only the header word tells how many ships are in
    // use.
    for (int id = 1; id <= kWorstGameMaxShips; ++id) {
        ShipRecord ship{};
        ShipXyRecord xy{};
        if (id <= ships) {
            const ShipPlan plan = PlanShip(id);
            ship = plan.ship;
            xy.X = ship.X;
            xy.Y = ship.Y;
            xy.Owner = ship.Owner;
            xy.Mass = 150 + id % 300;
            summary.building += plan.counts.building;
            summary.repairing += plan.counts.repairing;
            summary.attacking += plan.counts.attacking;
            summary.traveling += plan.counts.traveling;
            summary.alienShips += plan.counts.alienShips;
            // Aliens beyond the table's room get no entry but are still in summary.alienShips,
            // which is why WriteWorstGame caps that count before using it.
            if (ship.Owner == 12 && alienEntries < kAlienEntries) {
                AlienShipRecord entry{};
                entry.ShipId = id;
                entry.TargetX = ship.X;  // arrived: the movement sets a new course
                entry.TargetY = ship.Y;
                AppendRecord(alienFile, entry);
                ++alienEntries;
            }
        }
        AppendRecord(shipFile, ship);
        AppendRecord(shipXyFile, xy);
    }
    // Blank entries fill up the table, so the file always holds kAlienEntries records.
    for (; alienEntries < kAlienEntries; ++alienEntries) AppendRecord(alienFile, AlienShipRecord{});
    game.File("GAME/SHIP.HST") = shipFile;
    game.File("GAME/SHIPXY.HST") = shipXyFile;
    game.File("GAME/ALIENSHP.HST") = alienFile;
}

void WriteFarspansAndUfos(GameImage& game, const std::vector<std::string>& planetNames,
                          WorstGameSummary& summary) {
    std::vector<uint8_t> farspanFile;
    // Indexed by record number, so element 0 is unused and is never written. The whole array is
    // filled before the slots are laid out, since the farspans then replace some of the objects.
    std::array<UfoObjectRecord, kUfoRecords + 1> ufos{};
    for (int n = 1; n <= kUfoRecords; ++n) {
        UfoObjectRecord& u = ufos[static_cast<size_t>(n)];
        if (n >= kFirstFreeUfo && n <= kFarspanUfoLimit) {
            // Released, as destruction leaves a record.
            u = BlankUfoRecord(-1);
            ++summary.freeUfoRecords;
            continue;
        }
        // Another add-on's object; its parent id is anything but 101.
        u.Color = 1 + n % 15;
        u.Name = "Ion storm " + std::to_string(n);
        u.Info1 = "Class " + std::to_string(1 + n % 5);
        u.Info2 = "Heading " + std::to_string((n * 29) % 360);
        u.X = 900 + (n * 53) % 2200;
        u.Y = 900 + (n * 71) % 2200;
        u.Speed = n % 9;
        u.Heading = (n * 29) % 360;
        u.PlanetRange = 100;
        u.ShipRange = 100;
        u.Radius = 10 + n % 50;
        u.ParentId = 200 + n;
    }
    const int occupied = 1 + kPlayerFarspans;
    for (int slot = 1; slot <= kMaxFarspans; ++slot) {
        FarspanRecord f{};
        f.Id = FarspanId(slot);
        if (slot > occupied) {
            MakeFreeSlot(f);
            ++summary.freeSlots;
        } else {
            const Point at = FarspanAt(slot);
            f.Owner = FarspanOwner(slot);
            f.X = at.x;
            f.Y = at.y;
            // From 40 to 239 for player farspans, well short of the 1500 in Config that destroys
            // one.
            f.Damage = slot == 1 ? 0 : 40 + (slot * 13) % 200;
            f.UfoRecord = FarspanUfoRecord(slot);
            f.TimesUsed = slot * 3;
            // Replaces the ion storm put here by the first loop. The name index reaches 364 for
            // slot 33, inside the 500 planets.
            ufos[static_cast<size_t>(f.UfoRecord)] =
                slot == 1 ? AncientFarspanUfo()
                          : PlayerFarspanUfo(f, planetNames[static_cast<size_t>(1 + slot * 11)], 300);
            ++summary.farspans;
        }
        AppendRecord(farspanFile, f);
    }
    std::vector<uint8_t> ufoFile;
    for (int n = 1; n <= kUfoRecords; ++n) AppendRecord(ufoFile, ufos[static_cast<size_t>(n)]);
    game.File("GAME/FARSPAN.HST") = farspanFile;
    game.File("GAME/UFO.HST") = ufoFile;
}

std::vector<std::string> PlanetNames() {
    // One element more than there are planets, so that a planet's number is its index. Planet 8
    // becomes "Altair 8".
    std::vector<std::string> names(kPlanets + 1);
    static const char* const stems[] = {"Vega", "Altair", "Deneb", "Rigel", "Mira", "Castor", "Pollux"};
    for (int p = 1; p <= kPlanets; ++p)
        names[static_cast<size_t>(p)] = std::string(stems[p % 7]) + " " + std::to_string(p);
    return names;
}

void WritePlanets(GameImage& game, const std::vector<std::string>& names) {
    std::vector<uint8_t> xyFile;
    std::vector<uint8_t> nameFile;
    std::vector<uint8_t> planetFile = HeaderWord(kPlanets);
    for (int p = 1; p <= kPlanets; ++p) {
        const Point at = PlanetAt(p);
        PlanetXyRecord xy{};
        xy.X = at.x;
        xy.Y = at.y;
        xy.Reserved4[0] = static_cast<uint8_t>(p);
        AppendRecord(xyFile, xy);
        PlanetName name{};
        name.Name = names[static_cast<size_t>(p)];
        AppendRecord(nameFile, name);
        PlanetRecord planet{};
        // Every sixth planet has no owner. As every third has the "con" code, 83 of the 166 such
        // planets belong to a race.
        planet.Owner = p % 6 == 0 ? 0 : 1 + p % 11;
        // Every race has planets asking for the rules, many of them.
        planet.FriendlyCode = p % 3 == 0 ? "con" : Code('p', p % 100);
        for (size_t i = 0; i < sizeof planet.Reserved7; ++i)
            planet.Reserved7[i] = static_cast<uint8_t>(static_cast<size_t>(p) + i);
        AppendRecord(planetFile, planet);
    }
    game.File("GAME/XYPLAN.DAT") = xyFile;
    game.File("PLANET.NM") = nameFile;
    game.File("GAME/PDATA.HST") = planetFile;
}

void WriteHulls(GameImage& game) {
    std::vector<uint8_t> hullFile;
    for (int n = 1; n <= 105; ++n) {
        HullRecord h{};
        h.Name = "Hull class " + std::to_string(n);
        h.FuelTank = 100 + 5 * n;
        h.Crew = 10 + n;
        h.Mass = 50 + 3 * n;
        h.Cargo = 20 + 4 * n;
        // A hull has fighter bays or torpedo launchers but never both, and numbers such as 2 and 5
        // have neither.
        h.FighterBays = n % 3 == 0 ? n % 10 : 0;
        h.TorpedoLaunchers = n % 3 == 1 ? 1 + n % 8 : 0;
        h.BeamCount = 1 + n % 10;
        AppendRecord(hullFile, h);
    }
    game.File("HULLSPEC.DAT") = hullFile;
}

void WriteRaceNames(GameImage& game) {
    std::vector<uint8_t> bytes;
    for (int r = 1; r <= 11; ++r) {
        FixedText<30> full{};
        full = "The Race of World " + std::to_string(r);
        AppendRecord(bytes, full);
    }
    for (int r = 1; r <= 11; ++r) {
        FixedText<20> shortName{};
        shortName = "World " + std::to_string(r);
        AppendRecord(bytes, shortName);
    }
    for (int r = 1; r <= 11; ++r) {
        FixedText<12> adjective{};
        adjective = "Worlder-" + std::to_string(r);
        AppendRecord(bytes, adjective);
    }
    // The names are grouped by form, not by race: eleven full names, then eleven short ones, then
    // eleven adjectives. The check catches a total that differs from the RaceNames layout, but not
    // a changed order of the groups.
    if (bytes.size() != sizeof(RaceNames)) throw std::runtime_error("RACE.NM layout");
    game.File("GAME/RACE.NM") = bytes;
}

// The host's own messages of the turn, already in the files when the add-on runs.
void WriteHostMessages(GameImage& game, WorstGameSummary& summary) {
    std::vector<uint8_t> pointers = HeaderWord(kHostMessages);
    std::string texts;
    for (int k = 1; k <= kHostMessages; ++k) {
        std::string text = "(-h";
        text += Code('0', k % 100);
        text += ")<<< Sub Space Message >>>\r\rFROM: Host\r";
        const size_t length = 150 + static_cast<size_t>((k * 37) % 350);
        while (text.size() < length) text += "Your ship has arrived at its waypoint. ";
        text.resize(length);
        // Positions count from 1, so the first message starts at 1 and the second, after 187
        // characters, at 188. This relies on EncodeMessageText keeping the length of the text.
        const int64_t start = static_cast<int64_t>(texts.size()) + 1;
        texts += EncodeMessageText(text);
        struct {
            Le16 recipient;
            // The texts come to at least 300000 bytes, more than a 16-bit position could reach.
            Le32 start;
            Le16 length;
        } pointer{};
        static_assert(sizeof pointer == 8);
        pointer.recipient = 1 + k % 11;
        pointer.start = start;
        pointer.length = static_cast<int64_t>(length);
        AppendRecord(pointers, pointer);
    }
    game.File("GAME/MESSPNT.TMP") = pointers;
    game.File("GAME/MESS.TMP") = std::vector<uint8_t>(texts.begin(), texts.end());
    summary.hostMessages = kHostMessages;
}

}  // namespace

WorstGameSummary WriteWorstGame(const std::string& root, int ships) {
    if (ships < kWorstGameMinShips || ships > kWorstGameMaxShips)
        throw std::runtime_error("ship count must be from 25 to 500");
    GameImage game;
    WorstGameSummary summary;
    summary.ships = ships;
    WriteShips(game, ships, summary);

    // Must follow WriteShips, which sets the alien count. The limit equals the number of entries
    // in use, so no room is left for an arrival.
    const FarspanConfig config = Config(std::min(summary.alienShips, kAlienEntries));
    AppendRecord(game.File("GAME/FSCONFIG.HST"), config);

    const std::vector<std::string> names = PlanetNames();
    WritePlanets(game, names);
    WriteFarspansAndUfos(game, names, summary);
    WriteHulls(game);
    WriteRaceNames(game);
    WriteHostMessages(game, summary);
    // The only step that is given root, so an exception from the ship count or the RACE.NM check
    // leaves the files there untouched.
    game.Materialise(root);
    return summary;
}
