// The repair phase: 5 supplies per point of damage while both last, both
// records written, the rounded percentage in the report; the refusals; and a
// repair of damage done earlier in the same run.
#include <gtest/gtest.h>

#include "FarspanGame.h"

namespace {

// Farspan Id 7 of race 2 at 600,600 in slot 3 (UFO record 1).
void PutFarspan(GameDir& g, const FarspanConfig& config, int damage) {
    SetUpGame(g, config);
    GameBuilder game(g);
    for (int n = 1; n <= config.NumberOfFarspans; ++n) game.FreeSlot(n, n + 10);
    game.Farspan(3, MakeFarspan(7, 2, 600, 600, damage, 1, 2), MakeFarspanUfo(600, 600, 50));
}

ShipRecord Repairer(int id, int owner, int supplies) {
    ShipRecord s = ShipAt(id, owner, 600, 600, "RFS");
    s.Cargo[Cargo::Supplies] = supplies;
    return s;
}

struct Job {
    int supplies, damage, damageToDestroy;
};
struct Result {
    int supplies, damage;
    std::string percent;
};

}  // namespace

TEST(Repair, SuppliesBuyDamagePointsWhileBothLast) {
    // A ship of race 4 repairs race 2's farspan: supplies and damage left, and
    // the report's percentage rounded half to even.
    const TestCase<Job, Result> cases[] = {
        {{23, 10, 500}, {3, 6, " 1"}},  // 6 of 500 is 1.2
        {{60, 4, 500}, {40, 0, " 0"}},  // damage runs out first
        {{5, 1, 500}, {0, 0, " 0"}},
        {{30, 0, 500}, {30, 0, " 0"}},      // nothing to remove: still written and reported
        {{5, 101, 300}, {0, 100, " 33"}},   // 33.33
        {{5, 300, 300}, {0, 299, " 100"}},  // 99.67
        {{10, 4, 400}, {0, 2, " 0"}},       // 0.5 rounds to the even 0
        {{10, 8, 400}, {0, 6, " 2"}},       // 1.5 rounds to the even 2
        {{32767, 32767, 1500}, {2, 26214, " 1748"}},
        {{50, -20, 500}, {50, -20, "-4"}},  // a damaged file's negative damage is left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.input.supplies) + " supplies, damage " +
                     std::to_string(c.input.damage));
        GameDir g;
        FarspanConfig config = TestConfig();
        config.DamageToDestroy = c.input.damageToDestroy;
        PutFarspan(g, config, c.input.damage);
        ShipRecord ship = Repairer(9, 4, c.input.supplies);
        ship.Cargo[Cargo::Tritanium] = 77;
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kRepair), (std::vector<std::string>{"    Ship #9 attempting to repair Farspan",
                                                                 "    Farspan ID# 7 has been repaird"}));
        ShipRecord expectedShip = ship;
        expectedShip.Cargo[Cargo::Supplies] = c.expected.supplies;
        const ShipRecord after = g.Ship(9);
        EXPECT_EQ(std::memcmp(&after, &expectedShip, sizeof after), 0);
        EXPECT_EQ(g.Farspan(3).Damage, c.expected.damage);
        const auto mails = Mails(g);
        ASSERT_GE(mails.size(), 1u);
        EXPECT_EQ(mails[0], Note(4,
                                 {"Farspan # 7has been", "repaired and current damage",
                                  "level is " + c.expected.percent + "%."},
                                 false));
    }
}

TEST(Repair, RefusalsLeaveShipAndFarspanAlone) {
    // Too few supplies, no farspan on the spot, an emptied record: log lines
    // only, no record written, no repair report.
    struct In {
        std::string what;
        int owner, supplies, x;
    };
    const TestCase<In, std::vector<std::string>> cases[] = {
        {{"4 supplies", 4, 4, 600},
         {"    Ship #9 attempting to repair Farspan", "    ==> Insufficient repair materials"}},
        {{"negative supplies", 4, -100, 600},
         {"    Ship #9 attempting to repair Farspan", "    ==> Insufficient repair materials"}},
        {{"beside the farspan", 4, 100, 601},
         {"    Ship #9 attempting to repair Farspan", "    No Farspan at ship position"}},
        {{"emptied record", 0, 100, 600}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        PutFarspan(g, TestConfig(), 40);
        ShipRecord ship = Repairer(9, c.input.owner, c.input.supplies);
        ship.X = c.input.x;
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        EXPECT_TRUE(PhaseRan(r, kRepair));
        EXPECT_EQ(Section(r, kRepair), c.expected);
        EXPECT_EQ(g.Ship(9).Cargo[Cargo::Supplies], c.input.supplies);
        EXPECT_EQ(g.Farspan(3).Damage, 40);
        EXPECT_EQ(Mails(g).size(), 1u);  // the status report only
    }
}

TEST(Repair, RepairersShareTheWorkAndMendTodaysAttack) {
    // Ship 3 attacks (6 beams of type 3: 60 damage on top of 12), then ships
    // 5 and 8 repair with 200 supplies each: ship 5 removes 40 points, ship 8
    // the remaining 32 and keeps 40 supplies.
    GameDir g;
    PutFarspan(g, TestConfig(), 12);
    ShipRecord attacker = ShipAt(3, 6, 600, 600, "abc", 104);
    attacker.BeamType = 3;
    attacker.BeamCount = 6;
    g.PutShip(3, attacker);
    g.PutShip(5, Repairer(5, 2, 200));
    g.PutShip(8, Repairer(8, 3, 200));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kRepair), (std::vector<std::string>{
                                       "    Ship #5 attempting to repair Farspan",
                                       "    Farspan ID# 7 has been repaird",
                                       "    Ship #8 attempting to repair Farspan",
                                       "    Farspan ID# 7 has been repaird",
                                   }));
    EXPECT_EQ(g.Ship(5).Cargo[Cargo::Supplies], 0);
    EXPECT_EQ(g.Ship(8).Cargo[Cargo::Supplies], 40);
    EXPECT_EQ(g.Farspan(3).Damage, 0);
    const auto mails = Mails(g);
    ASSERT_EQ(mails.size(), 5u);  // two for the attack, two repair reports, one status report
    EXPECT_EQ(mails[2],
              Note(2, {"Farspan # 7has been", "repaired and current damage", "level is  6%."}, false));
    EXPECT_EQ(mails[3],
              Note(3, {"Farspan # 7has been", "repaired and current damage", "level is  0%."}, false));
}
