// A session's steps come in one order: the lock, the recovery, then the
// transaction's begin, commit and close. A step out of that order, or after a
// step that stopped the session, is refused with the session's own error and
// changes nothing: no journal begun, read or removed, no file written, and the
// session stands where it stood.
#include <gtest/gtest.h>

#include <functional>

#include "store/Session.h"
#include "support/TransactionFixture.h"
#include "testkit/JournalBytes.h"

namespace {

const std::string kGame = "/w/GAME";

enum class JournalLeft { None, Torn, Damaged };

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
        const std::vector<uint8_t> commit = EncodeCommitRecord(bytes);
        bytes.insert(bytes.end(), commit.begin(), commit.end());
        fs.AddFile(kGame + "/FARSPAN.JNL", bytes);
    }
}

TEST(Session, AStepOutOfItsOrderIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        JournalLeft journal;
        bool anotherHolds;                      // another program holds the lock from the start
        std::function<void(Session&)> before;   // the steps that come first
        std::function<FsError(Session&)> step;  // the step out of its order: its error
    };
    const auto none = [](Session&) {};
    const auto lock = [](Session& s) { s.Lock(); };
    const auto lockAndRecover = [](Session& s) {
        s.Lock();
        s.Recover();
    };
    const auto recover = [](Session& s) { return s.Recover().failure.error; };
    const auto begin = [](Session& s) { return s.Begin(JournalKind::Save).error; };
    const Case cases[] = {
        {"a recovery before the lock", JournalLeft::Torn, false, none, recover},
        {"a second recovery", JournalLeft::Torn, false, lockAndRecover, recover},
        {"a recovery while another program holds the game", JournalLeft::Torn, true, lock, recover},
        {"a second lock", JournalLeft::None, false, lock, [](Session& s) { return s.Lock().failure.error; }},
        {"a begin before the lock", JournalLeft::None, false, none, begin},
        {"a begin before the recovery", JournalLeft::Torn, false, lock, begin},
        {"a begin after recovery kept a damaged journal", JournalLeft::Damaged, false, lockAndRecover, begin},
        {"a begin while another program holds the game", JournalLeft::None, true, lock, begin},
        {"a second begin", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             s.Begin(JournalKind::Save);
         },
         begin},
        {"a commit before the begin, a change written", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             Write(s.Files(), kGame + "/SHIP.HST", 107, Bytes(107, 0x77));
         },
         [](Session& s) { return s.Commit().failure.error; }},
        {"a close before the commit", JournalLeft::None, false,
         [](Session& s) {
             s.Lock();
             s.Recover();
             s.Begin(JournalKind::Save);
             Write(s.Files(), kGame + "/SHIP.HST", 107, Bytes(107, 0x77));
         },
         [](Session& s) { return s.Close().failure.error; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpSessionGame(fs, c.journal);
        GameLock other;
        if (c.anotherHolds) {
            ASSERT_FALSE(other.Take(fs, kGame + "/FARSPAN.LCK"));
        }
        const GameFiles files(fs, "/w", "GAME", "GAME\\");
        Session session(files, fs);
        c.before(session);
        const SessionStep step = session.Step();
        const MemorySnapshot before = fs.Snapshot();
        const FsError error = c.step(session);
        EXPECT_EQ(error.dos, DosError::BadFileMode);
        EXPECT_EQ(error.system, "Out of the session's order");
        EXPECT_EQ(session.Step(), step);
        EXPECT_EQ(fs.Snapshot(), before);
    }
}

TEST(Session, TheLockStaysTheSessionsAfterASecondLockIsRefused) {
    MemoryFileSystem fs;
    SetUpSessionGame(fs, JournalLeft::None);
    const GameFiles files(fs, "/w", "GAME", "GAME\\");
    Session session(files, fs);
    ASSERT_TRUE(session.Lock().Held());
    EXPECT_EQ(session.Lock().outcome, LockResult::Outcome::NotTaken);
    GameLock other;
    EXPECT_EQ(other.Take(fs, kGame + "/FARSPAN.LCK").dos, DosError::FileAlreadyOpen);
    session.Release();
    EXPECT_FALSE(other.Take(fs, kGame + "/FARSPAN.LCK"));
}

}  // namespace
