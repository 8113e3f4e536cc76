// One program at a time on a game, with real processes: a farspan run held
// mid-run (its console is a full pipe, so it waits at its console with the
// game locked) against a second farspan, against fsmessages and fsstatus
// reading the game meanwhile; and a farspan started while another program
// holds the game's lock, as fsconfig does while it saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "ProcessGame.h"
#include "store/GameLock.h"
#include "support/Programs.h"

namespace {

const std::string kRefused = "Another farspan or fsconfig is working on this game; nothing was changed.";

bool LockHeld(const ProcessGame& game) {
    LockState state = LockState::Free;
    // A lock file not there yet reads as a free lock.
    DropError(GameLock::Query(SystemFileSystem(), game.g.InGame("FARSPAN.LCK"), state));
    return state == LockState::Held;
}

}  // namespace

TEST(OneAtATime, ASecondRunAndTheReadersMeetARunAtWork) {
    // The first farspan takes the game and waits at its console (a full pipe).
    // Meanwhile: a second farspan is refused on the console only (status 4,
    // the log untouched); fsmessages and fsstatus say a run is in progress
    // and still read. Then the first run goes on and completes; the turn is
    // processed once, exactly as by a run alone.
    ProcessGame alone;
    ASSERT_EQ(SpawnIn(alone.g.Root(), alone.Argv()).status, 0);

    ProcessGame game;
    FullPipe console;
    SpawnOptions held;
    held.workingDirectory = game.g.Root();
    held.out = SpawnOptions::Stream::Given;
    held.givenOut = console.write;
    held.err = SpawnOptions::Stream::Inherit;
    RunningChild first(game.Argv(), held);
    // Waits for the first run to hold the game (a minute's cap for a machine
    // under load, not a timing).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!LockHeld(game) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(LockHeld(game));
    const auto logBefore = GameDir::ReadBytes(game.g.InGame("FARSPAN.LOG"));

    const Spawned second = SpawnIn(game.g.Root(), game.Argv());
    EXPECT_EQ(second.status, 4);
    EXPECT_EQ(second.output, kRefused + "\n");
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FARSPAN.LOG")), logBefore);

    const Spawned messages = SpawnIn(game.g.Root(), {BuiltProgram("fsmessages"), "GAME"});
    EXPECT_EQ(messages.status, 0);
    EXPECT_NE(messages.output.find("A farspan run is in progress.\n"), std::string::npos) << messages.output;
    EXPECT_NE(messages.output.find("No messages: there is no MESSPNT.TMP"), std::string::npos);
    const Spawned status = SpawnIn(game.g.Root(), {BuiltProgram("fsstatus"), "GAME"});
    EXPECT_NE(status.output.find("A farspan run is in progress."), std::string::npos) << status.output;

    console.Drain();
    const Spawned r = first.Wait();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(game.Log(), alone.Log());
    EXPECT_EQ(Changed(alone.Files(), game.Files()), std::vector<std::string>{});
}

TEST(OneAtATime, ARunWhileAnotherProgramHoldsTheGameChangesNothing) {
    // The game's lock held by another program (as fsconfig holds it while it
    // saves): farspan is refused with status 4 and changes nothing, the log
    // included; once the lock is gone the run goes through.
    ProcessGame game;
    GameDir::WriteBytes(game.g.InGame("FARSPAN.LOG"), {'o', 'l', 'd'});
    const auto before = game.Files();
    GameLock saving;
    ASSERT_FALSE(saving.Take(SystemFileSystem(), game.g.InGame("FARSPAN.LCK")));
    const Spawned refused = SpawnIn(game.g.Root(), game.Argv());
    EXPECT_EQ(refused.status, 4);
    EXPECT_EQ(refused.output, kRefused + "\n");
    EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FARSPAN.LOG")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    saving.Release();
    EXPECT_EQ(SpawnIn(game.g.Root(), game.Argv()).status, 0);
}
