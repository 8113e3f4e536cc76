// The attack phase: damage by beam type and count, destruction above
// DamageToDestroy with its UFO record released, the refusals, which farspan a
// ship on a shared spot hits, and the two messages of every attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FarspanGame.h"

namespace {

constexpr int kX = 1000;
constexpr int kY = 1000;

// Slot 1: the ancient farspan (Id 1) at 2000,2000 in UFO record 1; UFO record
// 2 belongs to another program; slot 2: farspan Id 17 of race 2 at kX,kY in
// UFO record 3.
void PutFarspans(GameDir& g, const FarspanConfig& config, int damage) {
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.Farspan(2, MakeFarspan(17, 2, kX, kY, damage, 3, 4), MakeFarspanUfo(kX, kY, 50));
    for (int n = 3; n <= config.NumberOfFarspans; ++n) game.FreeSlot(n, n + 20);
    UfoObjectRecord other{};
    other.Color = 5;
    other.Name = "Wormhole";
    other.ParentId = 7;
    game.Ufo(2, other);
}

ShipRecord Attacker(int id, int owner, int beamType, int beamCount) {
    ShipRecord s = ShipAt(id, owner, kX, kY, "AFS");
    s.BeamType = beamType;
    s.BeamCount = beamCount;
    return s;
}

UfoObjectRecord ReleasedUfo() {
    UfoObjectRecord u{};
    u.Name = "";
    u.Info1 = "";
    u.Info2 = "";
    u.X = -1;
    u.Y = -1;
    return u;
}

bool SameBytes(const UfoObjectRecord& a, const UfoObjectRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBytes(const FarspanRecord& a, const FarspanRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Strike {
    int beamType, beamCount, startDamage, damageToDestroy;
};

}  // namespace

TEST(Attack, DamageAboveTheLimitDestroysTheFarspan) {
    // Race 4 fires at farspan Id 17 of race 2. Above DamageToDestroy the slot
    // is freed (Id kept), its UFO record released and no status report
    // follows; at the limit the farspan stands and reports its damage.
    const TestCase<Strike, bool> cases[] = {
        {{7, 6, 10, 250}, false},      // 250 is not above 250
        {{7, 6, 11, 250}, true},       // 251 is
        {{10, 32767, 0, 1500}, true},  // 1474515 in 32 bits, never wrapped
        {{3, 1, 32767, 1500}, true},   // stored damage at the top of 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start damage " + std::to_string(c.input.startDamage));
        GameDir g;
        FarspanConfig config = TestConfig();
        config.DamageToDestroy = c.input.damageToDestroy;
        PutFarspans(g, config, c.input.startDamage);
        g.PutShip(4, Attacker(4, 4, c.input.beamType, c.input.beamCount));
        const UfoObjectRecord ufoBefore = g.Ufo(3);
        const TurnResult r = g.RunFarspan();
        const bool destroyed = c.expected;
        EXPECT_EQ(Section(r, kAttack),
                  (std::vector<std::string>{"    Processing ship 'Ship 4'",
                                            destroyed ? "    Farspan # 2 has been attacked and destroyed"
                                                      : "    Farspan # 2 has been attacked "}));
        const std::vector<Mail> attackMails = {
            Note(2,
                 {"Farspan # 17 has been", destroyed ? "been attacked and destroyed." : "been attacked ",
                  "It was a " + AdjectiveOf(4) + " ship."},
                 true),
            destroyed ? Note(4,
                             {"You have attacked Farspan # 17", "with Ship #4.  The",
                              "Farspan has has been destroyed."},
                             true)
                      : Note(4,
                             {"You have attacked Farspan # 17", "with Ship #4.  The",
                              "Farspan has sustained 100 %", "damage so far."},
                             true)};
        std::vector<Mail> expected = attackMails;
        if (!destroyed)
            expected.push_back(Note(2,
                                    {"Farspan # 17", "is located at  X:1000 / Y:1000", "Damage: 100 %",
                                     "Number of times used: 4"},
                                    false));
        EXPECT_EQ(Mails(g), expected);
        if (destroyed) {
            EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(17, 0, -1, -1)));
            EXPECT_TRUE(SameBytes(g.Ufo(3), ReleasedUfo()));
        } else {
            EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(17, 2, kX, kY, 250, 3, 4)));
            EXPECT_TRUE(SameBytes(g.Ufo(3), ufoBefore));
        }
        EXPECT_EQ(g.Ufo(2).ParentId, 7);  // another program's record is never touched
    }
}

TEST(Attack, BeamTypesSetTheDamagePerBeam) {
    // One ship, its beams against a farspan that survives: the damage stored
    // and the percentage of DamageToDestroy in the attacker's report.
    struct Out {
        int damage;
        std::string percent;
    };
    const TestCase<Strike, Out> cases[] = {
        {{3, 3, 0, 1500}, {30, " 2"}},   {{4, 3, 0, 1500}, {75, " 5"}},
        {{5, 3, 0, 1500}, {87, " 5.8"}}, {{6, 3, 0, 1500}, {60, " 4"}},
        {{7, 3, 0, 1500}, {120, " 8"}},  {{8, 3, 0, 1500}, {105, " 7"}},
        {{9, 3, 0, 1500}, {105, " 7"}},  {{10, 3, 0, 1500}, {135, " 9"}},
        {{0, 3, 0, 1500}, {0, " 0"}},    {{11, 3, 0, 1500}, {0, " 0"}},
        {{-7, 3, 0, 1500}, {0, " 0"}},   {{7, -5, 20, 1500}, {20, " 1.333333"}},
        {{3, 15, 0, 500}, {150, " 30"}}, {{7, 1, 60, 300}, {100, " 33.33333"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("beam type " + std::to_string(c.input.beamType) + " x" +
                     std::to_string(c.input.beamCount));
        GameDir g;
        FarspanConfig config = TestConfig();
        config.DamageToDestroy = c.input.damageToDestroy;
        PutFarspans(g, config, c.input.startDamage);
        g.PutShip(4, Attacker(4, 4, c.input.beamType, c.input.beamCount));
        const TurnResult r = g.RunFarspan();
        EXPECT_EQ(Section(r, kAttack), (std::vector<std::string>{"    Processing ship 'Ship 4'",
                                                                 "    Farspan # 2 has been attacked "}));
        EXPECT_EQ(g.Farspan(2).Damage, c.expected.damage);
        const auto mails = Mails(g);
        ASSERT_GE(mails.size(), 2u);
        EXPECT_EQ(mails[1], Note(4,
                                 {"You have attacked Farspan # 17", "with Ship #4.  The",
                                  "Farspan has sustained" + c.expected.percent + " %", "damage so far."},
                                 true));
    }
}

TEST(Attack, RefusedShipsChangeNothing) {
    // Weak beams, a cloak, the wrong spot, the ancient farspan, an emptied
    // record: only log lines, the farspan undamaged and no attack message.
    struct In {
        std::string what;
        int owner, beamType, hull, mission, x, y;
    };
    const std::string processing = "    Processing ship 'Ship 4'";
    const std::string weak = "    Ship attempting to attack with under powered beams";
    const std::string cloaked = "    Cloaked ship prevented from attacking Farspan";
    const std::string nothing = "    No Farspan to attack at ship location";
    const TestCase<In, std::vector<std::string>> cases[] = {
        {{"beam type 1", 4, 1, 20, 0, kX, kY}, {processing, weak}},
        {{"beam type 2", 4, 2, 20, 0, kX, kY}, {processing, weak}},
        {{"weak and cloaked", 4, 1, 21, 10, kX, kY}, {processing, weak, cloaked}},
        {{"cloaked on mission 10", 4, 7, 47, 10, kX, kY}, {processing, cloaked}},
        {{"race 3 cloaked on mission 9", 3, 7, 25, 9, kX, kY}, {processing, cloaked}},
        {{"one step off", 4, 7, 20, 0, kX + 1, kY}, {processing, nothing}},
        {{"ancient farspan", 4, 7, 20, 0, 2000, 2000}, {processing, nothing}},
        {{"emptied record", 0, 7, 20, 0, kX, kY}, {}},
        {{"negative owner", -3, 7, 20, 0, kX, kY}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.what);
        GameDir g;
        PutFarspans(g, TestConfig(), 30);
        ShipRecord ship = Attacker(4, c.input.owner, c.input.beamType, 6);
        ship.HullType = c.input.hull;
        ship.Mission = c.input.mission;
        ship.X = c.input.x;
        ship.Y = c.input.y;
        g.PutShip(4, ship);
        const FarspanRecord ancient = g.Farspan(1);
        const TurnResult r = g.RunFarspan();
        EXPECT_TRUE(PhaseRan(r, kAttack));
        EXPECT_EQ(Section(r, kAttack), c.expected);
        EXPECT_EQ(g.Farspan(2).Damage, 30);
        EXPECT_TRUE(SameBytes(g.Farspan(1), ancient));
        EXPECT_EQ(Mails(g).size(), 1u);  // the status report of farspan 17 only
    }
}

TEST(Attack, MissionNineCloaksOnlyRaceThree) {
    // Mission 9 on a cloaking hull hides a ship of race 3 only: race 4 attacks.
    GameDir g;
    PutFarspans(g, TestConfig(), 0);
    ShipRecord ship = Attacker(4, 4, 7, 2);
    ship.HullType = 25;
    ship.Mission = 9;
    g.PutShip(4, ship);
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kAttack), (std::vector<std::string>{"    Processing ship 'Ship 4'",
                                                             "    Farspan # 2 has been attacked "}));
    EXPECT_EQ(g.Farspan(2).Damage, 80);
}

TEST(Attack, OnASharedSpotTheLowestAttackableSlotIsHit) {
    // Player farspan Id 1 in slot 1 and farspans in slots 3 and 4, all on one
    // spot: Id 1 is passed over and slot 3 (Id 30) takes the damage.
    GameDir g;
    SetUpGame(g, TestConfig());
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 5, 500, 500, 0, 1), MakeFarspanUfo(500, 500, 50));
    game.FreeSlot(2, 22);
    game.Farspan(3, MakeFarspan(30, 6, 500, 500, 0, 2), MakeFarspanUfo(500, 500, 50));
    game.Farspan(4, MakeFarspan(40, 7, 500, 500, 0, 3), MakeFarspanUfo(500, 500, 50));
    ShipRecord ship = Attacker(8, 4, 3, 1);
    ship.X = 500;
    ship.Y = 500;
    g.PutShip(8, ship);
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kAttack), (std::vector<std::string>{"    Processing ship 'Ship 8'",
                                                             "    Farspan # 3 has been attacked "}));
    EXPECT_EQ(g.Farspan(1).Damage, 0);
    EXPECT_EQ(g.Farspan(3).Damage, 10);
    EXPECT_EQ(g.Farspan(4).Damage, 0);
    const auto mails = Mails(g);
    ASSERT_GE(mails.size(), 2u);
    EXPECT_EQ(
        mails[0],
        Note(6, {"Farspan # 30 has been", "been attacked ", "It was a " + AdjectiveOf(4) + " ship."}, true));
}

TEST(Attack, AttackersActInShipOrderUntilTheFarspanIsGone) {
    // DamageToDestroy 250 and three ships of 240 each: the first (race 2, the
    // farspan's own) damages it, the second (an alien ship, adjective blank)
    // destroys it, the third finds nothing. The alien gets no report.
    GameDir g;
    FarspanConfig config = TestConfig();
    config.DamageToDestroy = 250;
    PutFarspans(g, config, 0);
    g.PutShip(5, Attacker(5, 2, 7, 6));
    g.PutShip(6, Attacker(6, 12, 7, 6));
    g.PutShip(7, Attacker(7, 9, 7, 6));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(Section(r, kAttack), (std::vector<std::string>{
                                       "    Processing ship 'Ship 5'",
                                       "    Farspan # 2 has been attacked ",
                                       "    Processing ship 'Ship 6'",
                                       "    Farspan # 2 has been attacked and destroyed",
                                       "    Processing ship 'Ship 7'",
                                       "    No Farspan to attack at ship location",
                                   }));
    EXPECT_EQ(
        Mails(g),
        (std::vector<Mail>{
            Note(2, {"Farspan # 17 has been", "been attacked ", "It was a " + AdjectiveOf(2) + " ship."},
                 true),
            Note(2,
                 {"You have attacked Farspan # 17", "with Ship #5.  The", "Farspan has sustained 96 %",
                  "damage so far."},
                 true),
            Note(2,
                 {"Farspan # 17 has been", "been attacked and destroyed.",
                  "It was a " + std::string(12, ' ') + " ship."},
                 true),
        }));
    EXPECT_TRUE(SameBytes(g.Farspan(2), MakeFarspan(17, 0, -1, -1)));
}

TEST(Attack, WithoutRaceNamesTheAttackerIsNamedByBlanks) {
    // No RACE.NM in the game directory or the current one: race 4's attack on
    // farspan Id 17 names the attacker by 12 blanks, the run completes, and
    // no RACE.NM is created anywhere.
    GameDir g;
    PutFarspans(g, TestConfig(), 0);
    std::filesystem::remove(g.InGame("RACE.NM"));
    g.PutShip(4, Attacker(4, 4, 7, 6));
    const TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 0);
    const auto messages = g.Messages();
    const bool named = std::any_of(messages.begin(), messages.end(), [](const GameDir::Message& m) {
        return m.recipient == 2 &&
               m.text.find("It was a " + std::string(12, ' ') + " ship.") != std::string::npos;
    });
    EXPECT_TRUE(named);
    EXPECT_FALSE(GameDir::Exists(g.InGame("RACE.NM")));
    EXPECT_FALSE(GameDir::Exists(g.InRoot("RACE.NM")));
}
