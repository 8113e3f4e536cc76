// A transaction over the in-memory file system: what the run writes is seen
// by its own reads at once, reaches the files only at the commit, and then
// exactly as the same writes made directly would have left them; links and
// modes stay, files to be created exist only at the commit, and the number of
// syncs does not grow with the number of writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "store/Digest.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"

namespace {

TEST(Transaction, ReadsSeeTheRunsWritesAndTheFilesSeeNothingBeforeTheCommit) {
    // A game of one file; two records written; read back inside, compared outside.
    MemoryFileSystem fs;
    SetUpGame(fs);
    const MemorySnapshot before = fs.Snapshot();
    Transaction t(fs, kJournal);
    ASSERT_FALSE(t.Begin());
    std::unique_ptr<FileHandle> ships;
    ASSERT_FALSE(t.Open("/game/SHIP.HST", OpenFor::ReadWrite, ships));
    // The second write lies over the end of the first: bytes 2 to 5 become ABCD, then 4 and 5
    // become xy, so the read from 0 must give the file's own two bytes, then ABxy. Reads therefore
    // have to join the file with the pending writes in the order they were made.
    ASSERT_FALSE(ships->WriteAt(2, "ABCD", 4));
    ASSERT_FALSE(ships->WriteAt(4, "xy", 2));
    char back[6] = {};
    ASSERT_FALSE(ships->ReadAt(0, back, 6));
    // The literal is split because a hex escape takes in as many hex digits as follow: unsplit,
    // the A and B would become part of \x02.
    EXPECT_EQ(std::string(back, 6), std::string("\x01\x02"
                                                "ABxy",
                                                6));
    MemorySnapshot now = fs.Snapshot();
    now.erase(kJournal);
    EXPECT_EQ(now, before);

    ASSERT_TRUE(t.Commit().ok());
    ASSERT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
    std::vector<uint8_t> expected = fs.Contents("/game/SHIP.HST");
    EXPECT_EQ(std::string(expected.begin(), expected.begin() + 6), std::string("\x01\x02"
                                                                               "ABxy",
                                                                               6));
    EXPECT_FALSE(fs.Exists(kJournal));
}

TEST(Transaction, ACommittedRunLeavesTheFilesAsTheSameWritesMadeDirectly) {
    // Each case a script of opens, writes, cuts and removals; played once
    // through a transaction and once straight on a copy, the files must agree.
    struct Case {
        const char* what;
        std::function<void(FileSystem&)> script;
    };
    const Case cases[] = {
        {"overwrite in the middle", [](FileSystem& f) { Write(f, "/game/SHIP.HST", 100, Bytes(107, 7)); }},
        {"append past the end", [](FileSystem& f) { Write(f, "/game/UFO.HST", 78 * 40, Bytes(78, 9)); }},
        {"write far past the end leaves zeros between",
         [](FileSystem& f) { Write(f, "/game/FARSPAN.HST", 5000, Bytes(14, 3)); }},
        {"a missing file created and written",
         [](FileSystem& f) {
             Write(f, "/game/MESS.TMP", 0, Bytes(30, 60), OpenFor::Create);
             Write(f, "/game/MESSPNT.TMP", 0, Bytes(10, 1), OpenFor::Create);
         }},
        {"a missing file created empty",
         [](FileSystem& f) { Write(f, "/game/ALIENSHP.HST", 0, {}, OpenFor::Create); }},
        {"cut and written shorter",
         [](FileSystem& f) {
             Write(f, "/game/AUXHOST2.INI", 0, Text("FARSPAN.EXE G\r\n"), OpenFor::Truncate);
         }},
        {"cut, then written longer",
         [](FileSystem& f) { Write(f, "/game/AUXHOST2.INI", 0, Bytes(900, 65), OpenFor::Truncate); }},
        {"removed, then made afresh",
         [](FileSystem& f) {
             ASSERT_FALSE(f.Unlink("/game/FARSPAN.HST"));
             Write(f, "/game/FARSPAN.HST", 0, Bytes(140, 2), OpenFor::Create);
         }},
        {"removed for good", [](FileSystem& f) { ASSERT_FALSE(f.Unlink("/game/UFO.HST")); }},
        {"resized shorter, then extended",
         [](FileSystem& f) {
             std::unique_ptr<FileHandle> h;
             ASSERT_FALSE(f.Open("/game/SHIP.HST", OpenFor::ReadWrite, h));
             // The old bytes from 50 on are dropped by the cut and must not come back when the
             // file is stretched to 300. Keeping just the final length of 300 would miss that; the
             // write at 200 then falls in the stretched part.
             ASSERT_FALSE(h->Resize(50));
             ASSERT_FALSE(h->Resize(300));
             ASSERT_FALSE(h->WriteAt(200, "z", 1));
         }},
        {"many records, some rewritten as they were",
         [](FileSystem& f) {
             for (int n = 0; n < 500; ++n) {
                 const std::vector<uint8_t> same = Record(n);
                 Write(f, "/game/SHIP.HST", 2 + n * 107,
                       n % 3 == 0 ? Bytes(107, static_cast<uint8_t>(n)) : same);
             }
         }},
    };
    for (const Case& c : cases) {
        MemoryFileSystem direct, through;
        SetUpGame(direct);
        SetUpGame(through);
        c.script(direct);
        Transaction t(through, kJournal);
        ASSERT_FALSE(t.Begin()) << c.what;
        c.script(t);
        const CommitResult result = t.Commit();
        EXPECT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
        EXPECT_TRUE(result.ok()) << c.what << ": " << result.failure.fileName << " "
                                 << result.failure.error.dos;
        // The whole file systems are compared, not just the files the script named. The direct
        // copy has no journal, so this also shows that Close removed it and that no other file was
        // left behind.
        EXPECT_EQ(through.Snapshot(), direct.Snapshot()) << c.what;
    }
}

TEST(Transaction, EachChangeIsDescribedAsTheFileStandsAndAgainAfterALaterWrite) {
    // A first script, then the description of the changes, then a second
    // script. Expected: the description says what the first left (the
    // digests of the file and of its appended bytes, every byte replaced
    // below the old length with its old and new value), and the commit leaves
    // the files as both scripts made directly.
    struct Case {
        const char* what;
        std::function<void(FileSystem&)> first, then;
    };
    const auto none = [](FileSystem&) {};
    const Case cases[] = {
        {"ships rewritten, nothing after",
         [](FileSystem& f) { Write(f, "/game/SHIP.HST", 300, Bytes(2000, 7)); }, none},
        {"ships rewritten across a block, rewritten again",
         [](FileSystem& f) { Write(f, "/game/SHIP.HST", 65000, Bytes(1000, 7)); },
         [](FileSystem& f) { Write(f, "/game/SHIP.HST", 65400, Bytes(30, 8)); }},
        {"two changes a few bytes apart, then appended",
         [](FileSystem& f) {
             Write(f, "/game/UFO.HST", 10, Bytes(3, 1));
             Write(f, "/game/UFO.HST", 20, Bytes(3, 1));
         },
         [](FileSystem& f) { Write(f, "/game/UFO.HST", 78 * 40, Bytes(78, 9)); }},
        {"appended, then cut shorter than before",
         [](FileSystem& f) { Write(f, "/game/FARSPAN.HST", 140, Bytes(14, 3)); },
         [](FileSystem& f) {
             std::unique_ptr<FileHandle> h;
             ASSERT_FALSE(f.Open("/game/FARSPAN.HST", OpenFor::ReadWrite, h));
             ASSERT_FALSE(h->Resize(20));
         }},
        {"created, then removed",
         [](FileSystem& f) { Write(f, "/game/MESS.TMP", 0, Bytes(30, 60), OpenFor::Create); },
         [](FileSystem& f) { ASSERT_FALSE(f.Unlink("/game/MESS.TMP")); }},
        {"removed, then made afresh", [](FileSystem& f) { ASSERT_FALSE(f.Unlink("/game/SHIPXY.HST")); },
         [](FileSystem& f) { Write(f, "/game/SHIPXY.HST", 0, Bytes(40, 2), OpenFor::Create); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three copies of one game: direct gets both scripts and is what the commit must match,
        // middle stops after the first and is what the description must match, through is the
        // transaction's own.
        MemoryFileSystem direct, middle, through;
        SetUpGame(direct);
        SetUpGame(middle);
        SetUpGame(through);
        const MemoryFileSystem& original = through;
        const MemorySnapshot old = original.Snapshot();
        c.first(direct);
        c.then(direct);
        c.first(middle);
        Transaction t(through, kJournal);
        ASSERT_FALSE(t.Begin());
        c.first(t);
        std::vector<FileChange*> changes;
        // Asking for the description must not end the run, since the second script writes
        // afterwards. The checks come before that script, as the description holds for the files
        // as they stand now.
        ASSERT_FALSE(t.DescribeWritten(changes));
        ASSERT_FALSE(changes.empty());
        for (const FileChange* change : changes) {
            SCOPED_TRACE(change->path);
            if (change->entry.removed) {
                EXPECT_FALSE(middle.Exists(change->path));
                continue;
            }
            // A file the run created has no old entry and counts as empty: for MESS.TMP the old
            // length is 0 and the new 30.
            const std::vector<uint8_t> was =
                old.count(change->path) != 0 ? old.at(change->path).bytes : std::vector<uint8_t>{};
            const std::vector<uint8_t> now = middle.Contents(change->path);
            EXPECT_EQ(change->entry.beforeLength, static_cast<int64_t>(was.size()));
            EXPECT_EQ(change->entry.afterLength, static_cast<int64_t>(now.size()));
            EXPECT_EQ(change->afterDigest, DigestWords(now.data(), now.size()));
            // The length old and new have in common. Below it changes are told as replaced ranges,
            // above it by the digest of the appended bytes. MESS.TMP goes from 0 to 30 bytes, so
            // this is 0 and all 30 are appended; in a file cut shorter nothing is.
            const size_t grown = std::min(was.size(), now.size());
            EXPECT_EQ(change->appendedDigest, DigestWords(now.data() + grown, now.size() - grown));
            // The bytes replaced, put back over the new ones, give the old ones.
            std::vector<uint8_t> back(now.begin(), now.begin() + static_cast<int64_t>(grown));
            for (const JournalRange& range : change->replaced) {
                // A range swaps bytes for as many others and may not reach past the common length;
                // growth belongs to the appended part.
                ASSERT_EQ(range.before.size(), range.after.size());
                ASSERT_LE(range.offset + static_cast<int64_t>(range.before.size()),
                          static_cast<int64_t>(grown));
                EXPECT_TRUE(std::equal(range.after.begin(), range.after.end(), now.begin() + range.offset));
                std::copy(range.before.begin(), range.before.end(), back.begin() + range.offset);
            }
            // A change missing from the ranges would leave its new bytes in back and fail here, so
            // this shows that the ranges are complete as well as right. How near changes are
            // grouped is left open: bytes 10 to 12 and 20 to 22 of UFO.HST may come as one range
            // or two.
            EXPECT_TRUE(std::equal(back.begin(), back.end(), was.begin()));
        }
        c.then(t);
        ASSERT_TRUE(t.Commit().ok());
        EXPECT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
        EXPECT_EQ(through.Snapshot(), direct.Snapshot());
    }
}

TEST(Transaction, AbandonedOrHeldBackTheFilesAreAsBeforeAndNothingIsCreated) {
    // The same writes, one run abandoned, one stopped by its gate just before the commit point.
    for (bool gate : {false, true}) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        const MemorySnapshot before = fs.Snapshot();
        Transaction t(fs, kJournal);
        ASSERT_FALSE(t.Begin());
        Write(t, "/game/SHIP.HST", 2, Bytes(107, 5));
        Write(t, "/game/MESS.TMP", 0, Bytes(20, 40), OpenFor::Create);
        EntryInfo info;
        ASSERT_FALSE(t.Inspect("/game/MESS.TMP", info));
        EXPECT_EQ(info.kind, EntryKind::Regular);
        EXPECT_EQ(info.size, 20);
        std::vector<std::string> names;
        ASSERT_FALSE(t.List("/game", names));
        EXPECT_NE(std::find(names.begin(), names.end(), "MESS.TMP"), names.end());
        // The run lists the new file and gives its size as 20 while the disk has none, so Inspect
        // and List answer from the pending writes.
        EXPECT_FALSE(fs.Exists("/game/MESS.TMP"));
        if (gate) {
            // A gate that answers false turns the commit back before its point. Commit then undoes
            // the run by itself, with neither Abandon nor Close called.
            t.SetCommitGate([] { return false; });
            EXPECT_EQ(t.Commit().outcome, CommitResult::Outcome::Undone);
        } else {
            ASSERT_FALSE(t.Abandon());
        }
        // The snapshot dates from before Begin, so the journal must be gone here too.
        EXPECT_EQ(fs.Snapshot(), before) << (gate ? "held back by the gate" : "abandoned");
    }
}

TEST(Transaction, ALinkStaysALinkAndAModeStays) {
    // SHIP.HST is a link to a shared file, UFO.HST has mode 0600; both are written.
    MemoryFileSystem fs;
    SetUpGame(fs);
    fs.AddDirectory("/shared");
    fs.AddFile("/shared/ship.hst", Bytes(2 + 107 * 10, 1));
    ASSERT_FALSE(fs.Unlink("/game/SHIP.HST"));
    ASSERT_FALSE(fs.SyncDirectory("/game"));
    fs.AddSymbolicLink("/game/SHIP.HST", "../shared/ship.hst");
    fs.SetMode("/game/UFO.HST", 0600);
    Transaction t(fs, kJournal);
    ASSERT_FALSE(t.Begin());
    Write(t, "/game/SHIP.HST", 2, Bytes(107, 8));
    Write(t, "/game/UFO.HST", 0, Bytes(78, 8), OpenFor::Truncate);
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
    const MemorySnapshot after = fs.Snapshot();
    // Byte 2 is the first the run wrote, 8 over a 1. Had the commit put a new file in place of the
    // link, the kind would be Regular and the shared file would still hold 1 there.
    EXPECT_EQ(after.at("/game/SHIP.HST").kind, EntryKind::SymbolicLink);
    EXPECT_EQ(after.at("/shared/ship.hst").bytes[2], 8);
    EXPECT_EQ(after.at("/game/UFO.HST").mode, 0600u);
    EXPECT_EQ(after.at("/game/UFO.HST").bytes.size(), 78u);
}

TEST(Transaction, TheSyncsOfACommitDoNotGrowWithTheWrites) {
    // 1, 50 and 500 ship records in two files; a created file adds one sync of the journal.
    struct Case {
        int records;
        bool creates;
        int syncs;  // Begin's directory, journal, two files, directory; to create, the journal and directory
                    // once more
    };
    // Without a created file: Begin's directory, the journal, SHIP.HST, SHIPXY.HST and the closing
    // directory make 5, whether 2 writes or 1000 were made. A created file adds its own sync
    // besides the journal's and the directory's second one, which makes 8.
    const Case cases[] = {{1, false, 5}, {50, false, 5}, {500, false, 5}, {500, true, 8}};
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        Transaction t(fs, kJournal);
        ASSERT_FALSE(t.Begin());
        for (int n = 0; n < c.records; ++n) {
            Write(t, "/game/SHIP.HST", 2 + n * 107, Bytes(107, 0xEE));
            Write(t, "/game/SHIPXY.HST", n * 8, Bytes(8, 0xEE));
        }
        if (c.creates) Write(t, "/game/MESS.TMP", 0, Bytes(10, 50), OpenFor::Create);
        // Counted from after Begin, whose directory sync is therefore missing from the difference
        // and put back by the + 1 below; for 5 syncs the file system itself sees 4 from here on.
        const int64_t before = fs.Syncs();
        ASSERT_TRUE(t.Commit().ok());
        ASSERT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
        EXPECT_EQ(t.Syncs(), c.syncs) << c.records << " records";
        EXPECT_EQ(fs.Syncs() - before + 1, c.syncs) << c.records << " records";
    }
}

TEST(Transaction, RewritingTheSameBytesChangesNoFileAndSyncsNoFile) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    const MemorySnapshot before = fs.Snapshot();
    Transaction t(fs, kJournal);
    ASSERT_FALSE(t.Begin());
    // Each record is written with the bytes it already has. The commit finds no difference, so of
    // the usual 5 syncs the journal's and the files' fall away and the two of the directory stay.
    for (int n = 0; n < 20; ++n) Write(t, "/game/SHIP.HST", 2 + n * 107, Record(n));
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
    EXPECT_EQ(fs.Snapshot(), before);
    EXPECT_EQ(t.Syncs(), 2);  // the journal's directory at the start and at the end
}

TEST(Transaction, AJournalLeftByAnInterruptedRunIsNeverCut) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    fs.AddFile(kJournal, Bytes(40, 1));
    Transaction t(fs, kJournal);
    // Begin refuses rather than empties a journal that is already there, as its bytes may be all
    // that can complete or undo the earlier run. Recovery has to deal with it first.
    EXPECT_EQ(t.Begin().dos, DosError::FileAlreadyExists);
    EXPECT_EQ(fs.Contents(kJournal), Bytes(40, 1));
}

TEST(Transaction, AFullDiskIsMetBeforeTheCommitPoint) {
    // Room for the journal but not for the growth of UFO.HST: the commit is
    // undone and names the file; then a file size limit, the same.
    for (bool sizeLimit : {false, true}) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        const MemorySnapshot before = fs.Snapshot();
        Transaction t(fs, kJournal);
        ASSERT_FALSE(t.Begin());
        // UFO.HST has 40 records of 78 bytes, 3,120 in all; this write starts at 7,800 and ends at
        // 23,400. The file thus grows by 20,280 bytes, which is 78 * 260, and the zeros between
        // 3,120 and 7,800 count as growth.
        Write(t, "/game/UFO.HST", 78 * 100, Bytes(78 * 200, 3));
        if (sizeLimit) {
            fs.SetFileSizeLimit(22000);  // the journal of 20,280 bytes fits, UFO.HST of 23,400 does not
        } else {
            const MemorySnapshot now = fs.Snapshot();
            int64_t used = 0;
            for (const auto& [path, entry] : now) used += static_cast<int64_t>(entry.bytes.size());
            // The journal takes up about the 20,280 bytes of the growth, which leaves no more than
            // 1,000 free, far too little for the file itself to grow by as much again.
            fs.SetCapacity(used + 78 * 260 + 1000);  // the journal fits, the growth of 78 * 260 does not
        }
        const CommitResult result = t.Commit();
        EXPECT_EQ(result.outcome, CommitResult::Outcome::Undone);
        EXPECT_EQ(result.failure.error.dos, DosError::DiskFull);
        // Naming UFO.HST and not the journal shows that the journal did fit and the file's growth
        // was what failed. The size limit is told as DiskFull too.
        EXPECT_EQ(result.failure.fileName, "UFO.HST");
        EXPECT_EQ(result.failure.access, StoreFailure::Access::Writing);
        fs.ClearFaults();
        EXPECT_EQ(fs.Snapshot(), before);
    }
}

}  // namespace

TEST(Transaction, TheRunWritesOnlyBeforeTheCommitAndNothingPastItsPointIsAbandoned) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    Transaction t(fs, kJournal);
    EXPECT_EQ(t.State(), TransactionState::Ready);
    ASSERT_FALSE(t.Begin());
    EXPECT_EQ(t.State(), TransactionState::Begun);
    Write(t, "/game/SHIP.HST", 2, Bytes(107, 0x5C));
    std::unique_ptr<FileHandle> held;
    // Opened before the commit and kept, to show that a handle from the run goes dead with it: its
    // write gives BadFileNumber, while opening anew through the transaction gives BadFileMode.
    ASSERT_FALSE(t.Open("/game/UFO.HST", OpenFor::ReadWrite, held));
    ASSERT_TRUE(t.Commit().ok());
    EXPECT_EQ(t.State(), TransactionState::Applied);
    EXPECT_TRUE(t.PastCommitPoint());
    EXPECT_EQ(t.Abandon().dos, DosError::BadFileMode);
    EXPECT_TRUE(fs.Exists(kJournal)) << "abandoned past the commit point";
    EXPECT_EQ(held->WriteAt(0, "x", 1).dos, DosError::BadFileNumber);
    EXPECT_EQ(TryWrite(t, "/game/UFO.HST", 0, Bytes(1, 1)).dos, DosError::BadFileMode);
    EXPECT_EQ(t.Close().outcome, CloseResult::Outcome::Removed);
    EXPECT_EQ(t.State(), TransactionState::Closed);
    EXPECT_FALSE(fs.Exists(kJournal));

    // A new run at the same journal path can begin because Close removed the first one's journal;
    // Begin would refuse if it were still there.
    Transaction undone(fs, kJournal);
    ASSERT_FALSE(undone.Begin());
    Write(undone, "/game/SHIP.HST", 2, Bytes(107, 0x5D));
    EXPECT_FALSE(undone.Abandon());
    EXPECT_EQ(undone.State(), TransactionState::Abandoned);
    EXPECT_FALSE(undone.Abandon()) << "a second abandon does nothing";
    EXPECT_FALSE(fs.Exists(kJournal));
    EXPECT_EQ(TryWrite(undone, "/game/SHIP.HST", 0, Bytes(1, 1)).dos, DosError::BadFileMode);
}

// A Transaction used by itself begins as ready, where a Session begins as started and becomes
// ready with its recovery. An Abandon before Begin returns no error but still ends the
// transaction, so a Begin after it stops the program.
TEST(TransactionDeathTest, BeginCommitAndCloseOutOfTheirOrderStopTheProgram) {
    // Begin and Commit come once, Close only once the files are complete.
    const struct {
        const char* what;
        std::function<void(Transaction&)> before;
        std::function<void(Transaction&)> step;
        const char* line;
    } cases[] = {
        {"a close before the begin", [](Transaction&) {}, [](Transaction& t) { t.Close(); },
         "Close out of the session's order: the session is ready"},
        {"a commit before the begin", [](Transaction&) {}, [](Transaction& t) { t.Commit(); },
         "Commit out of the session's order: the session is ready"},
        {"a second begin", [](Transaction& t) { ASSERT_FALSE(t.Begin()); },
         [](Transaction& t) { DropError(t.Begin()); },
         "Begin out of the session's order: the session is begun"},
        {"a second commit",
         [](Transaction& t) {
             ASSERT_FALSE(t.Begin());
             Write(t, "/game/SHIP.HST", 2, Bytes(107, 0x5C));
             t.Commit();
         },
         [](Transaction& t) { t.Commit(); }, "Commit out of the session's order: the session is applied"},
        {"a second close",
         [](Transaction& t) {
             ASSERT_FALSE(t.Begin());
             // Nothing was written, yet the commit counts as made, so the first Close is in order
             // and the second is not.
             t.Commit();
             t.Close();
         },
         [](Transaction& t) { t.Close(); }, "Close out of the session's order: the session is closed"},
        {"a commit after an abandon",
         [](Transaction& t) {
             ASSERT_FALSE(t.Begin());
             ASSERT_FALSE(t.Abandon());
         },
         [](Transaction& t) { t.Commit(); }, "Commit out of the session's order: the session is abandoned"},
        {"a begin after an abandon", [](Transaction& t) { ASSERT_FALSE(t.Abandon()); },
         [](Transaction& t) { DropError(t.Begin()); },
         "Begin out of the session's order: the session is abandoned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpGame(fs);
        Transaction t(fs, kJournal);
        c.before(t);
        // Only the step runs under EXPECT_DEATH, so a stop in the steps before it would end the
        // test itself and not pass for the expected one.
        EXPECT_DEATH(c.step(t), c.line);
    }
}
