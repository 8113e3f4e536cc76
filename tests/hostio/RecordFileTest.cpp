// The typed record file: where record n and the header lie for a file with a
// header, how many whole records a file holds, runs of records read in one
// transfer, the mode of an open and a file taken over already open, and the
// DOS numbers of the transfers that cannot be made.
#include <gtest/gtest.h>

#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "support/GameDir.h"
#include "support/TestCase.h"
#include "testkit/FaultyFileSystem.h"
#include "testkit/MemoryFileSystem.h"

namespace {

using Operation = FaultyFileSystem::Operation;

// A game directory /w/GAME in memory whose MESSPNT.TMP holds the count 4
// and the pointers of recipients 1 to 4 (pointer k starts at 10k); the
// calls counted on their way to it.
struct PointersInMemory {
    MemoryFileSystem disk;
    FaultyFileSystem fs{disk};
    PointersInMemory() {
        disk.AddDirectory("/w");
        disk.AddDirectory("/w/GAME");
        std::vector<uint8_t> bytes = {4, 0};
        for (uint8_t k = 1; k <= 4; ++k) {
            const std::vector<uint8_t> pointer = {k, 0, static_cast<uint8_t>(10 * k), 0, 0, 0, 5, 0};
            bytes.insert(bytes.end(), pointer.begin(), pointer.end());
        }
        disk.AddFile("/w/GAME/MESSPNT.TMP", bytes);
    }
    GameFiles Files() { return GameFiles(fs, "/w", "GAME", "GAME\\"); }
};

}  // namespace

TEST(RecordFile, HeaderAndRecordsLieWhereTheLayoutSays) {
    // MESSPNT.TMP as a 2-byte count and 8-byte pointers: the header at 0,
    // record n at 2 + (n-1)*8; a cut last record does not count as held.
    GameDir g;
    const GameFiles files = g.Files();
    RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP");
    ASSERT_FALSE(pointers.Open(files, Where::GameDirectory));
    EXPECT_EQ(pointers.RecordsHeld().value(), 0);

    Le16 count{};
    count = 2;
    PointerRecord second{};
    second.Recipient = 7;
    second.Start = 0x01020304;
    second.Length = -2;
    ASSERT_FALSE(pointers.WriteHeader(count));
    ASSERT_FALSE(pointers.Write(second, 2));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("MESSPNT.TMP")),
              (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 4, 3, 2, 1, 0xFE, 0xFF}));
    EXPECT_EQ(pointers.RecordsHeld().value(), 2);

    PointerRecord read{};
    ASSERT_FALSE(pointers.Read(read, 2));
    EXPECT_EQ(read.Recipient, 7);
    EXPECT_EQ(read.Start, 0x01020304);
    EXPECT_EQ(read.Length, -2);
    Le16 readCount{};
    ASSERT_FALSE(pointers.ReadHeader(readCount));
    EXPECT_EQ(readCount, 2);

    // A record past the end reads as zeros.
    ASSERT_FALSE(pointers.Read(read, 9));
    EXPECT_EQ(read.Recipient, 0);
    EXPECT_EQ(read.Start, 0);

    GameDir::WriteBytes(g.InGame("MESSPNT.TMP"), std::vector<uint8_t>(2 + 8 + 7, 1));
    EXPECT_EQ(pointers.RecordsHeld().value(), 1);
}

TEST(RecordFile, TransfersThatCannotBeMadeAnswerTheirNumber) {
    // Record 0 lies outside the records (75, a read giving zeros); a file
    // never opened is a bad file number (52); a failed open leaves it closed.
    GameDir g;
    const GameFiles nowhere = g.Files("NOWHERE\\");
    RecordFile<FarspanRecord> farspans("FARSPAN.HST");
    FarspanRecord r{};
    r.Id = 5;
    EXPECT_EQ(farspans.Read(r, 1).dos, 52);
    EXPECT_EQ(farspans.Write(r, 1).dos, 52);
    EXPECT_EQ(farspans.Open(nowhere, Where::GameDirectory).dos, 76);
    EXPECT_FALSE(farspans.IsOpen());

    ASSERT_FALSE(farspans.Open(g.Files(), Where::GameDirectory));
    r.Id = 5;
    EXPECT_EQ(farspans.Read(r, 0).dos, 75);
    EXPECT_EQ(r.Id, 0);
    EXPECT_EQ(farspans.Write(r, 0).dos, 75);
    EXPECT_EQ(farspans.Length().value(), 0);
}

TEST(RecordFile, ARunOfRecordsIsOneReadOfExactlyThoseRecords) {
    // Four pointers held: a run is one read, records past the end reading as
    // zeros; a run of no records reads nothing; one that starts before record
    // 1 is refused with 75 before any read, and reads as zeros.
    struct In {
        int first;
        int count;
    };
    struct Out {
        std::vector<int> recipients;
        int64_t reads;
        int dos;
    };
    const TestCase<In, Out> cases[] = {
        {{1, 4}, {{1, 2, 3, 4}, 1, 0}}, {{2, 2}, {{2, 3}, 1, 0}}, {{3, 4}, {{3, 4, 0, 0}, 1, 0}},
        {{4, 1}, {{4}, 1, 0}},          {{2, 0}, {{}, 0, 0}},     {{0, 2}, {{0, 0}, 0, 75}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        PointersInMemory game;
        RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP", OpenFor::Read);
        ASSERT_FALSE(pointers.Open(game.Files(), Where::GameDirectory));
        PointerRecord stale{};
        stale.Recipient = 99;
        std::vector<PointerRecord> run(static_cast<size_t>(c.input.count), stale);
        const int64_t before = game.fs.Count(Operation::Read);
        EXPECT_EQ(pointers.ReadRun(run.data(), c.input.first, c.input.count).dos, c.expected.dos);
        EXPECT_EQ(game.fs.Count(Operation::Read) - before, c.expected.reads);
        std::vector<int> recipients;
        for (const PointerRecord& p : run) {
            recipients.push_back(p.Recipient);
            // Each record whole: its start and length with its recipient.
            EXPECT_EQ(p.Start, 10 * p.Recipient);
            EXPECT_EQ(p.Length, p.Recipient == 0 ? 0 : 5);
        }
        EXPECT_EQ(recipients, c.expected.recipients);
    }
}

TEST(RecordFile, OpensAsAskedOnceOrTakesOverAFileAlreadyOpen) {
    // A file made to open for reading and writing finds no missing
    // MESSPNT.TMP (53) and creates none, unless one open asks to create it; a
    // handle opened by its native path is read and written as the file's own.
    PointersInMemory game;
    ASSERT_FALSE(game.fs.Unlink("/w/GAME/MESSPNT.TMP"));
    RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP", OpenFor::ReadWrite);
    EXPECT_EQ(pointers.Open(game.Files(), Where::GameDirectory).dos, 53);
    EXPECT_FALSE(pointers.IsOpen());
    EXPECT_FALSE(game.disk.Exists("/w/GAME/MESSPNT.TMP"));
    ASSERT_FALSE(pointers.Open(game.Files(), Where::GameDirectory, OpenFor::Create));
    EXPECT_TRUE(game.disk.Exists("/w/GAME/MESSPNT.TMP"));

    std::unique_ptr<FileHandle> opened;
    ASSERT_FALSE(game.fs.Open("/w/elsewhere.tmp", OpenFor::Create, opened));
    RecordFile<PointerRecord, Le16> adopted("MESSPNT.TMP");
    adopted.Adopt(std::move(opened));
    ASSERT_TRUE(adopted.IsOpen());
    PointerRecord pointer{};
    pointer.Recipient = 3;
    pointer.Start = 1;
    pointer.Length = 11;
    Le16 count{};
    count = 1;
    ASSERT_FALSE(adopted.Write(pointer, 1));
    ASSERT_FALSE(adopted.WriteHeader(count));
    EXPECT_EQ(game.disk.Contents("/w/elsewhere.tmp"), (std::vector<uint8_t>{1, 0, 3, 0, 1, 0, 0, 0, 11, 0}));
    EXPECT_EQ(adopted.RecordsHeld().value(), 1);
}
