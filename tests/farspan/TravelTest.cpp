// The travel phase: the jump with its records and the destination's use
// count, the loss roll and the emptied record, the three bars with their
// notices, a missing destination and a ship away from any farspan, and the
// hand-over of the last empty record passed to the alien arrival.
#include <gtest/gtest.h>

#include <algorithm>

#include "FarspanGame.h"

namespace {

// Slot 1: the ancient farspan (Id 1); slot 2: Id 7 of race 2 at 1000,1000;
// slot 3: Id 12 of race 5 at 1500,500, used 3 times; slot 4: free, Id 20.
void PutFarspans(GameDir& g, const FarspanConfig& config, int timesUsed12 = 3) {
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.Farspan(2, MakeFarspan(7, 2, 1000, 1000, 0, 2), MakeFarspanUfo(1000, 1000, 50));
    game.Farspan(3, MakeFarspan(12, 5, 1500, 500, 0, 3, timesUsed12), MakeFarspanUfo(1500, 500, 50));
    game.FreeSlot(4, 20);
    HullRecord freighter{};
    freighter.Name = "Small Freighter";
    game.Hull(15, freighter);
    HullRecord gravitonic{};
    gravitonic.Name = "Gravitonic Cruiser";
    game.Hull(44, gravitonic);
}

// Ship 6 of race 4 on farspan 7, hull 15, under way with a waypoint.
ShipRecord Traveller(const std::string& code, int owner = 4) {
    ShipRecord s = ShipAt(6, owner, 1000, 1000, code);
    s.HullType = 15;
    s.Speed = 5;
    s.WaypointDx = 20;
    s.WaypointDy = -30;
    s.Cargo[Cargo::Supplies] = 44;
    s.MissionTarget = 99;
    return s;
}

ShipXyRecord Position(int x, int y, int owner, int mass) {
    ShipXyRecord p{};
    p.X = x;
    p.Y = y;
    p.Owner = owner;
    p.Mass = mass;
    return p;
}

template <typename R>
bool SameBytes(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Mail Refused(int reasonLine, const std::string& target) {
    const char* reasons[] = {"", "    It is out of fuel.", "    It is cloaked.",
                             "    It has gravitonic engines."};
    return Note(4,
                {"Ship # 6 has tried", "to use Farspan #" + target + " but is", "unable to because:", "",
                 reasons[reasonLine]},
                true);
}

const std::string kAttempt = "    Ship #6 attempting to travel via Farspan";
const std::string kArrived = "    Farspan travel successful";
const std::string kNoAliens = "Alien Ships are >NOT< allowed";

}  // namespace

TEST(Travel, AJumpMovesTheShipAndCountsAUse) {
    // Destinations of another race, of the ship's own, the departure farspan
    // itself, one at the use limit and the ancient farspan: the ship stops on
    // the destination, the use is counted (never above 32000), and only a
    // player race other than the ship's hears of it.
    struct In {
        std::string code;
        int owner, timesUsed12;
    };
    struct Out {
        int x, y, slot, timesUsed;
        int notified;  // 0: no notice
    };
    const TestCase<In, Out> cases[] = {
        {{"F12", 4, 3}, {1500, 500, 3, 4, 5}},         {{"F12", 5, 3}, {1500, 500, 3, 4, 0}},
        {{"F07", 4, 3}, {1000, 1000, 2, 1, 2}},  // onto the departure farspan
        {{"F12", 4, 31999}, {1500, 500, 3, 32000, 5}}, {{"F12", 4, 32000}, {1500, 500, 3, 32000, 5}},
        {{"F01", 4, 3}, {2000, 2000, 1, 1, 0}},  // race 12 receives nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.code + " race " + std::to_string(c.input.owner));
        GameDir g;
        PutFarspans(g, TestConfig(), c.input.timesUsed12);
        const ShipRecord before = Traveller(c.input.code, c.input.owner);
        g.PutShip(6, before);
        g.PutShipXy(6, Position(1000, 1000, c.input.owner, 321));
        const TurnResult r = g.RunFarspan({CheckValue(573)});
        EXPECT_EQ(Section(r, kTravel),
                  (std::vector<std::string>{kAttempt, "    Check value = 57.3", kArrived, kNoAliens}));
        ShipRecord expected = before;
        expected.Speed = 0;
        expected.WaypointDx = 0;
        expected.WaypointDy = 0;
        expected.X = c.expected.x;
        expected.Y = c.expected.y;
        EXPECT_TRUE(SameBytes(g.Ship(6), expected));
        EXPECT_TRUE(SameBytes(g.ShipXy(6), Position(c.expected.x, c.expected.y, c.input.owner, 321)));
        EXPECT_EQ(g.Farspan(c.expected.slot).TimesUsed, c.expected.timesUsed);
        auto mails = Mails(g);
        if (c.expected.notified != 0) {
            ASSERT_FALSE(mails.empty());
            EXPECT_EQ(mails[0], Note(c.expected.notified,
                                     {"Ship ID# 6 has used", "our Farspan.  Scanners report the",
                                      "ship class type to be", "Small Freighter owned by race 4"},
                                     true));
            mails.erase(mails.begin());
        }
        EXPECT_EQ(mails.size(), 2u);  // the status reports of farspans 7 and 12
    }
}

TEST(Travel, TheCheckValueDecidesTheLoss) {
    // Check values in tenths against ChanceLost: at or below it the ship is
    // lost (log, overdue notice, emptied records, no use counted, no alien
    // roll); above it the jump succeeds.
    struct In {
        float chanceLost;
        int tenths;
    };
    struct Out {
        std::string checkText;
        bool lost;
    };
    const TestCase<In, Out> cases[] = {
        {{1.0f, 1}, {" .1", true}},  {{1.0f, 10}, {" 1", true}},  {{1.0f, 11}, {" 1.1", false}},
        {{0.5f, 5}, {" .5", true}},  {{0.5f, 6}, {" .6", false}}, {{0.1f, 1}, {" .1", true}},
        {{0.1f, 2}, {" .2", false}}, {{0.3f, 3}, {" .3", true}},  {{1.0f, 1000}, {" 100", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ChanceLost " + std::to_string(c.input.chanceLost) + ", check " + c.expected.checkText);
        GameDir g;
        FarspanConfig config = TestConfig();
        config.ChanceLost = c.input.chanceLost;
        PutFarspans(g, config);
        // Every byte set, so the emptied record shows what it keeps.
        ShipRecord ship{};
        auto* bytes = reinterpret_cast<uint8_t*>(&ship);
        for (size_t i = 0; i < sizeof ship; ++i) bytes[i] = static_cast<uint8_t>(i % 200 + 1);
        ship.Id = 6;
        ship.Owner = 4;
        ship.FriendlyCode = "F12";
        ship.X = 1000;
        ship.Y = 1000;
        ship.HullType = 15;
        ship.Mission = 0;
        g.PutShip(6, ship);
        g.PutShipXy(6, Position(1000, 1000, 4, 321));
        const TurnResult r = g.RunFarspan({CheckValue(c.input.tenths)});
        const std::string check = "    Check value =" + c.expected.checkText;
        if (!c.expected.lost) {
            EXPECT_EQ(Section(r, kTravel), (std::vector<std::string>{kAttempt, check, kArrived, kNoAliens}));
            EXPECT_EQ(g.Ship(6).X, 1500);
            EXPECT_EQ(g.Farspan(3).TimesUsed, 4);
            continue;
        }
        EXPECT_EQ(Section(r, kTravel),
                  (std::vector<std::string>{kAttempt, check, "    Ship lost in hyperspace"}));
        ShipRecord expected{};
        expected.Id = 6;
        expected.FriendlyCode = "F12";
        std::memcpy(expected.Reserved37, ship.Reserved37, sizeof ship.Reserved37);
        std::memcpy(expected.Reserved75, ship.Reserved75, sizeof ship.Reserved75);
        expected.MissionTarget = ship.MissionTarget;
        expected.Name = "";
        EXPECT_TRUE(SameBytes(g.Ship(6), expected));
        EXPECT_TRUE(SameBytes(g.ShipXy(6), ShipXyRecord{}));
        EXPECT_EQ(g.Farspan(3).TimesUsed, 3);
        const auto mails = Mails(g);
        ASSERT_FALSE(mails.empty());
        EXPECT_EQ(
            mails[0],
            Note(4, {"Ship ID# 6 is overdue.", "Last contact indicated it was", "attempting Farspan travel."},
                 false));
    }
}

TEST(Travel, ForbiddenShipsAreToldWhyAndStay) {
    // Cloak (a cloaking hull on mission 10, or race 3 on mission 9), gravitonic
    // hulls and an empty tank, each barred on its own, all three together;
    // with the host's permission or on another race's mission 9 the ship goes.
    struct In {
        std::string what;
        int owner, hull, mission, fuel;
        bool cloakedCanUse, gravitonicCanUse;
    };
    struct Out {
        std::vector<std::string> log;
        std::vector<int> reasons;
    };
    const std::string cloaked = "    ==> Cloaked ship prevented from Farspan travel";
    const std::string gravitonic = "    ==> Gravitonic ship prevented from Farspan travel";
    const std::string noFuel = "Ship without fuel prevented from using Farspan";
    const std::vector<std::string> jumps = {kAttempt, "    Check value = 50.1", kArrived, kNoAliens};
    const TestCase<In, Out> cases[] = {
        {{"all three", 4, 44, 10, 0, false, false}, {{cloaked, gravitonic, noFuel}, {2, 3, 1}}},
        {{"cloaked", 4, 21, 10, 50, false, true}, {{cloaked}, {2}}},
        {{"race 3 on mission 9", 3, 38, 9, 50, false, true}, {{cloaked}, {2}}},
        {{"race 4 on mission 9", 4, 38, 9, 50, false, true}, {jumps, {}}},
        {{"cloak allowed", 4, 21, 10, 50, true, true}, {jumps, {}}},
        {{"no cloaking hull", 4, 20, 10, 50, false, true}, {jumps, {}}},
        {{"gravitonic", 4, 46, 0, 50, true, false}, {{gravitonic}, {3}}},
        {{"gravitonic allowed", 4, 45, 0, 50, true, true}, {jumps, {}}},
        {{"empty tank", 4, 15, 0, 0, true, true}, {{noFuel}, {1}}},
        {{"negative fuel", 4, 15, 0, -4, true, true}, {{noFuel}, {1}}},
        {{"hull beyond HULLSPEC.DAT", 4, 30000, 0, 1, true, true}, {jumps, {}}},
        {{"negative hull", 4, -2, 0, 1, true, true}, {jumps, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        FarspanConfig config = TestConfig();
        config.CloakedCanUse = c.input.cloakedCanUse ? 1 : 0;
        config.GravitonicCanUse = c.input.gravitonicCanUse ? 1 : 0;
        PutFarspans(g, config);
        ShipRecord ship = Traveller("F12", c.input.owner);
        ship.HullType = c.input.hull;
        ship.Mission = c.input.mission;
        ship.Cargo[Cargo::Neutronium] = c.input.fuel;
        g.PutShip(6, ship);
        const TurnResult r = g.RunFarspan({CheckValue(501)});
        EXPECT_EQ(Section(r, kTravel), c.expected.log);
        auto mails = Mails(g);
        if (c.expected.reasons.empty()) {
            EXPECT_EQ(g.Ship(6).X, 1500);
            continue;
        }
        EXPECT_TRUE(SameBytes(g.Ship(6), ship));
        ASSERT_EQ(mails.size(), c.expected.reasons.size() + 2);
        for (size_t i = 0; i < c.expected.reasons.size(); ++i) {
            Mail expected = Refused(c.expected.reasons[i], " 12");
            expected.first = c.input.owner;
            EXPECT_EQ(mails[i], expected);
        }
    }
}

TEST(Travel, AMissingDestinationAndAShipAwayFromAnyFarspan) {
    // A destination that does not exist (never given, freed, out of range)
    // is reported with the beacon notice wherever the ship is; an existing
    // destination with the ship off any farspan is only logged. No roll.
    struct In {
        std::string code;
        int mission, missionTarget, x;
    };
    struct Out {
        std::string line;
        std::string beacon;  // empty: no notice
    };
    const std::string missing = "    ==> Destination Farspan does not exist";
    const TestCase<In, Out> cases[] = {
        {{"F33", 0, 0, 1000}, {missing, " 33"}},
        {{"F33", 0, 0, 10}, {missing, " 33"}},
        {{"F00", 0, 0, 1000}, {missing, " 0"}},
        {{"F20", 0, 0, 1000}, {missing, " 20"}},  // a free slot keeps its Id but is no farspan
        {{"abc", 102, -5, 1000}, {missing, "-5"}},
        {{"abc", 102, 3000, 1000}, {missing, " 3000"}},
        {{"abc", 103, 12, 1000}, {missing, " 0"}},
        {{"F12", 0, 0, 10}, {"    ==> Not at Farspan", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.code + " mission " + std::to_string(c.input.mission));
        GameDir g;
        PutFarspans(g, TestConfig());
        ShipRecord ship = Traveller(c.input.code);
        ship.Mission = c.input.mission;
        ship.MissionTarget = c.input.missionTarget;
        ship.X = c.input.x;
        g.PutShip(6, ship);
        const TurnResult r = g.RunFarspan({CheckValue(501)});
        EXPECT_EQ(Section(r, kTravel), (std::vector<std::string>{kAttempt, c.expected.line}));
        EXPECT_TRUE(SameBytes(g.Ship(6), ship));
        std::vector<Mail> expected;
        if (!c.expected.beacon.empty())
            expected.push_back(
                Note(4,
                     {"The navigation beacon for Farspan #" + c.expected.beacon,
                      "is no longer broadcasting.  Perhaps it", "has been damaged or destroyed."},
                     false));
        auto mails = Mails(g);
        ASSERT_EQ(mails.size(), expected.size() + 2);
        mails.resize(expected.size());
        EXPECT_EQ(mails, expected);
    }
}

TEST(Travel, TheArrivalTakesTheLastEmptyRecordPassed) {
    // Records 2 (owner 0) and 3 (owner -1, with a travel code of its own) are
    // empty, 1, 4 and 5 hold ships; ship 6 jumps and an alien ship comes through. Expected: record 3
    // passed silently and taken by the alien ship, record 2 left empty.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.ChanceOfAlien = 10;
    PutFarspans(g, config);
    HullRecord raider{};
    raider.Name = "Raider";
    g.PutHull(2, raider);
    g.PutShip(1, ShipAt(1, 9, 0, 0, "abc"));
    g.PutShip(2, MakeShip(2, 0, 0, 0, "abc"));
    g.PutShip(3, MakeShip(3, -1, 0, 0, "F12"));
    g.PutShip(4, ShipAt(4, 9, 0, 0, "abc"));
    g.PutShip(5, ShipAt(5, 9, 0, 0, "abc"));
    g.PutShip(6, Traveller("F12"));
    const TurnResult r = g.RunFarspan({CheckValue(501), 0.005f, 0.005f});
    EXPECT_EQ(
        Section(r, kTravel),
        (std::vector<std::string>{kAttempt, "    Check value = 50.1", kArrived, "Alien Ships are allowed",
                                  "    Chance for Alien roll was 1", "    Alien Hull selected: 2"}));
    EXPECT_EQ(g.Ship(3).Owner, 12);
    EXPECT_EQ(g.Ship(3).Id, 3);
    EXPECT_EQ(g.Ship(2).Owner, 0);
    // No search after the jumper: the file still ends with ship 6.
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("SHIP.HST")).size(), 2u + 6u * sizeof(ShipRecord));
}

TEST(Travel, ARecordTheArrivalLeftEmptyWaitsForTheNextArrival) {
    // Record 3 is empty, record 8 too; ships 6 and 7 jump to Id 12, whose use
    // count (20, then 21) picks the hull group without a hull for rolls 26 to
    // 30. Ship 6's alien arrives with roll 27 and brings no ship; ship 7's
    // brings hull 37. Expected: the alien ship in record 3, which the first
    // arrival left empty, and record 8 still empty.
    GameDir g;
    FarspanConfig config = GameDir::DefaultConfig();
    config.ChanceOfAlien = 10;
    PutFarspans(g, config, 19);
    HullRecord raider{};
    raider.Name = "Raider";
    g.PutHull(37, raider);
    g.PutShip(1, ShipAt(1, 9, 0, 0, "abc"));
    g.PutShip(2, ShipAt(2, 9, 0, 0, "abc"));
    g.PutShip(3, MakeShip(3, 0, 0, 0, "abc"));
    g.PutShip(4, ShipAt(4, 9, 0, 0, "abc"));
    g.PutShip(5, ShipAt(5, 9, 0, 0, "abc"));
    g.PutShip(6, Traveller("F12"));
    ShipRecord second = Traveller("F12");
    second.Id = 7;
    g.PutShip(7, second);
    g.PutShip(8, MakeShip(8, 0, 0, 0, "abc"));
    const TurnResult r = g.RunFarspan({CheckValue(501), 0.005f, 0.265f, CheckValue(501), 0.005f, 0.005f});
    const std::vector<std::string> travel = Section(r, kTravel);
    EXPECT_EQ(std::count(travel.begin(), travel.end(), "    Alien Hull selected: 0"), 1);
    EXPECT_EQ(std::count(travel.begin(), travel.end(), "    Alien Hull selected: 37"), 1);
    EXPECT_EQ(g.Ship(3).Owner, 12);
    EXPECT_EQ(g.Ship(3).HullType, 37);
    EXPECT_EQ(g.Ship(8).Owner, 0);
    EXPECT_EQ(g.Farspan(3).TimesUsed, 21);
}
