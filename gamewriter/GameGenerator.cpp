/*
 * Builds a whole game directory in memory from one seed, drawing every choice from a single random
 * sequence. The steps run in a fixed order because later ones use what earlier ones leave behind:
 * the configuration sizes the farspans, planet and farspan positions attract ships, and ships of
 * owner 12 feed the alien table. Cutting a file short comes last, once all are written. Since all
 * steps share one sequence, adding, removing or reordering a draw changes everything generated
 * after it for the same seed.
 */
#include "gamewriter/GameGenerator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/FarspanConfig.h"
#include "hostio/Records.h"

// The state moves by an odd constant, so it visits all 2^64 values before repeating. The shifts
// and multiplies scramble a copy only, and the unsigned wraparound is intended.
uint64_t SeedSequence::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes exactly one draw, even when lo equals hi. The range must not be empty: hi one below lo
// would make span zero and divide by it. Between(-8, 8) has span 17, so remainders 0 to 16 map to
// -8 to 8.
int SeedSequence::Between(int lo, int hi) {
    const auto span = static_cast<uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

// Keeps the top 24 bits, which a float holds exactly, so no rounding can reach 1: the largest
// result is 16777215/16777216.
float SeedSequence::Unit() {
    return static_cast<float>(Next() >> 40) / 16777216.0f;
}

namespace {

// Draws from 1 rather than 0, so a noise byte is never mistaken for one that was cleared. Each
// byte costs one draw.
void Noise(SeedSequence& rng, uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(rng.Between(1, 255));
}

// Ships picks from these by index 0 to 10, so that range must follow the length of the list. A
// plain "F" gets two digits added there; its three entries make that happen in 3 picks of 11.
const char* const kCodes[] = {"BFS", "RFS", "AFS", "F", "F", "F", "abc", "bfs", "F7x", "con", "F00"};

struct Spot {
    int x;
    int y;
};

// Serves for one Build only, which moves the finished game out. The spot and id lists carry
// positions and numbers from step to step so that records in different files refer to each other.
class Builder {
  public:
    Builder(uint64_t seed, bool small) : rng_(seed), small_(small) {}
    GeneratedGame Build();

  private:
    void Config();
    void Planets();
    void Hulls();
    void Farspans();
    void Ships();
    void Aliens();
    void Races();
    void Messages();
    void Randoms();
    void Damage();
    // Creates the entry when the path is new, so merely calling it makes an empty file exist in
    // the image.
    std::vector<uint8_t>& File(const char* path) { return game_.image.files[path].bytes; }
    Spot SomeSpot();

    SeedSequence rng_;
    bool small_;
    GeneratedGame game_;
    FarspanConfig config_{};
    std::vector<Spot> farspanSpots_;
    std::vector<Spot> planetSpots_;
    std::vector<int> farspanIds_;
    std::vector<int> alienShips_;
    int ships_ = 0;
};

GeneratedGame Builder::Build() {
    Config();
    Planets();
    Hulls();
    Farspans();
    Ships();
    Aliens();
    Races();
    Messages();
    Randoms();
    if (rng_.Chance(25)) Damage();
    return std::move(game_);
}

void Builder::Config() {
    FarspanConfig& c = config_;
    // One game in ten draws from the wide range up to 40; the rest stay between 2 and 12.
    c.NumberOfFarspans = rng_.Chance(10) ? rng_.Between(1, 40) : rng_.Between(2, 12);
    c.DamageToDestroy = rng_.Between(250, 1500);
    c.ChanceLost = static_cast<float>(rng_.Between(1, 10)) / 10.0f;
    c.VisibilityRange = rng_.Between(20, 5000);
    c.MaxAlienShips = rng_.Between(0, 20);
    c.CloakedCanUse = rng_.Between(0, 2);
    c.GravitonicCanUse = rng_.Between(0, 2);
    c.AllowAncient = rng_.Between(0, 1);
    c.ChanceOfAlien = rng_.Between(0, 10);
    c.AllowAlienShips = rng_.Chance(75) ? 1 : 0;
    c.NeutroniumCost = rng_.Between(50, 1500);
    c.TritaniumCost = rng_.Between(50, 650);
    c.DuraniumCost = rng_.Between(50, 650);
    c.MolybdenumCost = rng_.Between(50, 650);
    c.SuppliesCost = rng_.Between(50, 650);
    PutRecord(File("GAME/FSCONFIG.HST"), 0, 1, c);
}

void Builder::Planets() {
    // A count of zero leaves the loop unentered, so this step then creates none of the three
    // planet files.
    const int count = small_ ? rng_.Between(0, 40) : rng_.Chance(85) ? 500 : rng_.Between(0, 499);
    for (int p = 1; p <= count; ++p) {
        PlanetXyRecord xy{};
        xy.X = rng_.Between(1000, 3000);
        xy.Y = rng_.Between(1000, 3000);
        Noise(rng_, xy.Reserved4, sizeof xy.Reserved4);
        PutRecord(File("GAME/XYPLAN.DAT"), 0, p, xy);
        planetSpots_.push_back({xy.X, xy.Y});
        PlanetName name{};
        name.Name = "Planet " + std::to_string(p);
        PutRecord(File("PLANET.NM"), 0, p, name);
        PlanetRecord planet{};
        Noise(rng_, planet.Reserved2, sizeof planet.Reserved2);
        Noise(rng_, planet.Reserved7, sizeof planet.Reserved7);
        planet.Owner = rng_.Between(-1, 12);
        // The second chance is drawn only when the first misses, so "CON" comes up in 3% of the
        // remaining 97%, a little under 3% overall.
        planet.FriendlyCode = rng_.Chance(3) ? "con" : (rng_.Chance(3) ? "CON" : "xyz");
        PutRecord(File("GAME/PDATA.HST"), 2, p, planet);
    }
}

void Builder::Hulls() {
    const int count = rng_.Chance(90) ? 105 : rng_.Between(0, 104);
    // The hulls of the alien table, and the low numbers ships are given.
    const int alienHulls[] = {2,  5,  11, 19, 22, 37, 40, 44, 45, 46, 49, 52, 56,
                              60, 61, 62, 63, 69, 72, 74, 76, 83, 85, 92, 103};
    for (int h = 1; h <= count; ++h) {
        // Skipped before any draw is taken. The hulls that remain keep their own numbers, so a
        // small game with the full count writes 34 of them: 1 to 12 and the 22 higher entries of
        // the table.
        if (small_ && h > 12 &&
            std::find(std::begin(alienHulls), std::end(alienHulls), h) == std::end(alienHulls))
            continue;
        HullRecord hull{};
        hull.Name = "Hull class " + std::to_string(h);
        Noise(rng_, hull.Reserved30, sizeof hull.Reserved30);
        hull.FuelTank = rng_.Between(0, 1500);
        hull.Crew = rng_.Between(0, 2000);
        hull.Mass = rng_.Between(10, 1000);
        hull.Cargo = rng_.Between(0, 2600);
        hull.FighterBays = rng_.Chance(30) ? rng_.Between(1, 12) : 0;
        hull.TorpedoLaunchers = rng_.Chance(40) ? rng_.Between(1, 10) : 0;
        hull.BeamCount = rng_.Between(0, 10);
        PutRecord(File("HULLSPEC.DAT"), 0, h, hull);
    }
}

// Half the picks share a farspan's exact position, two in ten fall within 8 of a planet on each
// axis, and the rest are anywhere. With no farspan yet, picks 1 to 5 pass on to the planets, and
// with no planets either they become free positions.
Spot Builder::SomeSpot() {
    const int kind = rng_.Between(1, 10);
    if (kind <= 5 && !farspanSpots_.empty())
        return farspanSpots_[static_cast<size_t>(
            rng_.Between(0, static_cast<int>(farspanSpots_.size()) - 1))];
    if (kind <= 7 && !planetSpots_.empty()) {
        const Spot p =
            planetSpots_[static_cast<size_t>(rng_.Between(0, static_cast<int>(planetSpots_.size()) - 1))];
        // Braces evaluate their members left to right, so x is drawn before y with every compiler.
        // Function arguments carry no such promise and could change the image.
        return {p.x + rng_.Between(-8, 8), p.y + rng_.Between(-8, 8)};
    }
    return {rng_.Between(900, 3100), rng_.Between(900, 3100)};
}

void Builder::Farspans() {
    // Foreign objects of other add-ons, some free, then the farspans' records.
    std::vector<uint8_t>& ufo = File("GAME/UFO.HST");
    const int foreign = rng_.Between(0, small_ ? 8 : 60);
    int nextUfo = 1;
    for (; nextUfo <= foreign; ++nextUfo) {
        UfoObjectRecord u{};
        Noise(rng_, reinterpret_cast<uint8_t*>(&u), sizeof u);
        if (rng_.Chance(30)) u.Color = 0;
        // 101 is the parent id the farspans' own records carry below, so a foreign object must not
        // get it by chance.
        if (u.ParentId == 101) u.ParentId = 7;
        PutRecord(ufo, 0, nextUfo, u);
    }
    const int slots = config_.NumberOfFarspans;
    // In 15 of 100 games the number of records is drawn apart from the configured number, so the
    // file can hold fewer or more than the configuration says.
    const int stored = rng_.Chance(85) ? slots : rng_.Between(0, 40);
    // The first record has id 1 and the others get distinct ids from 2 to 99. At most 40 are
    // needed, so the search for an unused id ends, and two digits suffice for the codes Ships
    // writes.
    std::vector<int> ids = {1};
    while (static_cast<int>(ids.size()) < stored) {
        const int id = rng_.Between(2, 99);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    for (int n = 1; n <= stored; ++n) {
        FarspanRecord f{};
        f.Id = ids[static_cast<size_t>(n - 1)];
        // Only the first record can be the ancient one. It is then in use without a chance being
        // drawn, and has owner 12 and the fixed position 2000, 2000.
        const bool ancient = n == 1 && config_.AllowAncient != 0;
        if (ancient || rng_.Chance(55)) {
            f.Owner = ancient ? 12 : rng_.Between(1, 11);
            const Spot s = ancient ? Spot{2000, 2000} : SomeSpot();
            f.X = s.x;
            f.Y = s.y;
            f.Damage = rng_.Between(0, config_.DamageToDestroy);
            f.TimesUsed = rng_.Chance(10) ? 32000 : rng_.Between(0, 60);
            UfoObjectRecord u{};
            u.Color = 11;
            u.Name = ancient ? "Ancient Farspan" : "Farspan";
            u.Info1 = "Somewhere";
            u.Info2 = "FS ID: " + std::to_string(static_cast<int>(f.Id));
            u.X = f.X;
            u.Y = f.Y;
            u.PlanetRange = 300;
            u.ShipRange = 300;
            u.Radius = 5;
            // Now and then another program has taken the record over.
            u.ParentId = rng_.Chance(3) ? 55 : 101;
            // Taken before the increment on the next line, so the farspan points at the very UFO
            // record written for it.
            f.UfoRecord = nextUfo;
            PutRecord(ufo, 0, nextUfo++, u);
            // Only farspans in use are listed, so ships sent by these lists meet one that exists.
            // A later farspan may also land on an earlier one through SomeSpot.
            farspanSpots_.push_back({f.X, f.Y});
            farspanIds_.push_back(f.Id);
        } else {
            f.Owner = 0;
            f.X = -1;
            f.Y = -1;
        }
        PutRecord(File("GAME/FARSPAN.HST"), 0, n, f);
    }
    // Called just to create the file, which would otherwise be absent when no record is written.
    if (stored == 0) File("GAME/FARSPAN.HST");
    // Sometimes the UFO file is full of free space, sometimes exactly 100.
    if (rng_.Chance(15)) {
        UfoObjectRecord u{};
        Noise(rng_, reinterpret_cast<uint8_t*>(&u), sizeof u);
        u.ParentId = 9;
        // Fills up to record 100 with copies of one noise record. At most 60 foreign objects and
        // 40 farspans come before it, so nextUfo is at most 101 and nothing already written is
        // replaced.
        for (int n = nextUfo; n <= 100; ++n) PutRecord(ufo, 0, n, u);
    }
}

void Builder::Ships() {
    ships_ = small_ ? rng_.Between(0, 30) : rng_.Chance(70) ? 500 : rng_.Between(0, 500);
    std::vector<uint8_t>& ship = File("GAME/SHIP.HST");
    std::vector<uint8_t>& shipXy = File("GAME/SHIPXY.HST");
    // The two bytes before the first ship are random when there are no ships and fixed otherwise.
    // They must be in place before the records, which start at offset 2.
    if (ships_ == 0)
        ship = {static_cast<uint8_t>(rng_.Between(0, 255)), static_cast<uint8_t>(rng_.Between(0, 255))};
    else
        ship.resize(2), ship[0] = 0x34, ship[1] = 0x12;
    // Ships numbered up to this are all in use; each one above it is in use with a 5% chance,
    // which leaves gaps in the numbering.
    const int active = rng_.Between(0, std::min(ships_, 80));
    for (int n = 1; n <= ships_; ++n) {
        ShipRecord s{};
        Noise(rng_, s.Reserved37, sizeof s.Reserved37);
        Noise(rng_, s.Reserved75, sizeof s.Reserved75);
        s.Id = n;
        s.MissionTarget =
            farspanIds_.empty() || rng_.Chance(20)
                ? rng_.Between(0, 99)
                : farspanIds_[static_cast<size_t>(rng_.Between(0, static_cast<int>(farspanIds_.size()) - 1))];
        const bool used = n <= active || rng_.Chance(5);
        if (used) {
            s.Owner = rng_.Chance(10) ? 12 : rng_.Between(1, 11);
            // Applied after the owner is chosen, so it can also replace a 12. The ship then stays
            // out of alienShips_, which goes by the final owner.
            if (rng_.Chance(3)) s.Owner = rng_.Between(-3, 0);
            std::string code = kCodes[rng_.Between(0, 10)];
            if (code == "F") {
                const int target = farspanIds_.empty() || rng_.Chance(15)
                                       ? rng_.Between(0, 99)
                                       : farspanIds_[static_cast<size_t>(
                                             rng_.Between(0, static_cast<int>(farspanIds_.size()) - 1))];
                // Both sources of target stay within 0 to 99, so each digit is one character: 7
                // gives "F07" and 42 gives "F42".
                code += static_cast<char>('0' + target / 10);
                code += static_cast<char>('0' + target % 10);
            }
            s.FriendlyCode = code;
            const int missions[] = {0, 1, 9, 10, 101, 102, 103, 104, 105, 5};
            s.Mission = missions[rng_.Between(0, 9)];
            const Spot at = SomeSpot();
            s.X = at.x;
            s.Y = at.y;
            s.Speed = rng_.Between(0, 9);
            s.WaypointDx = rng_.Between(-50, 50);
            s.WaypointDy = rng_.Between(-50, 50);
            s.EngineType = rng_.Between(1, 9);
            // Three ships in ten get hull 44, 45 or 46. The others may get 0 or a number above the
            // 105 hulls, or in a small game 0 to 12, the low hulls that Hulls keeps.
            s.HullType = rng_.Chance(30) ? 44 + rng_.Between(0, 2) : rng_.Between(0, small_ ? 12 : 110);
            s.BeamType = rng_.Between(0, 11);
            s.BeamCount = rng_.Between(0, 12);
            s.FighterBays = rng_.Between(0, 10);
            s.TorpedoType = rng_.Between(0, 10);
            s.Ammunition = rng_.Between(0, 300);
            s.TorpedoLaunchers = rng_.Between(0, 10);
            s.Enemy = rng_.Between(0, 11);
            s.Damage = rng_.Between(0, 150);
            s.Crew = rng_.Between(0, 2000);
            s.Colonists = rng_.Between(0, 1000);
            s.Name = "Vessel " + std::to_string(n);
            const bool rich = rng_.Chance(50);
            s.Cargo[Cargo::Neutronium] = rich ? rng_.Between(1000, 2000) : rng_.Between(0, 200);
            s.Cargo[Cargo::Tritanium] = rich ? rng_.Between(500, 2000) : rng_.Between(0, 200);
            s.Cargo[Cargo::Duranium] = rich ? rng_.Between(500, 2000) : rng_.Between(0, 200);
            s.Cargo[Cargo::Molybdenum] = rich ? rng_.Between(500, 2000) : rng_.Between(0, 200);
            s.Cargo[Cargo::Supplies] = rng_.Chance(10) ? 32767 : rng_.Between(0, 2000);
            s.Money = rng_.Between(0, 10000);
            if (s.Owner == 12) alienShips_.push_back(n);
        } else {
            // An unused ship is still written, with its other fields zero, so that every number up
            // to ships_ has a record in both ship files.
            s.FriendlyCode = "   ";
            s.Name = "";
        }
        PutRecord(ship, 2, n, s);
        ShipXyRecord xy{};
        xy.X = s.X;
        xy.Y = s.Y;
        xy.Owner = s.Owner;
        xy.Mass = rng_.Between(0, 2000);
        PutRecord(shipXy, 0, n, xy);
    }
}

void Builder::Aliens() {
    std::vector<uint8_t>& aliens = File("GAME/ALIENSHP.HST");
    // Room for 20 records of 6 bytes, all zero to begin with.
    aliens.assign(120, 0);
    size_t next = 0;
    for (int k = 1; k <= 20; ++k) {
        AlienShipRecord a{};
        // next moves on only when a ship is taken, so a missed chance leaves a hole in the table
        // without dropping the ship, and no ship is listed from here twice. Ships still waiting
        // after the twentieth record are left out.
        if (next < alienShips_.size() && rng_.Chance(70)) {
            a.ShipId = alienShips_[next++];
        } else if (rng_.Chance(15)) {
            a.ShipId = rng_.Between(1, 500);  // a ship destroyed or captured
        }
        a.TargetX = rng_.Between(900, 3100);
        a.TargetY = rng_.Between(900, 3100);
        PutRecord(aliens, 0, k, a);
    }
}

void Builder::Races() {
    RaceNames names{};
    Noise(rng_, names.Reserved0, sizeof names.Reserved0);
    const char* const adjectives[] = {"Solar",   "Lizard", "Bird",    "Fascist", "Privateer", "Cyborg",
                                      "Crystal", "Empire", "Robotic", "Rebel",   "Colonial"};
    for (int r = 0; r < 11; ++r) names.Adjective[r] = adjectives[r];
    PutRecord(File(rng_.Chance(80) ? "GAME/RACE.NM" : "RACE.NM"), 0, 1, names);
}

void Builder::Messages() {
    // 1 leaves the files out, 2 to 5 each spoil them in one way at the end, and 6 to 10 leave them
    // as built.
    const int kind = rng_.Between(1, 10);
    if (kind == 1) return;  // no message files yet
    std::vector<uint8_t>& pnt = File("GAME/MESSPNT.TMP");
    std::vector<uint8_t>& mess = File("GAME/MESS.TMP");
    const int count = rng_.Between(0, small_ ? 4 : 12);
    // Two bytes of count, then 8 bytes for each message: a number from 1 to 11 at byte 0, the
    // start at bytes 2 to 5 and the length at byte 6. Bytes 1 and 7 stay zero.
    pnt.assign(2 + 8 * static_cast<size_t>(count), 0);
    pnt[0] = static_cast<uint8_t>(count);
    for (int k = 1; k <= count; ++k) {
        const int length = rng_.Between(1, 90);
        const size_t at = 2 + 8 * static_cast<size_t>(k - 1);
        // Starts count from 1 and are taken before the text is added: after a first text of 40
        // bytes, the second starts at 41.
        const auto start = static_cast<uint32_t>(mess.size() + 1);
        pnt[at] = static_cast<uint8_t>(rng_.Between(1, 11));
        for (int i = 0; i < 4; ++i)
            pnt[at + 2 + static_cast<size_t>(i)] = static_cast<uint8_t>(start >> (8 * i));
        pnt[at + 6] = static_cast<uint8_t>(length);
        for (int i = 0; i < length; ++i) mess.push_back(static_cast<uint8_t>(rng_.Between(13, 254)));
    }
    switch (kind) {
        case 2:  // a count below zero
            // Low byte first this is 0xFFFE, or -2 as a signed 16-bit number.
            pnt[0] = 0xFE;
            pnt[1] = 0xFF;
            break;
        case 3:  // more listed than held: the count runs past the records
            pnt[0] = static_cast<uint8_t>(count + rng_.Between(1, 5));
            break;
        case 4:  // the pointer file cut inside its last record
            // With no messages there is no record to cut. Otherwise 1 to 7 of the last record's 8
            // bytes remain.
            if (pnt.size() > 2) pnt.resize(pnt.size() - static_cast<size_t>(rng_.Between(1, 7)));
            break;
        case 5:  // the texts file shorter than the pointers say
            mess.resize(mess.size() / 2);
            break;
        default:
            break;
    }
}

void Builder::Randoms() {
    std::vector<float>& r = game_.image.randoms;
    const int count = small_ ? rng_.Between(8, 64) : rng_.Between(50, 3000);
    for (int i = 0; i < count; ++i) {
        // Low values now and then: ships lost, aliens drawn in.
        const int kind = rng_.Between(1, 100);
        // About 4 values in 100 lie below 0.01 and 10 more below 0.1; the rest are spread evenly.
        // The decimal fractions need not sit on the 2^-24 grid, and GameImage::Encode rounds them
        // down to it.
        if (kind <= 4)
            r.push_back(static_cast<float>(rng_.Between(0, 99)) / 10000.0f);
        else if (kind <= 14)
            r.push_back(static_cast<float>(rng_.Between(0, 99)) / 1000.0f);
        else
            r.push_back(rng_.Unit());
    }
}

void Builder::Damage() {
    // One host file cut to an interesting length.
    const char* const files[] = {"GAME/SHIP.HST",    "GAME/SHIPXY.HST",   "GAME/UFO.HST",
                                 "GAME/XYPLAN.DAT",  "PLANET.NM",         "HULLSPEC.DAT",
                                 "GAME/FARSPAN.HST", "GAME/ALIENSHP.HST", "GAME/PDATA.HST"};
    // Bytes in one record of the file at the same index above, so both lists must be kept in the
    // same order.
    const int64_t units[] = {107, 8, 78, 6, 20, 60, 14, 6, 85};
    const int pick = rng_.Between(0, 8);
    std::vector<uint8_t>& f = File(files[pick]);
    const auto size = static_cast<int64_t>(f.size());
    switch (rng_.Between(1, 3)) {
        case 1:
            f.clear();
            break;
        case 2:
            // Leaves less than one whole record, 53 of 107 bytes for the ship file. A file already
            // shorter keeps its length, since the minimum prevents growth.
            f.resize(static_cast<size_t>(std::min(size, units[pick] / 2)));
            break;
        default:
            // Takes one record's worth of bytes off the end, stopping at an empty file.
            f.resize(static_cast<size_t>(std::max<int64_t>(0, size - units[pick])));
            break;
    }
}

}  // namespace

GeneratedGame GenerateGame(uint64_t seed) {
    return Builder(seed, false).Build();
}

GeneratedGame GenerateSmallGame(uint64_t seed) {
    return Builder(seed, true).Build();
}
