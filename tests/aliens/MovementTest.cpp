// The movement phase called directly: alien ships standing on their target get
// a course at warp 9 to a planet drawn from those within 200 light years.
#include <gtest/gtest.h>

#include "AlienRun.h"
#include "aliens/Aliens.h"
#include "support/GameDir.h"

namespace {

PlanetXyRecord Planet(int x, int y) {
    PlanetXyRecord p{};
    p.X = x;
    p.Y = y;
    return p;
}

// An alien ship with bytes of its own in the reserved spans, so a record
// written back can be compared whole.
ShipRecord AlienShip(int id, int x, int y) {
    ShipRecord s = MakeShip(id, 12, x, y, "q#z", 4);
    s.Speed = 3;
    s.WaypointDx = 7;
    s.WaypointDy = -7;
    s.Reserved37[0] = 0x42;
    for (uint8_t& b : s.Reserved75) b = 0x5A;
    return s;
}

// 500 planets far away from the ships of these tests (x 3000 and beyond).
void PutPlanetsOutOfRange(const GameDir& g) {
    for (int j = 1; j <= 500; ++j) g.PutPlanetXy(j, Planet(3000 + j, 3000));
}

void WriteConfig(GameDir& g, int maxAliens = 20) {
    FarspanConfig c = GameDir::DefaultConfig();
    c.MaxAlienShips = maxAliens;
    g.WriteConfig(c);
}

}  // namespace

TEST(Movement, AShipOnItsTargetIsSentToTheOnlyPlanetInRange) {
    // Ship 5 stands on its target at 1000,1000; planet 7 at 1100,1050 is the
    // only one within range. Expected: the course to planet 7 at warp 9, the
    // new target in entry 1, one log line, one draw; the rest of the record as
    // it was.
    GameDir g;
    WriteConfig(g);
    PutPlanetsOutOfRange(g);
    g.PutPlanetXy(7, Planet(1100, 1050));
    const ShipRecord before = AlienShip(5, 1000, 1000);
    g.PutShip(5, before);
    g.PutAlien(1, MakeAlienEntry(5, 1000, 1000));
    AlienRun a(g, {0.99f});
    MoveAlienShips(a.run());

    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 5 on course to planet # 7"}));
    EXPECT_EQ(a.DrawsUsed(), 1u);
    ShipRecord expected = before;
    expected.WaypointDx = 100;
    expected.WaypointDy = 50;
    expected.Speed = 9;
    EXPECT_EQ(BytesOfRecord(g.Ship(5)), BytesOfRecord(expected));
    EXPECT_EQ(g.Alien(1).ShipId, 5);
    EXPECT_EQ(g.Alien(1).TargetX, 1100);
    EXPECT_EQ(g.Alien(1).TargetY, 1050);
}

TEST(Movement, DistancesRoundToTheNearestLightYear) {
    // A single planet at a given offset from the ship on its target. Expected:
    // 200.39 rounds to 200 and is a candidate; 200.60 rounds to 201 and is not,
    // so that ship keeps its record unchanged and nothing is logged.
    struct In {
        int dx, dy;
    };
    const TestCase<In, bool> cases[] = {
        {{86, 181}, true}, {{134, -149}, true}, {{-200, 0}, true}, {{121, 160}, false}, {{0, -201}, false},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        WriteConfig(g);
        PutPlanetsOutOfRange(g);
        g.PutPlanetXy(9, Planet(1000 + c.input.dx, 1000 + c.input.dy));
        const ShipRecord before = AlienShip(5, 1000, 1000);
        g.PutShip(5, before);
        g.PutAlien(1, MakeAlienEntry(5, 1000, 1000));
        AlienRun a(g, {0.5f});
        MoveAlienShips(a.run());
        const std::string what = std::to_string(c.input.dx) + "," + std::to_string(c.input.dy);
        EXPECT_EQ(a.DrawsUsed(), 1u) << what;
        if (c.expected) {
            EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 5 on course to planet # 9"})) << what;
            EXPECT_EQ(g.Ship(5).WaypointDx, c.input.dx) << what;
            EXPECT_EQ(g.Ship(5).WaypointDy, c.input.dy) << what;
            EXPECT_EQ(g.Alien(1).TargetX, 1000 + c.input.dx) << what;
        } else {
            EXPECT_TRUE(a.Lines().empty()) << what;
            EXPECT_EQ(BytesOfRecord(g.Ship(5)), BytesOfRecord(before)) << what;
            EXPECT_EQ(g.Alien(1).TargetX, 1000) << what;
            EXPECT_EQ(g.Alien(1).TargetY, 1000) << what;
        }
    }
}

TEST(Movement, OnlyTheFirstFiftyPlanetsInRangeCanBeChosen) {
    // Planets 1 to 60 all lie within range, planet 5 under the ship. Expected:
    // the highest pick gives planet 50, the lowest planet 1, the middle one 25.
    struct Out {
        int planet;
    };
    const TestCase<float, Out> cases[] = {{0.999f, {50}}, {0.0f, {1}}, {DrawOf(25, 50), {25}}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        WriteConfig(g);
        PutPlanetsOutOfRange(g);
        for (int j = 1; j <= 60; ++j) g.PutPlanetXy(j, Planet(995 + j, 1000));
        g.PutShip(5, AlienShip(5, 1000, 1000));
        g.PutAlien(1, MakeAlienEntry(5, 1000, 1000));
        AlienRun a(g, {c.input});
        MoveAlienShips(a.run());
        EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 5 on course to planet # " +
                                                       std::to_string(c.expected.planet)}))
            << c.input;
        EXPECT_EQ(g.Ship(5).WaypointDx, c.expected.planet - 5) << c.input;
        EXPECT_EQ(g.Ship(5).WaypointDy, 0) << c.input;
    }
}

TEST(Movement, EveryShipDrawsAndOnlyShipsOnTheirTargetAreSteered) {
    // Entry 1: ship 5 still on its way (target elsewhere). Entry 2: ship 6 on its
    // target, orbiting planet 2 with planet 3 also in range. Entry 3: ship 7 on
    // its target with no planet in range. Entry 4: ship 8 beyond MaxAlienShips
    // (3). Expected: three draws (the second picks planet 3), one course; the
    // records of ships 5, 7 and 8 as they were.
    GameDir g;
    WriteConfig(g, 3);
    PutPlanetsOutOfRange(g);
    g.PutPlanetXy(2, Planet(500, 500));
    g.PutPlanetXy(3, Planet(600, 500));
    const ShipRecord ship5 = AlienShip(5, 550, 450);
    const ShipRecord ship7 = AlienShip(7, 2000, 100);
    const ShipRecord ship8 = AlienShip(8, 500, 500);
    g.PutShip(5, ship5);
    g.PutShip(6, AlienShip(6, 500, 500));
    g.PutShip(7, ship7);
    g.PutShip(8, ship8);
    g.PutAlien(1, MakeAlienEntry(5, 600, 500));
    g.PutAlien(2, MakeAlienEntry(6, 500, 500));
    g.PutAlien(3, MakeAlienEntry(7, 2000, 100));
    g.PutAlien(4, MakeAlienEntry(8, 500, 500));
    AlienRun a(g, {0.0f, 0.99f, 0.0f, 0.99f});
    MoveAlienShips(a.run());

    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 6 on course to planet # 3"}));
    EXPECT_EQ(a.DrawsUsed(), 3u);
    EXPECT_EQ(g.Ship(6).WaypointDx, 100);
    EXPECT_EQ(g.Ship(6).Speed, 9);
    EXPECT_EQ(BytesOfRecord(g.Ship(5)), BytesOfRecord(ship5));
    EXPECT_EQ(BytesOfRecord(g.Ship(7)), BytesOfRecord(ship7));
    EXPECT_EQ(BytesOfRecord(g.Ship(8)), BytesOfRecord(ship8));
    EXPECT_EQ(g.Alien(1).TargetX, 600);
    EXPECT_EQ(g.Alien(3).TargetX, 2000);
    EXPECT_EQ(g.Alien(4).TargetX, 500);
}

TEST(Movement, AShipOrbitingTheOnlyPlanetGetsAZeroCourse) {
    // Ship 5 on its target, on planet 4, the only planet within range.
    // Expected: a course of zero displacement at warp 9, logged.
    GameDir g;
    WriteConfig(g);
    PutPlanetsOutOfRange(g);
    g.PutPlanetXy(4, Planet(1000, 1000));
    g.PutShip(5, AlienShip(5, 1000, 1000));
    g.PutAlien(1, MakeAlienEntry(5, 1000, 1000));
    AlienRun a(g, {0.3f});
    MoveAlienShips(a.run());
    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 5 on course to planet # 4"}));
    EXPECT_EQ(g.Ship(5).WaypointDx, 0);
    EXPECT_EQ(g.Ship(5).WaypointDy, 0);
    EXPECT_EQ(g.Ship(5).Speed, 9);
}

TEST(Movement, ARecordNoLongerAlienIsLeftAlone) {
    // Entry 1 names ship 5, lost in hyperspace earlier in the run (owner 0, all
    // but its id and code cleared); entry 2 names an alien ship on its target
    // with planets 2 and 3 in range. Expected: record 5 untouched and no draw
    // for it, so the only draw (high) sends ship 6 to planet 3.
    GameDir g;
    WriteConfig(g);
    PutPlanetsOutOfRange(g);
    g.PutPlanetXy(2, Planet(500, 500));
    g.PutPlanetXy(3, Planet(600, 500));
    ShipRecord lost{};
    lost.Id = 5;
    lost.FriendlyCode = "F03";
    g.PutShip(5, lost);
    g.PutShip(6, AlienShip(6, 500, 500));
    g.PutAlien(1, MakeAlienEntry(5, 0, 0));
    g.PutAlien(2, MakeAlienEntry(6, 500, 500));
    AlienRun a(g, {0.99f, 0.0f});
    MoveAlienShips(a.run());
    EXPECT_EQ(BytesOfRecord(g.Ship(5)), BytesOfRecord(lost));
    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"    Ship # 6 on course to planet # 3"}));
    EXPECT_EQ(a.DrawsUsed(), 1u);
    EXPECT_EQ(g.Alien(1).ShipId, 5);
}
