// The restocking phase called directly: fuel, ammunition, damage and warp of
// every alien ship in play, limited by its hull.
#include <gtest/gtest.h>

#include "AlienRun.h"
#include "aliens/Aliens.h"
#include "support/GameDir.h"

namespace {

AlienShipRecord Entry(int shipId) {
    AlienShipRecord e{};
    e.ShipId = shipId;
    return e;
}

HullRecord Hull(int fuelTank, int cargo) {
    HullRecord h{};
    h.Name = "Raider";
    h.FuelTank = fuelTank;
    h.Cargo = cargo;
    return h;
}

ShipRecord Ship(int id, int hull, int fuel, int ammunition, int damage) {
    ShipRecord s = MakeShip(id, 12, 300, 300, "k9!", 4);
    s.HullType = hull;
    s.Cargo[Cargo::Neutronium] = fuel;
    s.Ammunition = ammunition;
    s.Damage = damage;
    s.Speed = 4;
    s.WaypointDx = 12;
    s.Reserved37[1] = 0x21;
    for (uint8_t& b : s.Reserved75) b = 0x3C;
    return s;
}

}  // namespace

TEST(Restocking, AddsSuppliesWithinTheHullsLimits) {
    // One alien ship per case on a hull with the given tank and hold. Expected:
    // +100 fuel up to the tank, +15 ammunition up to the hold, -10 damage down
    // to 0, warp 9; every other byte of the record as it was; nothing logged.
    struct In {
        int fuel, ammunition, damage, tank, cargo;
    };
    struct Out {
        int fuel, ammunition, damage;
    };
    const TestCase<In, Out> cases[] = {
        {{100, 0, 30, 500, 100}, {200, 15, 20}},
        {{450, 5, 5, 500, 100}, {500, 20, 0}},
        {{0, 0, 0, 500, 10}, {100, 10, 0}},
        {{600, 40, 10, 500, 30}, {500, 30, 0}},
        {{32700, 32760, -5, 32767, 32767}, {32767, 32767, 0}},
        {{50, 3, 0, -20, -1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        g.PutHull(30, Hull(c.input.tank, c.input.cargo));
        const ShipRecord before = Ship(8, 30, c.input.fuel, c.input.ammunition, c.input.damage);
        g.PutShip(8, before);
        g.PutAlien(1, Entry(8));
        AlienRun a(g, {});
        RestockAlienShips(a.run());
        ShipRecord expected = before;
        expected.Cargo[Cargo::Neutronium] = c.expected.fuel;
        expected.Ammunition = c.expected.ammunition;
        expected.Damage = c.expected.damage;
        expected.Speed = 9;
        const std::string what =
            "fuel " + std::to_string(c.input.fuel) + " tank " + std::to_string(c.input.tank);
        EXPECT_EQ(BytesOfRecord(g.Ship(8)), BytesOfRecord(expected)) << what;
        EXPECT_TRUE(a.Lines().empty()) << what;
        EXPECT_EQ(a.DrawsUsed(), 0u) << what;
    }
}

TEST(Restocking, OnlyAlienShipsOfTheEntriesInPlay) {
    // MaxAlienShips 2: entry 1 an alien ship, entry 2 a record emptied by a loss
    // in hyperspace, entry 3 an alien ship beyond the setting. Expected: only
    // ship 4 restocked; records 5 and 6 unchanged.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.MaxAlienShips = 2;
    g.WriteConfig(config);
    g.PutHull(30, Hull(500, 100));
    g.PutShip(4, Ship(4, 30, 100, 0, 20));
    ShipRecord emptied{};
    emptied.Id = 5;
    emptied.HullType = 30;
    g.PutShip(5, emptied);
    const ShipRecord beyond = Ship(6, 30, 100, 0, 20);
    g.PutShip(6, beyond);
    g.PutAlien(1, Entry(4));
    g.PutAlien(2, Entry(5));
    g.PutAlien(3, Entry(6));
    AlienRun a(g, {});
    RestockAlienShips(a.run());
    EXPECT_EQ(g.Ship(4).Cargo[Cargo::Neutronium], 200);
    EXPECT_EQ(g.Ship(4).Speed, 9);
    EXPECT_EQ(BytesOfRecord(g.Ship(5)), BytesOfRecord(emptied));
    EXPECT_EQ(BytesOfRecord(g.Ship(6)), BytesOfRecord(beyond));
}
