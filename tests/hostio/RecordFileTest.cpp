// The typed record file: where record n and the header lie for a file with a
// header, how many whole records a file holds, and the DOS numbers of the
// transfers that cannot be made.
#include <gtest/gtest.h>

#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "support/GameDir.h"

TEST(RecordFile, HeaderAndRecordsLieWhereTheLayoutSays) {
    // MESSPNT.TMP as a 2-byte count and 8-byte pointers: the header at 0,
    // record n at 2 + (n-1)*8; a cut last record does not count as held.
    GameDir g;
    const GameFiles files = g.Files();
    RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP");
    ASSERT_FALSE(pointers.Open(files, Where::GameDirectory));
    EXPECT_EQ(pointers.RecordsHeld(), 0);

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
    EXPECT_EQ(pointers.RecordsHeld(), 2);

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
    EXPECT_EQ(pointers.RecordsHeld(), 1);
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
    EXPECT_EQ(farspans.Length(), 0);
}
