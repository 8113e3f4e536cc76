// SIGINT, SIGTERM and SIGHUP against a run: before the commit point they undo
// it (status 3, every game file as before); from the commit point on they
// wait until the commit is done, and the turn is complete. The real program
// meets the signal the moment it starts listening (it was sent while the
// signal was blocked); the signal during a phase or during the commit is
// raised by the test's own run of the turn.
#include <gtest/gtest.h>

#include <csignal>

#include "ProcessGame.h"
#include "main/Phases.h"
#include "platform/Process.h"
#include "support/Programs.h"
#include "turn/Driver.h"
#include "turn/Random.h"

namespace {

const std::string kRule = "----------------------------";

std::vector<std::string> StoppedBy(const std::string& signal) {
    return {"    ==> Stopped by " + signal,
            "Farspan Error:",
            kRule,
            "No file of the game was changed.",
            kRule,
            "Aborting program."};
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t n) {
    if (lines.size() < n) return lines;
    return {lines.end() - static_cast<long>(n), lines.end()};
}

// Forwards every call to the machine's file system; the first write to
// SHIP.HST raises SIGTERM first. With the run's transaction that write is
// the commit bringing SHIP.HST to its new state, after the commit point.
class SignalAtShipWrite : public FileSystem {
  public:
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        const FsError error = base_.Open(path, mode, file);
        if (!error && path.size() >= 8 && path.compare(path.size() - 8, 8, "SHIP.HST") == 0)
            file = std::make_unique<Handle>(std::move(file), raised_);
        return error;
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override { return base_.Inspect(path, info); }
    FsError List(const std::string& d, std::vector<std::string>& names) override {
        return base_.List(d, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override { return base_.Rename(from, to); }
    FsError Unlink(const std::string& path) override { return base_.Unlink(path); }
    FsError SyncDirectory(const std::string& d) override { return base_.SyncDirectory(d); }
    FsError ReadLink(const std::string& path, std::string& t) override { return base_.ReadLink(path, t); }
    std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
    bool Raised() const { return raised_; }

  private:
    class Handle : public FileHandle {
      public:
        Handle(std::unique_ptr<FileHandle> inner, bool& raised) : inner_(std::move(inner)), raised_(raised) {}
        FsError ReadAt(int64_t o, void* b, size_t n) override { return inner_->ReadAt(o, b, n); }
        FsError WriteAt(int64_t o, const void* b, size_t n) override {
            if (!raised_) {
                raised_ = true;
                std::raise(SIGTERM);
            }
            return inner_->WriteAt(o, b, n);
        }
        FsError Size(int64_t& s) override { return inner_->Size(s); }
        FsError Resize(int64_t l) override { return inner_->Resize(l); }
        FsError Reserve(int64_t o, int64_t l) override { return inner_->Reserve(o, l); }
        FsError Sync() override { return inner_->Sync(); }
        FsError TryLock() override { return inner_->TryLock(); }
        FsError QueryLock(LockState& s) override { return inner_->QueryLock(s); }

      private:
        std::unique_ptr<FileHandle> inner_;
        bool& raised_;
    };
    FileSystem& base_ = SystemFileSystem();
    bool raised_ = false;
};

void RaiseSigterm(Run&) {
    std::raise(SIGTERM);
}

// The whole turn in this process with the given phases, stop signals noted
// as farspan notes them.
int RunHere(const ProcessGame& game, const std::vector<Phase>& phases, FileSystem& fs) {
    CatchStopSignals();
    ScriptedRandom random({});
    Environment env{game.g.Root(), nullptr, &random, 123456, fs};
    env.runTime = kTestRunTime;
    const int status = ProcessTurn(env, "GAME", phases);
    CatchStopSignals();  // the next run in this process starts with none noted
    return status;
}

}  // namespace

TEST(Signals, AStopSignalBeforeTheCommitUndoesTheRealRun) {
    // farspan started with SIGINT, SIGTERM or SIGHUP pending: it stops at its
    // first check with status 3, the log names the signal and ends with the
    // abort block, and no game file is changed, added or left behind.
    const std::pair<int, const char*> cases[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : cases) {
        SCOPED_TRACE(name);
        ProcessGame game;
        const auto before = game.Files();
        SpawnOptions options;
        options.workingDirectory = game.g.Root();
        options.pendingSignals = {signal};
        const Spawned r = Spawn(game.Argv(), options);
        EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(Tail(game.Log(), 6), StoppedBy(name));
        EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
    }
}

TEST(Signals, ASignalDuringAPhaseUndoesTheRun) {
    // SIGTERM arrives after the repair phase has changed SHIP.HST and
    // FARSPAN.HST (in the run): the next phase does not start, status 3, and
    // every game file is as before the run.
    ProcessGame game;
    const auto before = game.Files();
    std::vector<Phase> phases = FarspanPhases();
    size_t after = 0;
    while (after < phases.size() &&
           std::string(phases[after].progress) != "Processing ships repairing Farspans")
        ++after;
    ASSERT_LT(after, phases.size());
    phases.insert(phases.begin() + static_cast<long>(after) + 1, Phase{"A signal arrives", RaiseSigterm});
    EXPECT_EQ(RunHere(game, phases, SystemFileSystem()), 3);
    const auto log = game.Log();
    EXPECT_EQ(Tail(log, 6), StoppedBy("SIGTERM"));
    EXPECT_EQ(log.at(log.size() - 7), "A signal arrives");
    EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
}

TEST(Signals, ASignalDuringTheCommitWaitsForItsEnd) {
    // SIGTERM arrives while the commit writes SHIP.HST: the commit goes on,
    // the run ends as completed (status 0, "Farspan finished."), and the
    // files are those of an undisturbed run (in this process too, so that
    // FARSPAN.LST keeps the same time).
    ProcessGame plain;
    ASSERT_EQ(RunHere(plain, FarspanPhases(), SystemFileSystem()), 0);
    ProcessGame game;
    SignalAtShipWrite fs;
    EXPECT_EQ(RunHere(game, FarspanPhases(), fs), 0);
    EXPECT_TRUE(fs.Raised());
    EXPECT_EQ(game.Log(), plain.Log());
    EXPECT_EQ(Changed(plain.Files(), game.Files()), std::vector<std::string>{});
}
