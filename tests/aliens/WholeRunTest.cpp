// Alien ships through whole runs: an arrival after a jump in the travel phase,
// and alien ships of an earlier run moved and restocked.
#include <gtest/gtest.h>

#include <algorithm>

#include "AlienRun.h"
#include "support/GameDir.h"

namespace {

// The log lines from one progress line up to (not including) another.
std::vector<std::string> Section(const std::vector<std::string>& log, const std::string& from,
                                 const std::string& to) {
    const auto first = std::find(log.begin(), log.end(), from);
    const auto last = std::find(first, log.end(), to);
    return std::vector<std::string>(first, last);
}

HullRecord Hull(const std::string& name, int fuelTank, int cargo, int launchers) {
    HullRecord h{};
    h.Name = name;
    h.FuelTank = fuelTank;
    h.Crew = 40;
    h.Mass = 90;
    h.Cargo = cargo;
    h.TorpedoLaunchers = launchers;
    h.BeamCount = 2;
    return h;
}

}  // namespace

TEST(AlienWholeRun, AJumpDrawsAnAlienShipIntoTheEmptyRecordPassedBefore) {
    // Ship 10 of race 4 on farspan Id 1 travels to farspan Id 7 of race 5, used
    // 18 times. Records 1 to 9 hold ships of race 2 except empty record 3.
    // Draws: a safe check value, alien roll 1, hull roll 1, offsets, beam, code.
    // Expected: the use count 19 (group 2, hull 37), the alien ship in record
    // 3 next to farspan 7, entry 1, and the 104 notice to race 5.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.ChanceOfAlien = 5;
    g.WriteConfig(config);
    g.PutFarspan(1, MakeFarspan(1, 4, 1000, 1000));
    g.PutFarspan(2, MakeFarspan(7, 5, 2000, 2000, 0, 0, 18));
    for (int s = 1; s <= 9; ++s) g.PutShip(s, s == 3 ? ShipRecord{} : MakeShip(s, 2, 50, 50));
    ShipRecord traveller = MakeShip(10, 4, 1000, 1000, "F07");
    traveller.HullType = 1;
    traveller.Cargo[Cargo::Neutronium] = 80;
    g.PutShip(10, traveller);
    g.PutHull(1, Hull("Small Freighter", 100, 50, 0));
    g.PutHull(37, Hull("Alien Cruiser", 600, 250, 4));

    const TurnResult r = g.RunFarspan({0.9f, DrawOf(1, 100), DrawOf(1, 100), DrawOf(5, 20), DrawOf(15, 20),
                                       0.99f, DrawOf(33, 90), DrawOf(34, 90), DrawOf(35, 90)});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(Section(r.log, "Processing ships traveling via Farspans",
                      "Issuing Farspan status messages to builders"),
              (std::vector<std::string>{
                  "Processing ships traveling via Farspans", "    Ship #10 attempting to travel via Farspan",
                  "    Check value = 90", "    Farspan travel successful", "Alien Ships are allowed",
                  "    Chance for Alien roll was 1", "    Alien Hull selected: 37"}));
    EXPECT_EQ(g.Farspan(2).TimesUsed, 19);

    const ShipRecord alien = g.Ship(3);
    EXPECT_EQ(alien.Id, 3);
    EXPECT_EQ(alien.Owner, 12);
    EXPECT_EQ(alien.HullType, 37);
    EXPECT_EQ(alien.X, 2005);
    EXPECT_EQ(alien.Y, 1995);
    EXPECT_EQ(alien.BeamType, 4);
    EXPECT_EQ(alien.TorpedoType, 6);
    EXPECT_EQ(alien.Ammunition, 100);
    EXPECT_EQ(alien.Cargo[Cargo::Neutronium], 600);
    EXPECT_EQ(alien.FriendlyCode.Str(), "ABC");
    EXPECT_EQ(g.ShipXy(3).Mass, 600 + 100 + 90);
    EXPECT_EQ(g.Alien(1).ShipId, 3);
    EXPECT_EQ(g.Alien(1).TargetX, 2005);
    EXPECT_EQ(g.Alien(1).TargetY, 1995);

    std::vector<GameDir::Message> notices;
    for (const auto& m : g.Messages()) {
        if (m.text.rfind("(-a0104)", 0) == 0) notices.push_back(m);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].recipient, 5);
    EXPECT_EQ(notices[0].text,
              "(-a0104)<<< FARSPAN >>>\r\rShip ID# 3 has used\rour Farspan.  Scanners report the\r"
              "ship class type to be\rAlien Cruiser owned by Aliens!\r");
}

TEST(AlienWholeRun, AlienShipsInPlayAreSteeredAndRestocked) {
    // Ship 5, an alien ship of an earlier run, stands on its target next to
    // planet 7 with 100 fuel and 40 damage. Expected: the scan counts it, the
    // movement sends it to planet 7, the restocking fills it up; both phases in
    // order under their progress lines.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    for (int j = 1; j <= 500; ++j) {
        PlanetXyRecord p{};
        p.X = j == 7 ? 1150 : 3000 + j;
        p.Y = 1000;
        g.PutPlanetXy(j, p);
    }
    ShipRecord ship = MakeShip(5, 12, 1000, 1000, "abc", 4);
    ship.HullType = 37;
    ship.Cargo[Cargo::Neutronium] = 100;
    ship.Damage = 40;
    g.PutShip(5, ship);
    g.PutHull(37, Hull("Alien Cruiser", 600, 250, 4));
    AlienShipRecord entry{};
    entry.ShipId = 5;
    entry.TargetX = 1000;
    entry.TargetY = 1000;
    g.PutAlien(1, entry);

    const TurnResult r = g.RunFarspan({0.5f});
    EXPECT_EQ(
        Section(r.log, "Processing active alien ships", "Issuing Farspan status messages to builders"),
        (std::vector<std::string>{"Processing active alien ships", "    Ship # 5 on course to planet # 7",
                                  "Restocking active alien ships"}));
    const ShipRecord after = g.Ship(5);
    EXPECT_EQ(after.WaypointDx, 150);
    EXPECT_EQ(after.WaypointDy, 0);
    EXPECT_EQ(after.Speed, 9);
    EXPECT_EQ(after.Cargo[Cargo::Neutronium], 200);
    EXPECT_EQ(after.Ammunition, 15);
    EXPECT_EQ(after.Damage, 30);
    EXPECT_EQ(g.Alien(1).TargetX, 1150);
}
