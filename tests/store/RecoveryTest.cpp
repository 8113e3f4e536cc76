// Recovery from the journal an interrupted run leaves: a journal cut anywhere
// before its commit record is undone, a committed one is completed from any
// state on the way, files changed since are left alone with the journal kept,
// and a file error during recovery keeps the journal for the next try.
#include <gtest/gtest.h>

#include <functional>

#include "store/ForwardingFileSystem.h"
#include "store/Journal.h"
#include "store/Recovery.h"
#include "store/Transaction.h"
#include "support/TransactionFixture.h"
#include "testkit/JournalBytes.h"

namespace {

// Whether a journal waits, its status look made without an error.
bool Awaits(FileSystem& fs, const std::string& journal) {
    bool awaits = false;
    EXPECT_FALSE(InterruptedRunAwaits(fs, journal, awaits));
    return awaits;
}

// Runs a transaction that changes three files and creates one, killed at the
// given change (0: not killed); returns the states before and after.
struct Played {
    MemorySnapshot before, after;
};

void Script(FileSystem& f) {
    Write(f, "/game/SHIP.HST", 2 + 107 * 3, Bytes(107, 0xA1));
    Write(f, "/game/UFO.HST", 78 * 40, Bytes(78 * 2, 0xA2));
    Write(f, "/game/MESS.TMP", 0, Bytes(25, 0xA3), OpenFor::Create);
    Write(f, "/game/AUXHOST2.INI", 0, Text("FARSPAN.EXE GAME\r\n"), OpenFor::Truncate);
}

Played Play(MemoryFileSystem& fs, int64_t killAt) {
    Played p;
    SetUpGame(fs);
    p.before = fs.Snapshot();
    {
        MemoryFileSystem reference;
        SetUpGame(reference);
        Script(reference);
        p.after = reference.Snapshot();
    }
    fs.KillAtChange(killAt);
    try {
        Transaction t(fs, kJournal);
        if (!t.Begin()) {
            Script(t);
            if (t.Commit().ok()) t.Close();
        }
    } catch (const SimulatedKill&) {
    }
    fs.ClearFaults();
    return p;
}

// The journal as a committed run leaves it: played, killed right after the commit point.
std::vector<uint8_t> CommittedJournal() {
    for (int64_t n = 1;; ++n) {
        MemoryFileSystem fs;
        Play(fs, n);
        fs.Revive();
        if (!fs.Exists(kJournal)) continue;
        std::vector<uint8_t> bytes = fs.Contents(kJournal);
        if (JournalStateOf(bytes) == JournalState::Committed) return bytes;
    }
}

TEST(Recovery, AJournalCutAnywhereBeforeItsCommitRecordIsUndone) {
    // The committed journal cut at every length short of whole, over the
    // files as they stood before the run (with the created file there, empty).
    const std::vector<uint8_t> whole = CommittedJournal();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        const MemorySnapshot before = fs.Snapshot();
        fs.AddFile("/game/MESS.TMP", {});
        fs.AddFile(kJournal, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<int64_t>(cut)));
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Undone) << "cut at " << cut;
        MemorySnapshot now = fs.Snapshot();
        // Past the list the journal names MESS.TMP and recovery removes it; before, it cannot know.
        if (now.count("/game/MESS.TMP") != 0) {
            EXPECT_EQ(JournalStateOf(
                          std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<int64_t>(cut))),
                      JournalState::Torn)
                << "cut at " << cut;
            now.erase("/game/MESS.TMP");
        }
        EXPECT_EQ(now, before) << "cut at " << cut;
    }
}

TEST(Recovery, ACommittedJournalIsCompletedFromAnyStateOnTheWay) {
    // Killed at every change after the commit point: recovery completes the run.
    int completed = 0;
    for (int64_t n = 1; n < 200; ++n) {
        MemoryFileSystem fs;
        const Played p = Play(fs, n);
        fs.Revive();
        if (!fs.Exists(kJournal)) continue;
        if (JournalStateOf(fs.Contents(kJournal)) != JournalState::Committed) continue;
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Completed) << "killed at change " << n;
        EXPECT_EQ(fs.Snapshot(), p.after) << "killed at change " << n;
        ++completed;
    }
    EXPECT_GE(completed, 5);  // the four files and the journal's removal
}

TEST(Recovery, AFileLargerThanAReadOfTheCommitIsCompletedFromAnyStateOnTheWay) {
    // A message file of 200 000 bytes, each byte its offset's low bits, so
    // that a digest taken of the wrong bytes shows; each script changes it in
    // a few places, one cutting it between the places. Killed at every change
    // after the commit point, recovery must complete it as the same writes
    // made directly leave it; not killed, the commit must.
    struct Case {
        const char* what;
        std::function<void(FileSystem&)> script;
    };
    const Case cases[] = {
        {"three records far apart",
         [](FileSystem& f) {
             Write(f, "/game/MESS.TMP", 10, Bytes(30, 0xB1));
             Write(f, "/game/MESS.TMP", 70000, Bytes(30, 0xB2));
             Write(f, "/game/MESS.TMP", 199990, Bytes(10, 0xB3));
         }},
        {"cut inside a read, then written below the cut",
         [](FileSystem& f) {
             std::unique_ptr<FileHandle> h;
             ASSERT_FALSE(f.Open("/game/MESS.TMP", OpenFor::ReadWrite, h));
             ASSERT_FALSE(h->Resize(150001));
             ASSERT_FALSE(h->WriteAt(100000, "cut", 3));
         }},
        {"cut, then grown past its old end",
         [](FileSystem& f) {
             std::unique_ptr<FileHandle> h;
             ASSERT_FALSE(f.Open("/game/MESS.TMP", OpenFor::ReadWrite, h));
             ASSERT_FALSE(h->Resize(90000));
             ASSERT_FALSE(h->WriteAt(210000, "end", 3));
         }},
    };
    std::vector<uint8_t> messages(200000);
    for (size_t i = 0; i < messages.size(); ++i) messages[i] = static_cast<uint8_t>(i * 7 + i / 251);
    for (const Case& c : cases) {
        MemoryFileSystem reference;
        SetUpGame(reference);
        reference.AddFile("/game/MESS.TMP", messages);
        c.script(reference);
        const MemorySnapshot after = reference.Snapshot();
        int completed = 0;
        for (int64_t n = 0; n < 60; ++n) {
            MemoryFileSystem fs;
            SetUpGame(fs);
            fs.AddFile("/game/MESS.TMP", messages);
            fs.KillAtChange(n);
            try {
                Transaction t(fs, kJournal);
                if (!t.Begin()) {
                    c.script(t);
                    if (t.Commit().ok()) t.Close();
                }
            } catch (const SimulatedKill&) {
            }
            fs.ClearFaults();
            fs.Revive();
            if (n == 0) {
                EXPECT_EQ(fs.Snapshot(), after) << c.what << ", not killed";
                continue;
            }
            if (!fs.Exists(kJournal)) continue;
            if (JournalStateOf(fs.Contents(kJournal)) != JournalState::Committed) continue;
            const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Completed) << c.what << ", killed at change " << n;
            EXPECT_EQ(fs.Snapshot(), after) << c.what << ", killed at change " << n;
            ++completed;
        }
        EXPECT_GE(completed, 2) << c.what;  // the message file and the journal's removal
    }
}

TEST(Recovery, FilesChangedSinceAreLeftAloneAndTheJournalIsKept) {
    // After the commit point, the host changes a file: a byte outside the
    // run's ranges, a byte inside them, the length, the file removed.
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&)> change;
    };
    const Case cases[] = {
        {"a ship the run did not touch",
         [](MemoryFileSystem& f) { Write(f, "/game/SHIP.HST", 2 + 107 * 9, Bytes(3, 0)); }},
        {"the ship the run wrote",
         [](MemoryFileSystem& f) { Write(f, "/game/SHIP.HST", 2 + 107 * 3, Bytes(1, 0x55)); }},
        {"UFO.HST longer than either",
         [](MemoryFileSystem& f) { Write(f, "/game/UFO.HST", 78 * 50, Bytes(78, 1)); }},
        {"SHIP.HST removed", [](MemoryFileSystem& f) { ASSERT_FALSE(f.Unlink("/game/SHIP.HST")); }},
        {"AUXHOST2.INI replaced",
         [](MemoryFileSystem& f) { Write(f, "/game/AUXHOST2.INI", 0, Text("X\r\n"), OpenFor::Truncate); }},
    };
    const std::vector<uint8_t> journal = CommittedJournal();
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        c.change(fs);
        fs.AddFile(kJournal, journal);
        const MemorySnapshot changed = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::FilesChanged) << c.what;
        EXPECT_EQ(fs.Snapshot(), changed) << c.what;
    }
}

TEST(Recovery, AFileErrorDuringRecoveryKeepsTheJournalAndTheNextTryCompletes) {
    // The n-th write or sync of the recovery fails; a second recovery finishes the run.
    const std::vector<uint8_t> journal = CommittedJournal();
    MemoryFileSystem reference;
    SetUpGame(reference);
    Script(reference);
    for (auto operation : {MemoryFileSystem::Operation::Write, MemoryFileSystem::Operation::Sync,
                           MemoryFileSystem::Operation::Read}) {
        for (int64_t n = 1; n <= 6; ++n) {
            MemoryFileSystem fs;
            SetUpGame(fs);
            fs.AddFile(kJournal, journal);
            fs.FailAt(operation, n, {DosError::DeviceIo, "Input/output error"});
            const RecoveryResult first = RecoverInterruptedRun(fs, kJournal);
            fs.ClearFaults();
            if (first.outcome == RecoveryResult::Outcome::Completed) {
                EXPECT_FALSE(fs.Exists(kJournal));
            } else {
                EXPECT_EQ(first.outcome, RecoveryResult::Outcome::Failed);
                EXPECT_EQ(first.failure.error.dos, DosError::DeviceIo);
                EXPECT_TRUE(fs.Exists(kJournal));
                EXPECT_EQ(RecoverInterruptedRun(fs, kJournal).outcome, RecoveryResult::Outcome::Completed);
            }
            EXPECT_EQ(fs.Snapshot(), reference.Snapshot())
                << "operation " << static_cast<int>(operation) << " " << n;
        }
    }
}

TEST(Recovery, AJournalThatCannotBeLookedAtIsNeitherThereNorMissing) {
    // The journal's own status look fails, with a committed journal there and
    // with none: nothing is written, the start stops, and its line claims no
    // journal; the reader's question gets the error too.
    const FsError eio{DosError::DeviceIo, "Input/output error"};
    for (const bool there : {true, false}) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        if (there) fs.AddFile(kJournal, CommittedJournal());
        const MemorySnapshot before = fs.Snapshot();
        fs.FailAt(MemoryFileSystem::Operation::Inspect, 1, eio);
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::NotLookedAt) << there;
        EXPECT_TRUE(r.Stops());
        EXPECT_TRUE(r.FileFailed());
        EXPECT_EQ(r.failure.error.dos, DosError::DeviceIo);
        EXPECT_EQ(r.failure.fileName, "FARSPAN.JNL");
        EXPECT_EQ(r.failure.access, StoreFailure::Access::Reading);
        EXPECT_STREQ(r.Line(),
                     "FARSPAN.JNL could not be looked at: whether a run was interrupted is not known; "
                     "nothing was changed.");
        EXPECT_EQ(fs.Snapshot(), before) << there;
        fs.FailAt(MemoryFileSystem::Operation::Inspect, 1, eio);
        bool awaits = true;
        EXPECT_EQ(InterruptedRunAwaits(fs, kJournal, awaits).dos, DosError::DeviceIo);
        EXPECT_FALSE(awaits);
        EXPECT_EQ(Awaits(fs, kJournal), there);
    }
}

TEST(Recovery, NoJournalNoRecoveryAndTheLinesAreTheProgramsOwn) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    const RecoveryResult none = RecoverInterruptedRun(fs, kJournal);
    EXPECT_EQ(none.outcome, RecoveryResult::Outcome::Nothing);
    EXPECT_EQ(none.Line(), nullptr);
    EXPECT_FALSE(Awaits(fs, kJournal));
    fs.AddFile(kJournal, {});
    EXPECT_TRUE(Awaits(fs, kJournal));
    const RecoveryResult undone = RecoverInterruptedRun(fs, kJournal);
    EXPECT_STREQ(undone.Line(), "Recovered an interrupted run: its changes were undone.");
    RecoveryResult completed;
    completed.outcome = RecoveryResult::Outcome::Completed;
    EXPECT_STREQ(completed.Line(),
                 "Recovered an interrupted run: it had completed; this turn is not processed again.");
}

}  // namespace

namespace {

// The journal's handle as a disk shows a sparse file: its bytes, then zeros
// up to the length it claims; every read counted.
class SparseJournal final : public ForwardingHandle {
  public:
    SparseJournal(std::unique_ptr<FileHandle> file, int64_t length, int64_t& reads)
        : ForwardingHandle(std::move(file)), length_(length), reads_(reads) {}
    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        ++reads_;
        return ForwardingHandle::ReadAt(offset, buffer, n);
    }
    FsError Size(int64_t& size) override {
        size = length_;
        return FsOk();
    }

  private:
    int64_t length_;
    int64_t& reads_;
};

// The in-memory disk with two faults of the real one at the journal: a
// journal that claims a length (sparse), and an open that creates the
// journal and then fails at its first status look.
class JournalDisk final : public ForwardingFileSystem {
  public:
    explicit JournalDisk(MemoryFileSystem& base) : ForwardingFileSystem(base) {}
    int64_t claimedLength = 0;  // 0: the journal's own
    bool failAfterCreating = false;
    int64_t reads = 0;

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        if (path != kJournal) return base_.Open(path, mode, file);
        if (FsError e = base_.Open(path, mode, file)) return e;
        if (failAfterCreating && mode == OpenFor::Truncate) {
            file.reset();
            return {DosError::DeviceIo, "Input/output error"};
        }
        if (claimedLength > 0) file = std::make_unique<SparseJournal>(std::move(file), claimedLength, reads);
        return FsOk();
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override {
        if (FsError e = base_.Inspect(path, info)) return e;
        if (path == kJournal && claimedLength > 0 && info.kind == EntryKind::Regular)
            info.size = claimedLength;
        return FsOk();
    }
};

TEST(Recovery, AJournalLongerThan64MiBIsDamagedByItsLengthAloneAndNotRead) {
    // A committed journal on a disk that shows it longer, its tail sparse: up
    // to 64 MiB it is read (and damaged by the bytes past its records); one
    // byte more, or 20 GB, and it is damaged unread. Nothing is written, and
    // the reader's question reads nothing of it either.
    struct Case {
        int64_t length;
        bool read;
    };
    const Case cases[] = {
        {kMaxJournalLength, true}, {kMaxJournalLength + 1, false}, {int64_t{20} << 30, false}};
    EXPECT_EQ(kMaxJournalLength, int64_t{64} << 20);
    for (const Case& c : cases) {
        MemoryFileSystem memory;
        SetUpGame(memory);
        memory.AddFile(kJournal, CommittedJournal());
        const MemorySnapshot before = memory.Snapshot();
        JournalDisk disk(memory);
        disk.claimedLength = c.length;
        const RecoveryResult r = RecoverInterruptedRun(disk, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Damaged) << c.length;
        EXPECT_EQ(disk.reads > 0, c.read) << c.length;
        EXPECT_EQ(memory.Snapshot(), before) << c.length;
        if (!c.read) {
            EXPECT_TRUE(Awaits(disk, kJournal));
            EXPECT_EQ(disk.reads, 0) << c.length;
        }
    }
}

TEST(Recovery, AJournalWhoseOpenFailsAfterCreatingItIsRemovedAndAnnouncesNothing) {
    // The journal's open creates it, then fails (its first status look): the
    // transaction does not begin, no journal is left, and the next start has
    // nothing to recover.
    MemoryFileSystem memory;
    SetUpGame(memory);
    const MemorySnapshot before = memory.Snapshot();
    JournalDisk disk(memory);
    disk.failAfterCreating = true;
    Transaction t(disk, kJournal);
    EXPECT_EQ(t.Begin().dos, DosError::DeviceIo);
    EXPECT_EQ(memory.Snapshot(), before);
    EXPECT_FALSE(Awaits(memory, kJournal));
    EXPECT_EQ(RecoverInterruptedRun(memory, kJournal).outcome, RecoveryResult::Outcome::Nothing);
}

}  // namespace
