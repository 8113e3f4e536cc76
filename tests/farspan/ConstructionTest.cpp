// The construction phase: the planet distance check and the planet named,
// the materials in their order, the lowest free slot with its Id and a free
// UFO record (or the one just past the end), the ends of the phase when
// either is lacking, and the farspan's records and messages.
#include <gtest/gtest.h>

#include <array>

#include "FarspanGame.h"
#include "turn/Report.h"

namespace {

// Four slots: the ancient farspan (UFO record 1), a free slot with Id 42,
// farspan Id 55 of race 6 (UFO record 2), a free slot with Id 66. Planets far
// away (SetUpGame).
void PutFarspans(GameDir& g, FarspanConfig config) {
    config.NumberOfFarspans = 4;
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.FreeSlot(2, 42);
    game.Farspan(3, MakeFarspan(55, 6, 100, 100, 0, 2, 9), MakeFarspanUfo(100, 100, 50));
    game.FreeSlot(4, 66);
}

// Ship n of race 4 at (x, y) with exactly the default costs aboard.
ShipRecord Builder(int n, int x, int y) {
    return CarryingBuildCost(ShipAt(n, 4, x, y, "BFS"));
}

UfoObjectRecord BuiltUfo(const std::string& planet, const std::string& info2, int x, int y) {
    UfoObjectRecord u{};
    u.Color = 11;
    u.Name = "Farspan";
    u.Info1 = planet;
    u.Info2 = info2;
    u.X = x;
    u.Y = y;
    u.PlanetRange = 50;
    u.ShipRange = 50;
    u.Radius = 5;
    u.ParentId = 101;
    return u;
}

template <typename R>
bool SameBytes(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

size_t UfoRecords(const GameDir& g) {
    return GameDir::ReadBytes(g.InGame("UFO.HST")).size() / 78;
}

const std::string kAttempt9 = "    Ship #9 attempting to build Farspan";
const std::string kBuilt = "    A Farspan has been built";

Mail BuiltNotice(int race, const std::string& id) {
    return Note(race, {"Farspan #" + id + " has been", "constructed and is ready", "for use."}, false);
}

Mail TooClose(int race, const std::string& ship) {
    return Note(
        race,
        {"Ship ID#" + ship + " is trying.", "to construct a Farspan but is",
         "too close to a planet.  It must", "be at least 5.01 light years from", "the nearest planet."},
        true);
}

}  // namespace

TEST(Construction, PlanetsWithinFiveLightYearsForbidTheBuild) {
    // Planet 250 put at an offset from the ship at 1000,1000: rounded to 5 or
    // less it is too close (notice, log, nothing written); otherwise the
    // farspan is built in slot 2 (Id 42), UFO record 3, named after planet
    // 250, and reported after its construction notice.
    struct In {
        int dx, dy;
    };
    const TestCase<In, bool> cases[] = {
        {{5, 2}, false},  // 5.39 rounds to 5
        {{5, 3}, true},   // 5.83 rounds to 6
        {{0, 0}, false}, {{-3, -4}, false}, {{4, 4}, true}, {{-6, 0}, true}, {{0, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("planet at " + std::to_string(c.input.dx) + "," + std::to_string(c.input.dy));
        GameDir g;
        PutFarspans(g, TestConfig());
        GameBuilder(g).PlanetAt(250, 1000 + c.input.dx, 1000 + c.input.dy);
        const ShipRecord ship = Builder(9, 1000, 1000);
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        const Mail status55 = Note(
            6, {"Farspan # 55", "is located at  X:100 / Y:100", "Damage: 0 %", "Number of times used: 9"},
            false);
        if (!c.expected) {
            EXPECT_EQ(Section(r, kBuild),
                      (std::vector<std::string>{kAttempt9, "    ==> Too close to planet Planet 250"}));
            EXPECT_TRUE(SameBytes(g.Ship(9), ship));
            EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(42, 0, -1, -1)));
            EXPECT_EQ(UfoRecords(g), 2u);
            EXPECT_EQ(Mails(g), (std::vector<Mail>{TooClose(4, " 9"), status55}));
            continue;
        }
        EXPECT_EQ(Section(r, kBuild), (std::vector<std::string>{kAttempt9, kBuilt}));
        ShipRecord paid = ship;
        paid.Cargo = CargoHold{};
        EXPECT_TRUE(SameBytes(g.Ship(9), paid));
        EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(42, 4, 1000, 1000, 0, 3, 0)));
        ASSERT_EQ(UfoRecords(g), 3u);
        EXPECT_TRUE(SameBytes(g.Ufo(3), BuiltUfo("Planet 250", "FS ID: 42 Owner: 4", 1000, 1000)));
        EXPECT_EQ(Mails(g), (std::vector<Mail>{BuiltNotice(4, " 42"),
                                               Note(4,
                                                    {"Farspan # 42", "is located at  X:1000 / Y:1000",
                                                     "Damage: 0 %", "Number of times used: 0"},
                                                    false),
                                               status55}));
    }
}

TEST(Construction, TheNamedPlanetIsTheFirstTooCloseOrTheNearest) {
    // Too close: the lowest planet id within the limit is named, though
    // another sits right under the ship. Far enough: the nearest by rounded
    // distance, the lowest id on a tie. No planet within 5000 light years
    // (even across the whole map, which 16 bits could not tell): 20 blanks.
    struct In {
        std::string what;
        int shipX, shipY;
        std::vector<std::vector<int>> planets;  // id, x, y
    };
    struct Out {
        std::string line;  // the last log line
        std::string info1;
    };
    const TestCase<In, Out> cases[] = {
        {{"first within the limit", 1000, 1000, {{20, 1003, 1004}, {30, 1000, 1000}}},
         {"    ==> Too close to planet Planet 20", ""}},
        {{"tie on rounded distance", 1000, 1000, {{100, 1040, 1006}, {200, 1040, 1000}, {300, 1000, 960}}},
         {kBuilt, "Planet 100"}},
        {{"nearest wins", 1000, 1000, {{100, 1040, 1006}, {200, 1039, 1000}}}, {kBuilt, "Planet 200"}},
        // 40.45 and 39.62 both round to 40: the nearer one comes later.
        {{"nearer by less than its rounding", 1000, 1000, {{100, 1040, 1006}, {200, 1039, 1007}}},
         {kBuilt, "Planet 100"}},
        {{"the nearest after farther ones", 1000, 1000, {{1, 3000, 3000}, {2, 1100, 1000}, {3, 1000, 1007}}},
         {kBuilt, "Planet 3"}},
        {{"across the map", -32768, -32768, {{1, 32767, 32767}}}, {kBuilt, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        PutFarspans(g, TestConfig());
        for (const auto& p : c.input.planets) GameBuilder(g).PlanetAt(p[0], p[1], p[2]);
        g.PutShip(9, Builder(9, c.input.shipX, c.input.shipY));
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kBuild), (std::vector<std::string>{kAttempt9, c.expected.line}));
        if (c.expected.line == kBuilt) {
            ASSERT_EQ(UfoRecords(g), 3u);
            EXPECT_EQ(g.Ufo(3).Info1.Str(), (c.expected.info1 + std::string(20, ' ')).substr(0, 20));
        }
    }
}

TEST(Construction, MaterialsAreCheckedInTheirOrder) {
    // One unit short of a cost: the first short cargo word is named and the
    // ship keeps everything; with exactly the costs the ship is emptied.
    struct In {
        std::string what;
        std::array<int, 5> hold;  // fuel, tritanium, duranium, molybdenum, supplies
    };
    const std::string lacking = "    ==> Insufficient building materials";
    const TestCase<In, std::string> cases[] = {
        {{"fuel", {999, 150, 450, 1500, 500}}, lacking + ": Fuel"},
        {{"tritanium", {1000, 149, 450, 1500, 500}}, lacking + ": Tritanium"},
        {{"duranium", {1000, 150, 449, 1500, 500}}, lacking + ": Duranium"},
        {{"molybdenum", {1000, 150, 450, 1499, 500}}, lacking + ": Molybdenum"},
        {{"supplies", {1000, 150, 450, 1500, 499}}, lacking + ":Supplies "},
        {{"fuel and supplies", {0, 150, 450, 1500, -1}}, lacking + ": Fuel"},
        {{"exactly enough", {1000, 150, 450, 1500, 500}}, kBuilt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        PutFarspans(g, TestConfig());
        ShipRecord ship = Builder(9, 1000, 1000);
        for (const Cargo kind : kCargoKinds) ship.Cargo[kind] = c.input.hold[static_cast<size_t>(kind)];
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kBuild), (std::vector<std::string>{kAttempt9, c.expected}));
        if (c.expected == kBuilt) {
            const ShipRecord after = g.Ship(9);
            for (const Cargo kind : kCargoKinds) EXPECT_EQ(after.Cargo[kind], 0) << CargoName(kind);
        } else {
            EXPECT_TRUE(SameBytes(g.Ship(9), ship));
            EXPECT_EQ(g.Farspan(2).Owner, 0);
            EXPECT_EQ(UfoRecords(g), 2u);
            EXPECT_EQ(Mails(g).size(), 1u);  // the status report of farspan 55
        }
    }
}

TEST(Construction, TwoBuildersTakeTwoSlotsAndTwoUfoRecords) {
    // Slots 2 and 4 free; UFO record 3 free among five. Ship 9 takes slot 2
    // and record 3, ship 12 slot 4 and record 6, just past the end. The
    // table is full then, which the next ship id reports, ending the phase.
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 4;
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.FreeSlot(2, 42);
    game.Farspan(3, MakeFarspan(55, 6, 100, 100, 0, 2), MakeFarspanUfo(100, 100, 50));
    game.FreeSlot(4, 13);
    UfoObjectRecord other{};
    other.Color = 3;
    other.ParentId = 55;
    game.Ufo(4, other);
    game.Ufo(5, other);
    game.Ufo(3, UfoObjectRecord{});
    g.PutShip(9, Builder(9, 1000, 1000));
    ShipRecord second = Builder(12, 1200, 800);
    second.Owner = 7;
    second.FriendlyCode = "abc";
    second.Mission = 101;
    g.PutShip(12, second);
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kBuild),
              (std::vector<std::string>{kAttempt9, kBuilt, "    Ship #12 attempting to build Farspan", kBuilt,
                                        "    Maximum allowed Farspans in play.  Build request cancelled"}));
    EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(42, 4, 1000, 1000, 0, 3, 0)));
    EXPECT_TRUE(SameBytes(g.Farspan(4), MakeFarspan(13, 7, 1200, 800, 0, 6, 0)));
    ASSERT_EQ(UfoRecords(g), 6u);
    EXPECT_EQ(g.Ufo(3).Info2.Str(), "FS ID: 42 Owner: 4  ");
    EXPECT_EQ(g.Ufo(6).Info2.Str(), "FS ID: 13 Owner: 7  ");
    EXPECT_EQ(g.Ufo(4).ParentId, 55);
    const auto mails = Mails(g);
    ASSERT_EQ(mails.size(), 5u);
    EXPECT_EQ(mails[0], BuiltNotice(4, " 42"));
    EXPECT_EQ(mails[1], BuiltNotice(7, " 13"));
}

TEST(Construction, NoRoomEndsThePhase) {
    // A full table, or no free record among the first 100 of UFO.HST: the
    // phase's lines once, before any ship is looked at, and nothing written.
    struct In {
        std::string what;
        bool fullTable;
        int ufoRecords;
    };
    const TestCase<In, std::vector<std::string>> cases[] = {
        {{"full table", true, 2}, {"    Maximum allowed Farspans in play.  Build request cancelled"}},
        {{"100 UFO records in use", false, 100},
         {"    No open slots in first 100 slots of UFO database.", "    Build request cancelled"}},
        {{"120 UFO records in use", false, 120},
         {"    No open slots in first 100 slots of UFO database.", "    Build request cancelled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        PutFarspans(g, TestConfig());
        if (c.input.fullTable) {
            g.PutFarspan(2, MakeFarspan(42, 3, 700, 700, 0, 2));
            g.PutFarspan(4, MakeFarspan(66, 3, 800, 700, 0, 2));
        }
        UfoObjectRecord other{};
        other.Color = 3;
        other.ParentId = 9;
        for (int n = 3; n <= c.input.ufoRecords; ++n) g.PutUfo(n, other);
        const ShipRecord ship = Builder(9, 1000, 1000);
        g.PutShip(9, ship);
        g.PutShip(10, Builder(10, 1100, 1000));
        const auto ufoBefore = GameDir::ReadBytes(g.InGame("UFO.HST"));
        const FarspanRecord slotBefore = g.Farspan(2);
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kBuild), c.expected);
        EXPECT_TRUE(SameBytes(g.Ship(9), ship));
        EXPECT_TRUE(SameBytes(g.Farspan(2), slotBefore));
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")), ufoBefore);
    }
}

TEST(Construction, TheRecordPastTheEndWaitsForTheShipThatBuilds) {
    // 57 UFO records, none free; ship 100 is refused (too close), ship 300
    // builds: though every ship id before it was offered record 58, the
    // farspan gets it, the file growing to 58 records.
    GameDir g;
    PutFarspans(g, TestConfig());
    UfoObjectRecord other{};
    other.Color = 3;
    other.ParentId = 9;
    for (int n = 3; n <= 57; ++n) g.PutUfo(n, other);
    GameBuilder(g).PlanetAt(400, 600, 600);
    g.PutShip(100, Builder(100, 600, 600));
    g.PutShip(300, Builder(300, 1000, 1000));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kBuild),
              (std::vector<std::string>{"    Ship #100 attempting to build Farspan",
                                        "    ==> Too close to planet Planet 400",
                                        "    Ship #300 attempting to build Farspan", kBuilt}));
    EXPECT_EQ(UfoRecords(g), 58u);
    EXPECT_EQ(g.Farspan(2).UfoRecord, 58);
    EXPECT_EQ(g.Ufo(58).ParentId, 101);
}

TEST(Construction, AnEmptiedRecordBuildsNothing) {
    // A record with owner 0 or below that still says BFS: counted by the scan,
    // passed over here without a line; no farspan without an owner appears.
    for (int owner : {0, -1}) {
        SCOPED_TRACE(owner);
        GameDir g;
        PutFarspans(g, TestConfig());
        ShipRecord ship = Builder(9, 1000, 1000);
        ship.Owner = owner;
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        EXPECT_TRUE(PhaseRan(r, kBuild));
        EXPECT_EQ(Section(r, kBuild), std::vector<std::string>{});
        EXPECT_TRUE(SameBytes(g.Ship(9), ship));
        EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(42, 0, -1, -1)));
        EXPECT_EQ(UfoRecords(g), 2u);
    }
}
