// The host's stamp and the game writer's host step: NEXTTURN.HST read as the
// host writes it (its time shown as people read it, a wrong length no stamp),
// and each host step stamps the next turn at its own time and changes
// PDATA.HST, so a step never leaves the game as the last run left it.
#include <gtest/gtest.h>

#include "gamewriter/HostStep.h"
#include "hostio/HostStamp.h"
#include "support/GameDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text, std::initializer_list<uint8_t> more = {}) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), more);
    return bytes;
}

TEST(HostStamp, NextTurnIsReadAsTheHostWritesIt) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no NEXTTURN.HST
        HostStampRead::Status status;
        int turn;
        const char* time;
    };
    const Case cases[] = {
        {"turn 23", Bytes("01-03-202712:01:10", {23, 0}), HostStampRead::Status::Read, 23,
         "2027-01-03 12:01:10"},
        {"turn 300", Bytes("12-31-202823:59:59", {0x2C, 0x01}), HostStampRead::Status::Read, 300,
         "2028-12-31 23:59:59"},
        {"a time of another shape", Bytes("Sunday noon ......", {2, 0}), HostStampRead::Status::Read, 2,
         "Sunday noon ......"},
        {"no file", {}, HostStampRead::Status::Missing, 0, ""},
        {"19 bytes", Bytes("01-03-202712:01:10", {23}), HostStampRead::Status::NotAStamp, 0, ""},
        {"21 bytes", Bytes("01-03-202712:01:10", {23, 0, 0}), HostStampRead::Status::NotAStamp, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir g;
        if (!c.bytes.empty()) GameDir::WriteBytes(g.InGame("nextturn.hst"), c.bytes);
        const HostStampRead read = ReadHostStamp(g.Files());
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.length, static_cast<int64_t>(c.bytes.size()));
        if (c.status != HostStampRead::Status::Read) continue;
        ASSERT_TRUE(read.stamp);
        EXPECT_EQ(read.stamp->Turn(), c.turn);
        EXPECT_EQ(ReadableHostTime(*read.stamp), c.time);
    }
}

TEST(HostStamp, ADirectoryInItsPlaceCannotBeRead) {
    GameDir g;
    std::filesystem::create_directory(g.InGame("NEXTTURN.HST"));
    const HostStampRead read = ReadHostStamp(g.Files());
    EXPECT_EQ(read.status, HostStampRead::Status::Failed);
    EXPECT_EQ(read.failure.fileName, "NEXTTURN.HST");
}

TEST(HostStep, EachStepStampsTheNextTurnAtItsTimeAndGrowsThePlanets) {
    // From a game without a stamp: turns 1, 2, 3, each a day later at noon,
    // and PDATA.HST different after every step, in the host's part of an
    // owned planet's record only.
    GameDir g;
    PlanetRecord owned{};
    owned.Owner = 3;
    g.PutPlanet(7, owned);
    const std::vector<std::string> times = {"01-01-202712:00:00", "01-02-202712:00:00", "01-03-202712:00:00"};
    std::vector<uint8_t> planets = GameDir::ReadBytes(g.InGame("PDATA.HST"));
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        int turn = 0;
        ASSERT_FALSE(StepHost(g.Files(), &turn));
        EXPECT_EQ(turn, step);
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("NEXTTURN.HST")),
                  Bytes(times[static_cast<size_t>(step - 1)], {static_cast<uint8_t>(step), 0}));
        const std::vector<uint8_t> now = GameDir::ReadBytes(g.InGame("PDATA.HST"));
        ASSERT_EQ(now.size(), planets.size());
        const size_t record = 2 + 6 * sizeof(PlanetRecord);
        for (size_t i = 0; i < now.size(); ++i) {
            const bool hostPart = i >= record + 7 && i < record + sizeof(PlanetRecord);
            if (!hostPart) {
                EXPECT_EQ(now[i], planets[i]) << "byte " << i;
            }
        }
        EXPECT_NE(now, planets);
        planets = now;
    }
}

TEST(HostStep, TheHostTimeOfATurnIsNoonOfThatDayOf2027) {
    const std::pair<int, const char*> cases[] = {
        {1, "01-01-202712:00:00"},   {31, "01-31-202712:00:00"},  {32, "02-01-202712:00:00"},
        {59, "02-28-202712:00:00"},  {60, "03-01-202712:00:00"},  {365, "12-31-202712:00:00"},
        {366, "01-01-202812:00:00"}, {425, "02-29-202812:00:00"},
    };
    for (const auto& [turn, time] : cases) EXPECT_EQ(HostTimeOfTurn(turn), time) << turn;
}

}  // namespace
