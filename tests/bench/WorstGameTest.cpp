// Smoke tests of the benchmark's game generator: the worst game has the sizes
// the formats give, is a game the turn processor accepts and works through to
// its end, asks for what the generator says it asks for, and is the same
// every time. No timing: the benchmark itself runs by make bench.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorstGame.h"
#include "data/FarspanConfig.h"
#include "support/GameDir.h"

namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int MessageCount(const GameDir& g) {
    const auto bytes = GameDir::ReadBytes(g.InGame("MESSPNT.TMP"));
    return bytes.size() < 2 ? 0 : static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

TEST(WorstGame, FilesHaveTheSizesOfTheLargestGame) {
    // A game of 500 ships: every file holds its full number of records, and
    // the host's two files lie beside the game directory.
    GameDir g;
    const WorstGameSummary s = WriteWorstGame(g.Root(), 500);
    const TestCase<std::string, size_t> files[] = {
        {g.InGame("SHIP.HST"), 2 + 500 * 107},
        {g.InGame("SHIPXY.HST"), 500 * 8},
        {g.InGame("PDATA.HST"), 2 + 500 * 85},
        {g.InGame("XYPLAN.DAT"), 500 * 6},
        {g.InRoot("PLANET.NM"), 500 * 20},
        {g.InRoot("HULLSPEC.DAT"), 105 * 60},
        {g.InGame("UFO.HST"), 110 * 78},
        {g.InGame("FARSPAN.HST"), 40 * 14},
        {g.InGame("ALIENSHP.HST"), 20 * 6},
        {g.InGame("FSCONFIG.HST"), 32},
        {g.InGame("RACE.NM"), 682},
        {g.InGame("MESSPNT.TMP"), 2 + 2000 * 8},
    };
    for (const auto& f : files) EXPECT_EQ(GameDir::ReadBytes(f.input).size(), f.expected) << f.input;
    EXPECT_EQ(MessageCount(g), s.hostMessages);
    EXPECT_EQ(s.ships, 500);
    EXPECT_EQ(s.alienShips, 20);
    EXPECT_EQ(s.farspans + s.freeSlots, 40);
    EXPECT_GT(s.freeUfoRecords, 0);
}

TEST(WorstGame, RunWorksThroughEveryPhaseAndCountsWhatWasAskedFor) {
    // Whole runs over games of 25, 100 and 500 ships with every jump
    // succeeding: the run reaches its end, the scan counts what the generator
    // put in, every farspan is found in the UFO file, every alien entry names
    // an alien ship, the ships with all materials build, and messages go out.
    for (const int ships : {25, 100, 500}) {
        GameDir g;
        const WorstGameSummary s = WriteWorstGame(g.Root(), ships);
        const std::vector<float> randoms(4000, 0.9f);
        const TurnResult r = g.RunFarspan(randoms);
        ASSERT_EQ(r.exitStatus, 0) << ships;
        ASSERT_GE(r.log.size(), 2u) << ships;
        EXPECT_EQ(r.log[r.log.size() - 2], "Farspan finished.") << ships;
        const auto has = [&](const std::string& line) { return Count(r.log, line) == 1; };
        EXPECT_TRUE(has("    Ships building Farspans....... " + std::to_string(s.building))) << ships;
        EXPECT_TRUE(has("    Ships repairing Farspans...... " + std::to_string(s.repairing))) << ships;
        EXPECT_TRUE(has("    Ships attacking Farspans...... " + std::to_string(s.attacking))) << ships;
        EXPECT_TRUE(has("    Ships traveling via Farspan... " + std::to_string(s.traveling))) << ships;
        EXPECT_TRUE(has("    Alien ships in play............. " + std::to_string(s.alienShips))) << ships;
        EXPECT_TRUE(has("    All Farspans have been found in the UFO database")) << ships;
        int aliensFound = 0;
        for (const std::string& line : r.log)
            if (line.size() > 20 && line.find(" is an Alien Ship") != std::string::npos) ++aliensFound;
        EXPECT_EQ(aliensFound, s.alienShips) << ships;
        for (const char* phase :
             {"Processing ships attacking Farspans", "Processing ships repairing Farspans",
              "Processing ships traveling via Farspans", "Processing ships building Farspans",
              "Processing active alien ships", "Restocking active alien ships"})
            EXPECT_TRUE(has(phase)) << ships << " " << phase;
        // One ship in a hundred, the 93rd, carries all the materials.
        EXPECT_EQ(Count(r.log, "    A Farspan has been built"), (ships + 7) / 100) << ships;
        EXPECT_GT(MessageCount(g), s.hostMessages) << ships;
    }
}

TEST(WorstGame, SameShipCountGivesTheSameBytes) {
    // Two games of 250 ships written apart are byte for byte the same.
    GameDir a;
    GameDir b;
    WriteWorstGame(a.Root(), 250);
    WriteWorstGame(b.Root(), 250);
    for (const char* name : {"SHIP.HST", "SHIPXY.HST", "PDATA.HST", "UFO.HST", "FARSPAN.HST", "ALIENSHP.HST",
                             "FSCONFIG.HST", "MESSPNT.TMP", "MESS.TMP"})
        EXPECT_EQ(GameDir::ReadBytes(a.InGame(name)), GameDir::ReadBytes(b.InGame(name))) << name;
}

TEST(WorstGame, ConfigurationPassesEveryCheck) {
    // The configuration is one the turn processor accepts, with all 40
    // farspans and as many alien ships allowed as are in play.
    GameDir g;
    const WorstGameSummary s = WriteWorstGame(g.Root(), 100);
    const FarspanConfig c = g.Get<FarspanConfig>(g.InGame("FSCONFIG.HST"), 0, 1);
    EXPECT_EQ(BadConfigItem(c), 0);
    EXPECT_EQ(static_cast<int>(c.NumberOfFarspans), 40);
    EXPECT_EQ(static_cast<int>(c.MaxAlienShips), s.alienShips);
}

TEST(WorstGame, ShipCountOutsideTheFilesIsRefused) {
    // Fewer ships than one block of the mix, or more than SHIP.HST holds.
    GameDir g;
    for (const int ships : {0, 24, 501})
        EXPECT_THROW(WriteWorstGame(g.Root(), ships), std::runtime_error) << ships;
}
