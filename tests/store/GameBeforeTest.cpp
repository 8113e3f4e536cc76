// The game as it stood before an interrupted run, put back from the run's
// journal wherever the run was killed: every file the run wrote back to its
// bytes and length before, the files it created gone, the journal gone; a
// journal that cannot give that back is refused and changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "store/GameBefore.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"

namespace {

struct RunCase {
    const char* what;
    std::function<void(FileSystem&)> writes;
    bool givesBack;        // false: the run removes a file, which no journal brings back
    bool untilCutInPlace;  // given back only until the commit cuts the file in place
};

void CutShort(FileSystem& fs, const std::string& path, int64_t length) {
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(fs.Open(path, OpenFor::ReadWrite, file));
    ASSERT_FALSE(file->Resize(length));
}

const RunCase kRuns[] = {
    {"records written in place and past the end",
     [](FileSystem& t) {
         Write(t, "/game/SHIP.HST", 2 + 107 * 7, Bytes(107, 0xB1));
         Write(t, "/game/UFO.HST", 78 * 40, Bytes(78 * 3, 0xB2));
     },
     true, false},
    {"a file created beside a record written",
     [](FileSystem& t) {
         Write(t, "/game/SHIPXY.HST", 8 * 20, Bytes(8, 0xB3));
         Write(t, "/game/MESS.TMP", 0, Bytes(40, 0xB4), OpenFor::Create);
     },
     true, false},
    {"a file cut short and written",
     [](FileSystem& t) {
         CutShort(t, "/game/FARSPAN.HST", 14 * 4);
         Write(t, "/game/FARSPAN.HST", 14, Bytes(14, 0xB5));
     },
     true, true},
    {"a file replaced whole",
     [](FileSystem& t) {
         Write(t, "/game/AUXHOST2.INI", 0, Text("farspan.exe GAME\r\n"), OpenFor::Truncate);
     },
     true, true},
    {"a file removed", [](FileSystem& t) { ASSERT_FALSE(t.Unlink("/game/UFO.HST")); }, false, true},
};

bool SameGameFiles(const MemoryFileSystem& a, const MemoryFileSystem& b) {
    for (const char* path : {"/game/SHIP.HST", "/game/SHIPXY.HST", "/game/UFO.HST", "/game/FARSPAN.HST",
                             "/game/AUXHOST2.INI", "/game/MESS.TMP"}) {
        if (a.Exists(path) != b.Exists(path)) return false;
        if (a.Exists(path) && a.Contents(path) != b.Contents(path)) return false;
    }
    return true;
}

TEST(TheGameBeforeAJournal, IsPutBackWhereverTheRunWasKilledOrRefusedUnchanged) {
    for (const RunCase& c : kRuns) {
        SCOPED_TRACE(c.what);
        int64_t wholeJournals = 0;
        for (int64_t killAt = 1;; ++killAt) {
            SCOPED_TRACE(killAt);
            MemoryFileSystem fs;
            SetUpGame(fs);
            const MemorySnapshot before = fs.Snapshot();
            MemoryFileSystem untouched;
            SetUpGame(untouched);
            fs.KillAtChange(killAt);
            bool killed = false;
            try {
                Transaction t(fs, kJournal);
                ASSERT_FALSE(t.Begin());
                c.writes(t);
                t.Commit();
            } catch (const SimulatedKill&) {
                killed = true;
            }
            fs.ClearFaults();
            fs.Revive();
            if (!killed) break;
            if (!fs.Exists(kJournal)) continue;
            const bool filesChanged = !SameGameFiles(fs, untouched);
            const MemorySnapshot interrupted = fs.Snapshot();
            if (PutBackTheGameBefore(fs, kJournal)) {
                ++wholeJournals;
                EXPECT_TRUE(c.givesBack);
                EXPECT_EQ(fs.Snapshot(), before);
            } else {
                // Only a journal with no whole list, a run that removes a
                // file, or one whose file is cut already, is refused; the
                // game stays as the kill left it.
                EXPECT_TRUE(!c.givesBack || c.untilCutInPlace || !filesChanged);
                EXPECT_EQ(fs.Snapshot(), interrupted);
            }
        }
        if (c.givesBack) {
            EXPECT_GT(wholeJournals, 0);
        }
    }
}

TEST(TheGameBeforeAJournal, IsRefusedWithoutAJournalThatReadsWhole) {
    const struct {
        const char* what;
        bool present;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no journal", false, {}},
        {"an empty journal", true, {}},
        {"bytes that are no journal", true, Bytes(64, 0x5A)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpGame(fs);
        if (c.present) fs.AddFile(kJournal, c.bytes);
        const MemorySnapshot before = fs.Snapshot();
        EXPECT_FALSE(PutBackTheGameBefore(fs, kJournal));
        EXPECT_EQ(fs.Snapshot(), before);
    }
}

}  // namespace
