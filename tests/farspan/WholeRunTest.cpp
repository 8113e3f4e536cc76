// A game of many ships in one run: an attack destroys farspan Id 5, a repair
// mends another, travel finds Id 5 gone and another ship jumps, construction
// rebuilds in the freed slot with its Id and its released UFO record, and the
// status reports describe the game as the run leaves it.
#include <gtest/gtest.h>

#include "FarspanGame.h"

namespace {

// Compares every byte of the two records, so a byte changed outside the fields a test names still
// fails the comparison.
template <typename R>
bool SameBytes(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The ships are chosen so that each phase's result depends on an earlier one: the attack frees
// slot 2 before travel looks for Id 5 and before construction needs a free slot at the same place.
// Reordering the phases would change the log, the messages and the final records.
TEST(FarspanWholeRun, ThePhasesSeeEachOthersChanges) {
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 5;
    // Damage is reported as a share of this limit: the repaired farspan's 30 points come out as 30
    // / 250 = 12 %.
    config.DamageToDestroy = 250;
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.Farspan(2, MakeFarspan(5, 2, 1000, 1000, 20, 2, 6), MakeFarspanUfo(1000, 1000, 50));
    game.Farspan(3, MakeFarspan(9, 3, 1500, 1500, 0, 3), MakeFarspanUfo(1500, 1500, 50));
    game.Farspan(4, MakeFarspan(14, 4, 500, 1500, 50, 4), MakeFarspanUfo(500, 1500, 50));
    // Free from the start but behind slot 2, so the build must pass it over for the lower slot
    // that the attack empties.
    game.FreeSlot(5, 21);
    // 100 units from the building site; its number has to turn up in the text of the rebuilt
    // farspan's UFO record.
    PlanetXyRecord near{};
    near.X = 1100;
    near.Y = 1000;
    g.PutPlanetXy(77, near);
    HullRecord freighter{};
    freighter.Name = "Small Freighter";
    g.PutHull(15, freighter);

    // Bystanders far from every farspan, with a code that asks for nothing; owners cycle through
    // races 1 to 11 (ship 10 gets 11, ship 11 gets 1). The ships put below overwrite some of these
    // records, so they must come after this loop.
    for (int s = 1; s <= 30; ++s) g.PutShip(s, ShipAt(s, 1 + s % 11, 3000, 100, "xyz"));
    ShipRecord destroyer = ShipAt(3, 6, 1000, 1000, "AFS");
    destroyer.BeamType = 7;
    destroyer.BeamCount = 6;
    g.PutShip(3, destroyer);
    // Attacks by mission 104 instead of by friendly code. Its record follows ship 3's, so the
    // farspan is already gone when its turn comes.
    ShipRecord late = ShipAt(4, 7, 1000, 1000, "abc", 104);
    late.BeamType = 3;
    late.BeamCount = 1;
    g.PutShip(4, late);
    ShipRecord repairer = ShipAt(8, 4, 500, 1500, "RFS");
    repairer.Cargo[Cargo::Supplies] = 100;
    g.PutShip(8, repairer);
    // Stands on farspan Id 9, so its missing destination is the only thing that stops it. Id 5
    // exists again by the end of the run, but only after travel is over.
    g.PutShip(10, ShipAt(10, 3, 1500, 1500, "F05"));
    ShipRecord jumper = ShipAt(11, 2, 1500, 1500, "F14");
    jumper.HullType = 15;
    g.PutShip(11, jumper);
    // Carries exactly the cost of one farspan, so a successful build leaves nothing of it in the
    // hold.
    ShipRecord builder = CarryingBuildCost(ShipAt(12, 5, 1000, 1000, "BFS"));
    g.PutShip(12, builder);
    // An empty record with an attack code: the scan counts it, which makes three attackers, but
    // the attack phase passes it over without a log line.
    g.PutShip(14, MakeShip(14, 0, 1000, 1000, "AFS"));
    // Asks to build by mission 101 but has no materials aboard, so it is counted as a builder and
    // then turned down.
    g.PutShip(16, ShipAt(16, 8, 300, 300, "abc", 101));

    // One roll is enough: ship 10 is refused before any check, and with aliens not allowed ship 11
    // needs only its own check value.
    const TurnResult r = g.RunFarspan({CheckValue(573)});
    const auto scan = std::find(r.log.begin(), r.log.end(), kScan);
    ASSERT_NE(scan, r.log.end());
    // The destruction line gives the slot number, 2, while the repair line and the messages give
    // Ids.
    EXPECT_EQ(std::vector<std::string>(scan, r.log.end()),
              (std::vector<std::string>{
                  "Examining ship friendly codes",
                  "    Ships building Farspans....... 2",
                  "    Ships repairing Farspans...... 1",
                  "    Ships attacking Farspans...... 3",
                  "    Ships traveling via Farspan... 2",
                  "    Alien ships in play............. 0",
                  "Processing ships attacking Farspans",
                  "    Processing ship 'Ship 3'",
                  "    Farspan # 2 has been attacked and destroyed",
                  "    Processing ship 'Ship 4'",
                  "    No Farspan to attack at ship location",
                  "Processing ships repairing Farspans",
                  "    Ship #8 attempting to repair Farspan",
                  "    Farspan ID# 14 has been repaird",
                  "Processing ships traveling via Farspans",
                  "    Ship #10 attempting to travel via Farspan",
                  "    ==> Destination Farspan does not exist",
                  "    Ship #11 attempting to travel via Farspan",
                  "    Check value = 57.3",
                  "    Farspan travel successful",
                  "Alien Ships are >NOT< allowed",
                  "Processing ships building Farspans",
                  "    Ship #12 attempting to build Farspan",
                  "    A Farspan has been built",
                  "    Ship #16 attempting to build Farspan",
                  "    ==> Insufficient building materials: Fuel",
                  "Issuing Farspan status messages to builders",
                  "Check for Config Requests",
                  "Farspan finished.",
                  " ",
              }));

    // Messages stand in the order the phases sent them. The loss of Id 5 goes to its old owner,
    // race 2, and its status report to the new one, race 5.
    EXPECT_EQ(
        Mails(g),
        (std::vector<Mail>{
            Note(2,
                 {"Farspan # 5 has been", "been attacked and destroyed.",
                  "It was a " + AdjectiveOf(6) + " ship."},
                 true),
            Note(6,
                 {"You have attacked Farspan # 5", "with Ship #3.  The", "Farspan has has been destroyed."},
                 true),
            Note(4, {"Farspan # 14has been", "repaired and current damage", "level is  12%."}, false),
            Note(3,
                 {"The navigation beacon for Farspan # 5", "is no longer broadcasting.  Perhaps it",
                  "has been damaged or destroyed."},
                 false),
            Note(4,
                 {"Ship ID# 11 has used", "our Farspan.  Scanners report the", "ship class type to be",
                  "Small Freighter owned by race 2"},
                 true),
            Note(5, {"Farspan # 5 has been", "constructed and is ready", "for use."}, false),
            Note(5,
                 {"Farspan # 5", "is located at  X:1000 / Y:1000", "Damage: 0 %", "Number of times used: 0"},
                 false),
            Note(3,
                 {"Farspan # 9", "is located at  X:1500 / Y:1500", "Damage: 0 %", "Number of times used: 0"},
                 false),
            Note(4,
                 {"Farspan # 14", "is located at  X:500 / Y:1500", "Damage: 12 %", "Number of times used: 1"},
                 false),
        }));

    // Slot 2 rebuilt with its Id 5 and the UFO record its destruction released.
    EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(5, 5, 1000, 1000, 0, 2, 0)));
    EXPECT_EQ(g.Ufo(2).Info1.Trimmed(), "Planet 77");
    EXPECT_EQ(g.Ufo(2).Info2.Trimmed(), "FS ID: 5 Owner: 5");
    // The 100 supplies took the damage from 50 to 30, and ship 11's arrival is the one use.
    EXPECT_TRUE(SameBytes(g.Farspan(4), MakeFarspan(14, 4, 500, 1500, 30, 4, 1)));
    EXPECT_TRUE(SameBytes(g.Farspan(5), MakeFarspan(21, 0, -1, -1)));
    EXPECT_EQ(g.Ship(8).Cargo[Cargo::Supplies], 0);
    EXPECT_EQ(g.Ship(11).X, 500);
    EXPECT_EQ(g.Ship(11).Y, 1500);
    EXPECT_EQ(g.Ship(10).X, 1500);
    EXPECT_EQ(g.Ship(12).Cargo[Cargo::Molybdenum], 0);
    // Still four records of 78 bytes: the build reused record 2 instead of appending a fifth.
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("UFO.HST")).size(), 4u * 78u);
}
