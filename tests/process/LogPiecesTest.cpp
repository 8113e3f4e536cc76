// The log a real run holds in memory: a run ended by a fault still leaves the
// lines it had reported.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProcessGame.h"
#include "Spawn.h"

namespace {

// Whether the process waits in a write to its standard output (the number of
// the call it is in, then its arguments, as Linux shows them).
bool WritingToStandardOutput(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string call, fd;
    in >> call >> fd;
    return call == "1" && fd == "0x1";
}

}  // namespace

TEST(LogPieces, ARunEndedByAFaultLeavesTheLinesItReported) {
    // The run's console is a full pipe: the run waits there, before its
    // commit, its log's lines held. A fault ends it (SIGSEGV); the log then
    // holds every line up to the commit, as a whole run wrote them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's build leaves a fault to the sanitizer";
#endif
    ProcessGame alone;
    ASSERT_EQ(SpawnIn(alone.g.Root(), alone.Argv()).status, 0);
    std::vector<std::string> expected = alone.Log();
    ASSERT_GE(expected.size(), 3u);
    ASSERT_EQ(expected[expected.size() - 2], "Farspan finished.");
    expected.resize(expected.size() - 2);

    ProcessGame game;
    FullPipe console;
    SpawnOptions held;
    held.workingDirectory = game.g.Root();
    held.out = SpawnOptions::Stream::Given;
    held.givenOut = console.write;
    held.err = SpawnOptions::Stream::Inherit;
    RunningChild run(game.Argv(), held);
    // A minute's cap for a machine under load, not a timing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!WritingToStandardOutput(run.Pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(WritingToStandardOutput(run.Pid()));
    ::kill(run.Pid(), SIGSEGV);
    const Spawned ended = run.Wait();
    EXPECT_FALSE(ended.exited);
    EXPECT_EQ(ended.signal, SIGSEGV);
    EXPECT_EQ(game.Log(), expected);
}
