// The status reports: one message per farspan of a player race, in slot
// order, on every run; none for free slots, the ancient farspan or an owner
// outside the player races.
#include <gtest/gtest.h>

#include "FarspanGame.h"

TEST(StatusReports, EveryPlayerFarspanIsReportedInSlotOrder) {
    // Race 4 owns slots 2, 5 and 7, race 3 slot 6; slot 1 is the ancient
    // farspan, slot 3 free, slot 4 has a damaged file's owner 13. No ship asks
    // for anything.
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 7;
    config.DamageToDestroy = 300;
    SetUpGame(g, config);
    g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1));
    g.PutFarspan(2, MakeFarspan(17, 4, 1234, 2345, 0, 2, 2));
    g.PutFarspan(3, MakeFarspan(30, 0, -1, -1));
    g.PutFarspan(4, MakeFarspan(31, 13, 10, 10, 0, 3));
    g.PutFarspan(5, MakeFarspan(8, 4, 0, 5, 150, 4, 32000));
    g.PutFarspan(6, MakeFarspan(9, 3, 77, 88, 100, 5, 1));
    g.PutFarspan(7, MakeFarspan(99, 4, -5, -7, 299, 6, 0));
    for (int n = 1; n <= 6; ++n) g.PutUfo(n, MakeFarspanUfo(0, 0, 50));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kStatus), std::vector<std::string>{});
    EXPECT_EQ(
        Mails(g),
        (std::vector<Mail>{
            Note(4,
                 {"Farspan # 17", "is located at  X:1234 / Y:2345", "Damage: 0 %", "Number of times used: 2"},
                 false),
            Note(4,
                 {"Farspan # 8", "is located at  X:0 / Y:5", "Damage: 50 %", "Number of times used: 32000"},
                 false),
            Note(3,
                 {"Farspan # 9", "is located at  X:77 / Y:88", "Damage: 33.33333 %",
                  "Number of times used: 1"},
                 false),
            Note(4,
                 {"Farspan # 99", "is located at  X:-5 / Y:-7", "Damage: 99.66666 %",
                  "Number of times used: 0"},
                 false),
        }));
}

TEST(StatusReports, NoPlayerFarspanSendsNothing) {
    // Only the ancient farspan: the phase runs, and no message file appears.
    GameDir g;
    SetUpGame(g, TestConfig());
    GameBuilder(g).Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    const TurnResult r = g.RunFarspan();
    EXPECT_TRUE(PhaseRan(r, kStatus));
    EXPECT_FALSE(GameDir::Exists(g.InGame("MESSPNT.TMP")));
    EXPECT_FALSE(GameDir::Exists(g.InGame("MESS.TMP")));
}
