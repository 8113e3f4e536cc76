// A session's steps come in one order: the lock, the recovery, then the
// transaction's begin, commit and close. A step out of that order, or after a
// step that stopped the session, is the program's fault and stops it, naming
// the step and where the session stood. What a program meets at run time (a
// journal that cannot be looked up, an abandon past the commit point) stays a
// result it tells in its own words.
#include <gtest/gtest.h>

#include <functional>

#include "store/Session.h"
#include "support/TransactionFixture.h"
#include "testkit/JournalBytes.h"

namespace {

const std::string kGame = "/w/GAME";

// What an earlier run left at the journal's path: no file, an empty one, or one that is committed
// in full but names a file the game must not touch. After recovery the first two leave the session
// ready to begin, the last leaves it ended.
enum class JournalLeft { None, Torn, Damaged };

// SHIP.HST gets 321 bytes of 0x21, three stretches of 107, so a write of 107 bytes at offset 107
// changes the middle one and leaves the file's length alone.
void SetUpSessionGame(MemoryFileSystem& fs, JournalLeft journal) {
    fs.AddDirectory("/w");
    fs.AddDirectory(kGame);
    fs.AddFile(kGame + "/SHIP.HST", Bytes(107 * 3, 0x21));
    if (journal == JournalLeft::Torn) fs.AddFile(kGame + "/FARSPAN.JNL", {});
    if (journal == JournalLeft::Damaged) {
        // Whole and committed, but naming a file outside the game directory.
        Journal damaged;
        JournalFile file;
        file.name = "../VICTIM";
        DescribeChange(file, Bytes(8, 1), Bytes(8, 2));
        damaged.files.push_back(file);
        std::vector<uint8_t> bytes = EncodeJournalList(damaged);
        // The commit record is computed from the list's bytes alone, so it must be made before it
        // is appended to them. That keeps the journal's fault down to the name in it, and recovery
        // has to refuse it for that name rather than as torn.
        const std::vector<uint8_t> commit = EncodeCommitRecord(bytes);
        bytes.insert(bytes.end(), commit.begin(), commit.end());
        fs.AddFile(kGame + "/FARSPAN.JNL", bytes);
    }
}

TEST(SessionDeathTest, AStepOutOfItsOrderStopsTheProgramNamingTheStepAndTheState) {
    struct Case {
        const char* what;
        JournalLeft journal;
        bool anotherHolds;                     // another program holds the lock from the start
        std::function<void(Session&)> before;  // the steps that come first
        std::function<void(Session&)> step;    // the step out of its order
        const char* line;                      // what it says before the program ends
    };
    const auto none = [](Session&) {};
    // The result of Lock is not checked here, because the cases in which another program holds the
    // lock use it too: there it fails and leaves the session ended, which the expected line shows.
    const auto lock = [](Session& s) { s.Lock(); };
    const auto lockAndRecover = [](Session& s) {
        s.Lock();
        s.Recover();
    };
    const auto begun = [](Session& s) {
        s.Lock();
        s.Recover();
        // A fatal assertion inside a lambda returns from the lambda and not from the test, so
        // after a failed Begin the case still goes on to its step.
        ASSERT_FALSE(s.Begin(JournalKind::Save));
    };
    const auto recover = [](Session& s) { s.Recover(); };
    const auto begin = [](Session& s) { DropError(s.Begin(JournalKind::Save)); };
    const auto commit = [](Session& s) { s.Commit(); };
    const auto close = [](Session& s) { s.Close(); };
    const Case cases[] = {
        {"a recovery before the lock", JournalLeft::Torn, false, none, recover,
         "Recover out of the session's order: the session is started"},
        {"a second recovery", JournalLeft::Torn, false, lockAndRecover, recover,
         "Recover out of the session's order: the session is ready"},
        {"a recovery while another program holds the game", JournalLeft::Torn, true, lock, recover,
         "Recover out of the session's order: the session is ended"},
        {"a second lock", JournalLeft::None, false, lock, [](Session& s) { s.Lock(); },
         "Lock out of the session's order: the session is locked"},
        {"a begin before the lock", JournalLeft::None, false, none, begin,
         "Begin out of the session's order: the session is started"},
        {"a begin before the recovery", JournalLeft::Torn, false, lock, begin,
         "Begin out of the session's order: the session is locked"},
        {"a begin after recovery kept a damaged journal", JournalLeft::Damaged, false, lockAndRecover, begin,
         "Begin out of the session's order: the session is ended"},
        {"a begin while another program holds the game", JournalLeft::None, true, lock, begin,
         "Begin out of the session's order: the session is ended"},
        {"a second begin", JournalLeft::None, false, begun, begin,
         "Begin out of the session's order: the session is begun"},
        {"a commit before the begin, a change written", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             Write(s.Files(), kGame + "/SHIP.HST", 107, Bytes(107, 0x77));
         },
         commit, "Commit out of the session's order: the session is ready"},
        {"a close before the commit", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             ASSERT_FALSE(s.Begin(JournalKind::Save));
             Write(s.Files(), kGame + "/SHIP.HST", 107, Bytes(107, 0x77));
         },
         close, "Close out of the session's order: the session is begun"},
        {"a second commit", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             ASSERT_FALSE(s.Begin(JournalKind::Save));
             s.Commit();
         },
         commit, "Commit out of the session's order: the session is applied"},
        {"a second close", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             ASSERT_FALSE(s.Begin(JournalKind::Save));
             s.Commit();
             s.Close();
         },
         close, "Close out of the session's order: the session is closed"},
        {"a commit after an abandon", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             ASSERT_FALSE(s.Begin(JournalKind::Save));
             ASSERT_FALSE(s.Abandon());
         },
         commit, "Commit out of the session's order: the session is abandoned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpSessionGame(fs, c.journal);
        // Declared before the session, so it is destroyed after it and another program's lock, if
        // taken, outlasts the whole case.
        GameLock other;
        if (c.anotherHolds) {
            ASSERT_FALSE(other.Take(fs, kGame + "/FARSPAN.LCK"));
        }
        const GameFiles files(fs, "/w", "GAME", "GAME\\");
        Session session(files, fs);
        c.before(session);
        // The steps before run in the test's own process. The step itself runs in the child that
        // EXPECT_DEATH starts, and the line is searched for as a pattern in what the child writes
        // to standard error.
        EXPECT_DEATH(c.step(session), c.line);
    }
}

TEST(Session, AJournalThatCannotBeLookedUpIsTheRecoveryAndTheBeginsErrorNothingBegun) {
    const struct {
        const char* what;
        bool lockFirst;
    } cases[] = {{"after the lock", true}, {"without the lock", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpSessionGame(fs, JournalLeft::None);
        const GameFiles files(fs, "/w", "GAME", "GAME\\");
        // The fault is set after GameFiles is built and before the session is, so that the
        // session's look-up for the journal meets it and not a listing made earlier.
        fs.FailAt(MemoryFileSystem::Operation::List, 1, {DosError::DeviceIo, "Input/output error"});
        Session session(files, fs);
        ASSERT_EQ(session.JournalLookUp().error.dos, DosError::DeviceIo);
        // Without the lock, Recover and Begin would normally stop the program; here they return
        // the look-up's error instead, so that error is told before the order of the steps is
        // judged.
        if (c.lockFirst) {
            ASSERT_TRUE(session.Lock().Held());
        }
        // State and files are noted after the optional lock, so what the lock itself changes is
        // not counted against Recover and Begin.
        const TransactionState state = session.State();
        const MemorySnapshot before = fs.Snapshot();
        const RecoveryResult recovered = session.Recover();
        EXPECT_EQ(recovered.outcome, RecoveryResult::Outcome::Failed);
        EXPECT_EQ(recovered.failure.error.dos, DosError::DeviceIo);
        EXPECT_EQ(recovered.failure.fileName, "FARSPAN.JNL");
        const StoreFailure begun = session.Begin(JournalKind::Save);
        EXPECT_EQ(begun.error.dos, DosError::DeviceIo);
        EXPECT_EQ(begun.fileName, "FARSPAN.JNL");
        EXPECT_EQ(session.State(), state);
        EXPECT_EQ(fs.Snapshot(), before);
    }
}

TEST(Session, AnAbandonPastTheCommitPointIsRefusedAndTheJournalKept) {
    MemoryFileSystem fs;
    SetUpSessionGame(fs, JournalLeft::None);
    const GameFiles files(fs, "/w", "GAME", "GAME\\");
    Session session(files, fs);
    ASSERT_TRUE(session.Lock().Held());
    ASSERT_FALSE(session.Recover().Stops());
    ASSERT_FALSE(session.Begin(JournalKind::Save));
    Write(session.Files(), kGame + "/SHIP.HST", 107, Bytes(107, 0x77));
    ASSERT_TRUE(session.Commit().ok());
    // An Abandon at this point returns an error and does not stop the program, unlike a second
    // Commit. The refusal leaves the state alone, which is why Close below still succeeds.
    EXPECT_EQ(session.Abandon().dos, DosError::BadFileMode);
    EXPECT_TRUE(session.PastCommitPoint());
    EXPECT_TRUE(fs.Exists(kGame + "/FARSPAN.JNL"));
    EXPECT_EQ(session.Close().outcome, CloseResult::Outcome::Removed);
    EXPECT_FALSE(fs.Exists(kGame + "/FARSPAN.JNL"));
}

TEST(SessionDeathTest, TheLockStaysTheSessionsAfterASecondLockStoppedAProgram) {
    MemoryFileSystem fs;
    SetUpSessionGame(fs, JournalLeft::None);
    const GameFiles files(fs, "/w", "GAME", "GAME\\");
    Session session(files, fs);
    ASSERT_TRUE(session.Lock().Held());
    // The second Lock ends a child process that works on its own copy of the in-memory file
    // system, so the session here still stands where the first Lock left it.
    EXPECT_DEATH(session.Lock(), "Lock out of the session's order");
    GameLock other;
    EXPECT_EQ(other.Take(fs, kGame + "/FARSPAN.LCK").dos, DosError::FileAlreadyOpen);
    // Only the Release comes between the refused Take and the one that succeeds, so it was the
    // session's lock that stood in the way.
    session.Release();
    EXPECT_FALSE(other.Take(fs, kGame + "/FARSPAN.LCK"));
}

}  // namespace
