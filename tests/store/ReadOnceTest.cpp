// The run reads each record file once, whole, at its open: a read error
// meets the run right after that open and nothing of the game changes; a file
// past the whole-read limit is read record by record instead, to the same
// files; and the turn's reads and writes on the game stay a handful whatever
// the number of records.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamewriter/GameGenerator.h"
#include "store/Journal.h"
#include "store/ReadCache.h"
#include "support/TurnFixture.h"

namespace {

const GameImage& Image() {
    static const GameImage image = GenerateGame(5).image;
    return image;
}

// The console from the line after "Verifying configuration file" on.
std::vector<std::string> AfterVerifying(const MemoryTurn& turn) {
    const auto at = std::find(turn.console.begin(), turn.console.end(), "Verifying configuration file");
    if (at == turn.console.end()) return {};
    return std::vector<std::string>(at + 1, turn.console.end());
}

std::vector<std::string> ReadErrorBlock(const std::string& file, int dos) {
    return {"    ==> ERROR reading " + file + "     ERR: " + std::to_string(dos),
            "Farspan Error:",
            "----------------------------",
            "No file of the game was changed.",
            "----------------------------",
            "Aborting program."};
}

TEST(ReadOnce, AReadErrorMeetsTheFileAtItsOpenAndNothingChanges) {
    // Read 1 is FSCONFIG.HST; then each record file of the run is read whole,
    // once, in the order of the opens.
    struct Case {
        int64_t read;
        const char* file;
    };
    const Case cases[] = {
        {2, "SHIP.HST"},   {3, "UFO.HST"},      {4, "XYPLAN.DAT"},  {5, "PLANET.NM"},  {6, "HULLSPEC.DAT"},
        {7, "SHIPXY.HST"}, {8, "ALIENSHP.HST"}, {9, "FARSPAN.HST"}, {10, "PDATA.HST"}, {11, "RACE.NM"},
    };
    MemoryFileSystem untouched;
    LoadImage(untouched, Image());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryFileSystem fs;
        LoadImage(fs, Image());
        fs.FailAt(MemoryFileSystem::Operation::Read, c.read, {DosError::DiskMediaError, "media"});
        const MemoryTurn turn = PlayTurn(fs, Image().randoms);
        EXPECT_EQ(turn.status, 3);
        EXPECT_EQ(AfterVerifying(turn), ReadErrorBlock(c.file, DosError::DiskMediaError))
            << Joined(turn.console);
        EXPECT_EQ(GameState(fs), GameState(untouched));
        EXPECT_FALSE(fs.Exists("/w/GAME/FARSPAN.JNL"));
    }
}

TEST(ReadOnce, AFilePastTheLimitIsReadRecordByRecordToTheSameFiles) {
    // XYPLAN.DAT padded with zeros to one byte past the limit: the run reads
    // it record by record and leaves the same game as with the file read
    // whole (the padding kept); the read that fails XYPLAN.DAT's whole read in
    // the plain game now meets the next file's.
    GameImage padded = Image();
    std::vector<uint8_t>& planets = padded.File("GAME/XYPLAN.DAT");
    const size_t plainSize = planets.size();
    planets.resize(static_cast<size_t>(ReadCache::kWholeFileLimit) + 1, 0);

    MemoryFileSystem plain;
    LoadImage(plain, Image());
    const MemoryTurn plainTurn = PlayTurn(plain, Image().randoms);
    MemoryFileSystem big;
    LoadImage(big, padded);
    const MemoryTurn bigTurn = PlayTurn(big, padded.randoms);
    EXPECT_EQ(bigTurn.status, 0);
    EXPECT_EQ(bigTurn.console, plainTurn.console);
    MemorySnapshot expected = GameState(plain);
    expected["/w/GAME/XYPLAN.DAT"].bytes.resize(planets.size(), 0);
    EXPECT_EQ(GameState(big), expected);
    // Every planet's position is a read of its own.
    EXPECT_GE(big.Count(MemoryFileSystem::Operation::Read),
              plain.Count(MemoryFileSystem::Operation::Read) + static_cast<int64_t>(plainSize / 6) / 2);

    MemoryFileSystem failing;
    LoadImage(failing, padded);
    failing.FailAt(MemoryFileSystem::Operation::Read, 4, {DosError::DiskMediaError, "media"});
    const MemoryTurn failed = PlayTurn(failing, padded.randoms);
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(AfterVerifying(failed), ReadErrorBlock("PLANET.NM", DosError::DiskMediaError))
        << Joined(failed.console);
}

TEST(ReadOnce, ATurnReadsEachFileOnceAndWritesEachChangedFileInFewWrites) {
    // Games of growing size: the reads and writes on the game's files stay
    // the same few, not one per record.
    for (const uint64_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        const GameImage image = GenerateGame(seed).image;
        MemoryFileSystem fs;
        LoadImage(fs, image);
        const MemoryTurn turn = PlayTurn(fs, image.randoms);
        ASSERT_EQ(turn.status, 0) << Joined(turn.console);
        const auto logLines = static_cast<int64_t>(turn.console.size());
        // MESSPNT.TMP is read in pieces: its count twice (the message check
        // of the run, the first message), and the pointers around its end.
        EXPECT_LE(fs.Count(MemoryFileSystem::Operation::Read), 25);
        // The log's lines are one write each; the game's files a few more.
        EXPECT_LE(fs.Count(MemoryFileSystem::Operation::Write) - logLines, 16);
    }
}

TEST(ReadOnce, RangesAFewKiBApartReachTheFileInOneWrite) {
    // A file of 64 KiB and changed ranges at the given offsets (8 bytes
    // each). Expected: as many writes as groups of ranges at most 4 KiB
    // apart, and the file as the ranges make it, the bytes between unchanged.
    struct Case {
        std::vector<int64_t> offsets;
        int64_t writes;
    };
    const Case cases[] = {
        {{100}, 1},
        {{100, 2000, 6104}, 1},        // gaps of 1892 and 4096 bytes
        {{100, 4205}, 2},              // a gap of 4097 bytes
        {{0, 3000, 20000, 21000}, 2},  // two groups
        {{65530}, 1},                  // past the end: the file grows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsets.front());
        std::vector<uint8_t> old(64 * 1024);
        for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
        MemoryFileSystem fs;
        fs.AddFile("/f", old);
        JournalFile file;
        file.beforeLength = static_cast<int64_t>(old.size());
        std::vector<uint8_t> expected = old;
        for (const int64_t at : c.offsets) {
            JournalRange range;
            range.offset = at;
            range.after.assign(8, 0xEE);
            if (expected.size() < static_cast<size_t>(at + 8)) expected.resize(static_cast<size_t>(at + 8));
            std::fill(expected.begin() + at, expected.begin() + at + 8, uint8_t{0xEE});
            file.ranges.push_back(range);
        }
        file.afterLength = static_cast<int64_t>(expected.size());
        std::unique_ptr<FileHandle> handle;
        ASSERT_FALSE(fs.Open("/f", OpenFor::ReadWrite, handle));
        ASSERT_FALSE(WriteJournalRanges(*handle, file));
        EXPECT_EQ(fs.Count(MemoryFileSystem::Operation::Write), c.writes);
        EXPECT_EQ(fs.Contents("/f"), expected);
    }
}

TEST(ReadOnce, TheCommitReadsAGrownMessageFileOnceForTheJournalAndTheRecordAlike) {
    // MESS.TMP made longer by whole blocks of 64 KiB before the turn: the
    // turn only appends to it, and the commit describes it once for the
    // journal and FARSPAN.LST together, so each block more is one read more.
    // Expected: the same game as without the padding (the padding kept) and
    // the reads grown by the blocks, not by two or three times as many.
    const int64_t kBlock = 64 * 1024;
    auto turnWith = [&](int64_t blocks, MemoryFileSystem& fs) {
        GameImage padded = Image();
        std::vector<uint8_t>& texts = padded.File("GAME/MESS.TMP");
        texts.resize(texts.size() + static_cast<size_t>(blocks * kBlock), 0x41);
        LoadImage(fs, padded);
        return PlayTurn(fs, padded.randoms);
    };
    MemoryFileSystem plain;
    const MemoryTurn plainTurn = turnWith(0, plain);
    ASSERT_EQ(plainTurn.status, 0) << Joined(plainTurn.console);
    for (const int64_t blocks : {int64_t{4}, int64_t{16}}) {
        SCOPED_TRACE(blocks);
        MemoryFileSystem big;
        const MemoryTurn bigTurn = turnWith(blocks, big);
        ASSERT_EQ(bigTurn.status, 0) << Joined(bigTurn.console);
        EXPECT_EQ(bigTurn.console, plainTurn.console);
        EXPECT_LE(
            big.Count(MemoryFileSystem::Operation::Read) - plain.Count(MemoryFileSystem::Operation::Read),
            blocks + 1);
    }
}

}  // namespace
