// The friendly-code scan, seen from outside: the five summary lines, which
// action phases run, and the destination a travel request names (read back
// from the beacon notice, since the game has no farspan to reach).
#include <gtest/gtest.h>

#include "FarspanGame.h"
#include "core/NumberText.h"

namespace {

struct Order {
    std::string code;
    int mission;
    int missionTarget;
    int owner;
};
struct Counts {
    int build, repair, attack, travel, aliens;
    int travelTarget;  // -1: no travel request reaches the travel phase
};

std::vector<std::string> Summary(const Counts& c) {
    return {"    Ships building Farspans......." + NumberText(c.build),
            "    Ships repairing Farspans......" + NumberText(c.repair),
            "    Ships attacking Farspans......" + NumberText(c.attack),
            "    Ships traveling via Farspan..." + NumberText(c.travel),
            "    Alien ships in play............." + NumberText(c.aliens)};
}

}  // namespace

TEST(FriendlyCodes, CodesAndMissionsMarkTheirRequests) {
    // One ship per game with a code and a mission; the summary counts it, the
    // phases with a count run, and a travel request names its destination.
    const TestCase<Order, Counts> cases[] = {
        {{"BFS", 0, 0, 1}, {1, 0, 0, 0, 0, -1}},
        {{"RFS", 0, 0, 1}, {0, 1, 0, 0, 0, -1}},
        {{"AFS", 0, 0, 1}, {0, 0, 1, 0, 0, -1}},
        {{"bfs", 0, 0, 1}, {0, 0, 0, 0, 0, -1}},  // case matters
        {{"Bfs", 0, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"f07", 0, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"F7a", 0, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"Fa7", 0, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"F00", 0, 0, 1}, {0, 0, 0, 1, 0, 0}},
        {{"F07", 0, 0, 1}, {0, 0, 0, 1, 0, 7}},
        {{"F99", 0, 0, 1}, {0, 0, 0, 1, 0, 99}},
        {{"BFS", 104, 0, 1}, {1, 0, 0, 0, 0, -1}},  // missions only without an action code
        {{"AFS", 102, 7, 1}, {0, 0, 1, 0, 0, -1}},
        {{"F07", 104, 0, 1}, {0, 0, 1, 1, 0, 7}},
        {{"F07", 102, 23, 1}, {0, 0, 0, 2, 0, 23}},  // the mission's target wins, counted twice
        {{"F07", 103, 23, 1}, {0, 0, 0, 2, 0, 7}},
        {{"abc", 101, 0, 1}, {1, 0, 0, 0, 0, -1}},
        {{"abc", 102, 42, 1}, {0, 0, 0, 1, 0, 42}},
        {{"abc", 103, 42, 1}, {0, 0, 0, 1, 0, 0}},  // mission 103 names no destination
        {{"abc", 104, 0, 1}, {0, 0, 1, 0, 0, -1}},
        {{"abc", 105, 0, 1}, {0, 1, 0, 0, 0, -1}},
        {{"abc", 100, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"abc", 106, 0, 1}, {0, 0, 0, 0, 0, -1}},
        {{"BFS", 0, 0, 0}, {1, 0, 0, 0, 0, -1}},  // an empty record is counted all the same
        {{"abc", 0, 0, 12}, {0, 0, 0, 0, 1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + c.input.code + " mission " + std::to_string(c.input.mission) + " owner " +
                     std::to_string(c.input.owner));
        GameDir g;
        SetUpGame(g, TestConfig());
        ShipRecord ship = ShipAt(9, c.input.owner, 100, 100, c.input.code, c.input.mission);
        ship.MissionTarget = c.input.missionTarget;
        g.PutShip(9, ship);
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kScan), Summary(c.expected));
        EXPECT_EQ(PhaseRan(r, kBuild), c.expected.build > 0);
        EXPECT_EQ(PhaseRan(r, kRepair), c.expected.repair > 0);
        EXPECT_EQ(PhaseRan(r, kAttack), c.expected.attack > 0);
        EXPECT_EQ(PhaseRan(r, kTravel), c.expected.travel > 0);
        EXPECT_EQ(PhaseRan(r, "Processing active alien ships"), c.expected.aliens > 0);
        EXPECT_EQ(PhaseRan(r, "Restocking active alien ships"), c.expected.aliens > 0);
        if (c.expected.travelTarget >= 0 && c.input.owner > 0) {
            const auto mails = Mails(g);
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_EQ(mails[0],
                      Note(c.input.owner,
                           {"The navigation beacon for Farspan #" + NumberText(c.expected.travelTarget),
                            "is no longer broadcasting.  Perhaps it", "has been damaged or destroyed."},
                           false));
        }
    }
}

TEST(FriendlyCodes, CountsAddUpOverAllShips) {
    // Ships all over the file, alien ships among them: every record from 1 to
    // 500 is looked at, and each request is counted once per ship.
    GameDir g;
    SetUpGame(g, TestConfig());
    g.PutShip(1, ShipAt(1, 2, 10, 10, "BFS"));
    g.PutShip(2, ShipAt(2, 12, 10, 10, "xyz"));
    g.PutShip(250, ShipAt(250, 3, 10, 10, "abc", 101));
    g.PutShip(251, ShipAt(251, 12, 10, 10, "AFS"));
    g.PutShip(499, ShipAt(499, 4, 10, 10, "F12", 105));
    g.PutShip(500, ShipAt(500, 12, 10, 10, "RFS"));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kScan), Summary({2, 2, 1, 1, 3, 0}));
}
