// The check of ALIENSHP.HST against SHIP.HST in whole runs: the lines it logs
// under its progress line and the entries it frees.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameDir.h"

namespace {

// The lines between the check's progress line and the next phase's.
std::vector<std::string> CheckLines(const std::vector<std::string>& log) {
    const auto from = std::find(log.begin(), log.end(), "Comparing Alien Ship database to SHIP.HST");
    const auto to = std::find(from, log.end(), "Examining ship friendly codes");
    if (from == log.end()) return {};
    return std::vector<std::string>(from + 1, to);
}

}  // namespace

TEST(Verification, KeepsAlienShipsAndFreesEmptiedAndCapturedOnes) {
    // MaxAlienShips 2; entries: 1 an alien ship, 2 an emptied record, 3 a
    // negative id, 4 a ship now of race 3, 5 an id far beyond the file, 20 (past
    // MaxAlienShips) a record beyond the file's end. Expected: the lines in
    // entry order, entries 2, 4, 5 and 20 freed with their targets kept, and
    // the rest of the file as it was.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.MaxAlienShips = 2;
    g.WriteConfig(config);
    g.PutShip(5, MakeShip(5, 12, 1000, 1000));
    g.PutShip(6, MakeShip(6, 0, 0, 0));
    g.PutShip(7, MakeShip(7, 3, 40, 40));
    const AlienShipRecord entries[] = {MakeAlienEntry(5, 1, 1), MakeAlienEntry(6, 2, 2),
                                       MakeAlienEntry(-3, 3, 3), MakeAlienEntry(7, 4, 4),
                                       MakeAlienEntry(32000, 5, 5)};
    for (int k = 1; k <= 5; ++k) g.PutAlien(k, entries[k - 1]);
    g.PutAlien(20, MakeAlienEntry(450, 20, 20));

    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(CheckLines(r.log), (std::vector<std::string>{
                                     "    Ship record # 5 is an Alien Ship",
                                     "    Expected to find Alien Ship in record # 6",
                                     "    It appears the ship was destroyed in combat.",
                                     "    Removing entry in Alien Ship database",
                                     "    Expected to find Alien Ship in record # 7",
                                     "    The ship is now owned by race % 3",
                                     "    assuming the ship was either destroyed or",
                                     "    captured.  Removing entry in Alien Ship database",
                                     "    Expected to find Alien Ship in record # 32000",
                                     "    It appears the ship was destroyed in combat.",
                                     "    Removing entry in Alien Ship database",
                                     "    Expected to find Alien Ship in record # 450",
                                     "    It appears the ship was destroyed in combat.",
                                     "    Removing entry in Alien Ship database",
                                     "    Alien Ship database has been verified",
                                 }));

    const AlienShipRecord after[] = {MakeAlienEntry(5, 1, 1), MakeAlienEntry(0, 2, 2),
                                     MakeAlienEntry(-3, 3, 3), MakeAlienEntry(0, 4, 4),
                                     MakeAlienEntry(0, 5, 5)};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(g.Alien(k).ShipId, after[k - 1].ShipId) << "entry " << k;
        EXPECT_EQ(g.Alien(k).TargetX, after[k - 1].TargetX) << "entry " << k;
        EXPECT_EQ(g.Alien(k).TargetY, after[k - 1].TargetY) << "entry " << k;
    }
    EXPECT_EQ(g.Alien(20).ShipId, 0);
    EXPECT_EQ(g.Alien(20).TargetX, 20);
    EXPECT_EQ(g.Alien(20).TargetY, 20);
    for (int k = 6; k <= 19; ++k) EXPECT_EQ(g.Alien(k).ShipId, 0) << "entry " << k;
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")).size(), 120u);
}
