// The preview of this turn's orders: what fsstatus says the next run does with
// each order and why, and that the farspan run that follows does exactly that.
#include <gtest/gtest.h>

#include "OrdersGame.h"
#include "main/Phases.h"
#include "status/Gather.h"

namespace {

// The farspan run's random values: every jump arrives and no alien ship
// comes through.
const std::vector<float> kNoLossNoAlien(40, 0.999f);

const std::vector<std::string> kOrdersGameLines = {
    "    Ship #6 'Lance' (Veshari) at (1900, 2120), attack: attacks F03: damage 0 % -> 48 %",
    "    Ship #7 'Ember' (Ulmok) at (2000, 2000), attack: refused: no farspan to attack at its position (F01 "
    "cannot be attacked)",
    "    Ship #12 'Spark' (Ulmok) at (2100, 1900), attack: refused: under-powered beams",
    "    Ship #4 'Tinker' (Quorlith) at (2100, 1900), repair: repairs F02: damage 20 % -> 16 %",
    "    Ship #5 'Patcher' (Ulmok) at (2100, 1900), repair: refused: fewer than 5 supplies aboard",
    "    Ship #8 'Courier' (Brannic) at (2000, 2000), jump to F02: jumps to F02 at (2100, 1900); by chance: "
    "lost "
    "in hyperspace (0.5 %); by chance: an alien ship comes through (2 %)",
    "    Ship #9 'Seeker' (Veshari) at (2000, 2000), jump to F09: refused: destination F09 missing",
    "    Ship #10 'Wanderer' (Quorlith) at (1000, 1000), jump to F03: refused: no farspan at its position",
    "    Ship #11 'Shade' (Veshari) at (2000, 2000), jump to F03: cloaked and barred",
    "    Ship #1 'Mason' (Quorlith) at (2200, 2200), build: builds F04 in slot 4 at (2200, 2200) (UFO record "
    "4)",
    "    Ship #2 'Surveyor' (Brannic) at (1502, 1502), build: refused: too close to planet Aldara (its "
    "distance, rounded to a whole number of light years, is 5 or less)",
    "    Ship #3 'Digger' (Veshari) at (2300, 2300), build: refused: missing Tritanium (has 10 of 150)",
};

}  // namespace

TEST(Orders, EachOrderIsShownWithWhatTheNextRunDoesAndWhy) {
    // The orders game: every order gets its answer, in the order the run takes
    // them; the jump that succeeds is marked with both of its chances.
    StatusGame game(OrdersConfig());
    MakeOrdersGame(game);
    const auto out = game.Status();
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(SectionOf(game.Lines(out), "This turn's orders"), kOrdersGameLines);
}

// The preview's log lines of each order without chance stand together and in
// the same order in the log of the farspan run that follows; returns the
// number of orders compared.
int ExpectTheRunFollowsThePreview(const StatusGame& game) {
    const GameStatus preview =
        GatherStatus({SystemFileSystem(), game.g.Root(), "GAME", std::nullopt}, FarspanPhases());
    const TurnResult run = game.g.RunFarspan(kNoLossNoAlien);
    EXPECT_EQ(run.exitStatus, 0);
    size_t from = 0;
    int compared = 0;
    for (const OrderRow& order : preview.orders) {
        if (!order.chances.empty()) continue;
        SCOPED_TRACE("ship " + std::to_string(order.ship) + " " + order.order);
        EXPECT_FALSE(order.log.empty());
        auto at = std::search(run.log.begin() + static_cast<std::ptrdiff_t>(from), run.log.end(),
                              order.log.begin(), order.log.end());
        EXPECT_NE(at, run.log.end()) << (order.log.empty() ? "" : order.log.front());
        if (at == run.log.end()) continue;
        from = static_cast<size_t>(at - run.log.begin()) + order.log.size();
        ++compared;
    }
    return compared;
}

TEST(Orders, TheFollowingRunDoesWhatThePreviewSaidForEveryOrderWithoutChance) {
    // The orders game: the eleven orders without chance are found in the run's
    // log as previewed; after that run, fsstatus shows the farspans as the
    // preview said they would be.
    StatusGame game(OrdersConfig());
    MakeOrdersGame(game);
    EXPECT_EQ(SectionOf(game.Lines(game.Status()), "This turn's orders"), kOrdersGameLines);
    EXPECT_EQ(ExpectTheRunFollowsThePreview(game), 11);

    const auto after = game.Status();
    EXPECT_EQ(SectionOf(game.Lines(after), "Farspans"),
              (std::vector<std::string>{
                  "    Id   Slot Owner         Position      Nearest planet                        Damage   "
                  "Used  UFO",
                  "    F01  1    ancient       (2000, 2000)  Aldara, 707 light years               0.0 %    "
                  "0     #1",
                  "    F02  2    Quorlith      (2100, 1900)  Aldara, 721 light years               16.0 %   "
                  "32    #2",
                  "    F03  3    Brannic       (1900, 2120)  Corvin, 552 light years               48.0 %   "
                  "0     #3",
                  "    F04  4    Quorlith      (2200, 2200)  Brask, 424 light years                0.0 %    "
                  "0     #4",
              }));
    // Refused builders keep their cargo.
    EXPECT_EQ(game.g.Ship(2).Cargo[Cargo::Tritanium], 150);
    EXPECT_EQ(game.g.Ship(3).Cargo[Cargo::Tritanium], 10);
}

TEST(Orders, AFarspanDestroyedThisTurnIsGoneForTheJumpsAndItsSlotFreeForTheBuilds) {
    // F02 in slot 2, F03 at 300 damage in slot 3: the Lance's 240 destroys
    // F03; a jump to it then finds no destination, and the builder takes the
    // freed slot 3 (Id 3 again) and its released UFO record. The run that
    // follows agrees on all three.
    StatusGame game;
    game.PutFarspan(2, 1, 2100, 1900, 2);
    game.PutFarspan(3, 2, 1900, 2120, 3, 300);
    game.PutShip(6, 3, 1900, 2120, "AFS", 0, "Lance");
    ShipRecord lance = game.g.Ship(6);
    lance.BeamType = 7;
    lance.BeamCount = 6;
    game.g.PutShip(6, lance);
    game.PutShip(8, 2, 2000, 2000, "F03", 0, "Courier");
    game.PutShip(1, 1, 2200, 2200, "BFS", 0, "Mason");
    game.g.PutShip(1, CarryingBuildCost(game.g.Ship(1)));
    EXPECT_EQ(
        SectionOf(game.Lines(game.Status()), "This turn's orders"),
        (std::vector<std::string>{
            "    Ship #6 'Lance' (Veshari) at (1900, 2120), attack: destroys F03",
            "    Ship #8 'Courier' (Brannic) at (2000, 2000), jump to F03: refused: destination F03 missing",
            "    Ship #1 'Mason' (Quorlith) at (2200, 2200), build: builds F03 in slot 3 at (2200, 2200) "
            "(UFO "
            "record 3)",
        }));
    EXPECT_EQ(ExpectTheRunFollowsThePreview(game), 3);
    EXPECT_EQ(game.g.Farspan(3).Owner, 1);
    EXPECT_EQ(game.g.Farspan(3).X, 2200);
}

TEST(Orders, ABuildPastTheEndOfFarspanHstIsShownWithTheIdItsSlotReadsWith) {
    // FARSPAN.HST holds two slots, F01 and F03 of the Brannic, and Number of
    // Farspans is 10: the builder takes slot 3, which reads as F02 (the
    // lowest Id no slot has). The run that follows builds it so, and fsstatus
    // then lists it as F02.
    StatusGame game;
    game.g.CloseFiles();
    std::vector<uint8_t> bytes = GameDir::ReadBytes(game.g.InGame("FARSPAN.HST"));
    bytes.resize(2 * sizeof(FarspanRecord));
    GameDir::WriteBytes(game.g.InGame("FARSPAN.HST"), bytes);
    game.g.PutFarspan(2, MakeFarspan(3, 2, 2100, 1900, 0, 2));
    game.g.PutUfo(2, MakeFarspanUfo(2100, 1900, 50));
    game.PutShip(1, 1, 2200, 2200, "BFS", 0, "Mason");
    game.g.PutShip(1, CarryingBuildCost(game.g.Ship(1)));
    EXPECT_EQ(
        SectionOf(game.Lines(game.Status()), "This turn's orders"),
        (std::vector<std::string>{"    Ship #1 'Mason' (Quorlith) at (2200, 2200), build: builds F02 in "
                                  "slot 3 at (2200, 2200) (UFO record 3)"}));
    EXPECT_EQ(ExpectTheRunFollowsThePreview(game), 1);
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FARSPAN.HST")).size(), 3 * sizeof(FarspanRecord));
    EXPECT_EQ(SectionOf(game.Lines(game.Status()), "Farspans"),
              (std::vector<std::string>{
                  "    Id   Slot Owner         Position      Nearest planet                        Damage   "
                  "Used  UFO",
                  "    F01  1    ancient       (2000, 2000)  Aldara, 707 light years               0.0 %    "
                  "0     #1",
                  "    F03  2    Brannic       (2100, 1900)  Aldara, 721 light years               0.0 %    "
                  "0     #2",
                  "    F02  3    Quorlith      (2200, 2200)  Brask, 424 light years                0.0 %    "
                  "0     #3",
              }));
}

TEST(Orders, PlayerOptionShowsOnlyThatPlayersFarspansAndOrders) {
    // --player 1: the Quorlith's farspan F02 and their four orders; the
    // ancient farspan and the others' orders are left out.
    StatusGame game(OrdersConfig());
    MakeOrdersGame(game);
    const auto lines = game.Lines(game.Status("--player 1"));
    EXPECT_EQ(SectionOf(lines, "Farspans"), (std::vector<std::string>{
                                                "    Id   Slot Owner         Position      Nearest planet    "
                                                "                    Damage   Used  UFO",
                                                "    F02  2    Quorlith      (2100, 1900)  Aldara, 721 light "
                                                "years               20.0 %   31    #2",
                                            }));
    EXPECT_EQ(SectionOf(lines, "This turn's orders"),
              (std::vector<std::string>{kOrdersGameLines[3], kOrdersGameLines[7], kOrdersGameLines[9]}));
}

TEST(Orders, BuildsAreCancelledWhenNoSlotOrNoUfoRecordIsFree) {
    // The smallest games that cancel a build: every farspan slot taken
    // (Number of Farspans 1, the ancient farspan in it), and the first 100
    // UFO records all in use.
    struct Case {
        const char* name;
        int numberOfFarspans;
        bool ufoFull;
        std::string expected;
    };
    const Case cases[] = {
        {"no free slot", 1, false,
         "    Ship #1 'Ship 1' (Quorlith) at (2200, 2200), build: cancelled: all 1 farspan slots are in use "
         "(Number "
         "of Farspans)"},
        {"no free UFO record", 10, true,
         "    Ship #1 'Ship 1' (Quorlith) at (2200, 2200), build: cancelled: no free record among the first "
         "100 of "
         "UFO.HST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FarspanConfig config = StatusGame::Config();
        config.NumberOfFarspans = c.numberOfFarspans;
        StatusGame game(config);
        if (c.ufoFull) {
            for (int n = 2; n <= 100; ++n) game.g.PutUfo(n, MakeFarspanUfo(100, 100, 50));
        }
        game.PutShip(1, 1, 2200, 2200, "BFS");
        EXPECT_EQ(SectionOf(game.Lines(game.Status()), "This turn's orders"),
                  std::vector<std::string>{c.expected});
    }
}

TEST(Orders, AJumpIsMarkedWithTheChancesTheRulesLeave) {
    // With alien ships not allowed, a jump's only chance is the loss in
    // hyperspace; with them allowed, an alien ship may come through as well.
    struct Case {
        const char* name;
        bool aliensAllowed;
        std::string expected;
    };
    const Case cases[] = {
        {"aliens not allowed", false,
         "    Ship #8 'Ship 8' (Brannic) at (2000, 2000), jump to F02: jumps to F02 at (2100, 1900); by "
         "chance: lost "
         "in hyperspace (0.5 %)"},
        {"aliens allowed", true,
         "    Ship #8 'Ship 8' (Brannic) at (2000, 2000), jump to F02: jumps to F02 at (2100, 1900); by "
         "chance: lost "
         "in hyperspace (0.5 %); by chance: an alien ship comes through (2 %)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FarspanConfig config = StatusGame::Config();
        config.AllowAlienShips = c.aliensAllowed ? 1 : 0;
        StatusGame game(config);
        game.PutFarspan(2, 1, 2100, 1900, 2);
        game.PutShip(8, 2, 2000, 2000, "F02");
        EXPECT_EQ(SectionOf(game.Lines(game.Status()), "This turn's orders"),
                  std::vector<std::string>{c.expected});
    }
}

TEST(Orders, ABuildIsTooCloseWhenItsRoundedDistanceIsFiveOrLess) {
    // A builder beside Aldara (1500, 1500): at 5.39 light years (rounded: 5)
    // it is refused though it lies beyond 5.01, at 5.83 (6) and 6 it builds;
    // the preview says so in the run's terms, the run that follows does what
    // the preview said, and the farspan built shows its planet and distance.
    struct Case {
        int x, y;
        bool builds;
        const char* nearest;  // the new farspan's row
    };
    const Case cases[] = {
        {1505, 1502, false, nullptr},
        {1505, 1500, false, nullptr},
        {1503, 1505, true, "Aldara, 6 light years"},
        {1506, 1500, true, "Aldara, 6 light years"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        StatusGame game;
        ShipRecord builder = StatusGame::ShipOf(2, 2, c.x, c.y, "BFS", 0, "Surveyor");
        builder.Cargo[Cargo::Neutronium] = 1000;
        builder.Cargo[Cargo::Tritanium] = 150;
        builder.Cargo[Cargo::Duranium] = 450;
        builder.Cargo[Cargo::Molybdenum] = 1500;
        builder.Cargo[Cargo::Supplies] = 500;
        game.PutShip(builder);
        const std::string at = "    Ship #2 'Surveyor' (Brannic) at (" + std::to_string(c.x) + ", " +
                               std::to_string(c.y) + "), build: ";
        const std::string outcome =
            c.builds
                ? "builds F02 in slot 2 at (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                      ") (UFO record 2)"
                : "refused: too close to planet Aldara (its distance, rounded to a whole number of light "
                  "years, is 5 or less)";
        EXPECT_EQ(SectionOf(game.Lines(game.Status()), "This turn's orders"),
                  std::vector<std::string>{at + outcome});
        EXPECT_EQ(ExpectTheRunFollowsThePreview(game), 1);
        const auto farspans = SectionOf(game.Lines(game.Status()), "Farspans");
        ASSERT_EQ(farspans.size(), c.builds ? 3u : 2u);
        if (c.builds) {
            EXPECT_NE(farspans[2].find(c.nearest), std::string::npos) << farspans[2];
        }
    }
}
