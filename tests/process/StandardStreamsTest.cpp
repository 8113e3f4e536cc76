// The real farspan started the ways a host's scheduler or shell may start it:
// with standard descriptors closed, or writing its console into a pipe that
// nobody reads. The game's files and the log come out exactly as from a run
// with an ordinary console.
#include <gtest/gtest.h>

#include "ProcessGame.h"
#include "support/Programs.h"

namespace {

using Stream = SpawnOptions::Stream;

struct Console {
    const char* name;
    Stream in, out, err;
};

}  // namespace

TEST(StandardStreams, ARunWithoutAUsableConsoleLeavesTheSameFilesAndLog) {
    // Reference: a run with stdout captured. Then, each on a fresh copy of the
    // game: descriptors 0-2 closed, only stdout closed, stdout a pipe whose
    // reader is gone (SIGPIPE), stdout and stderr both broken pipes. Each run
    // ends with status 0 and leaves every file and the log as the reference
    // did: no console line lands in a game file, no signal ends the run.
    ProcessGame reference;
    SpawnOptions plain;
    plain.workingDirectory = reference.g.Root();
    const Spawned ran = Spawn(reference.Argv(), plain);
    ASSERT_TRUE(ran.exited);
    ASSERT_EQ(ran.status, 0) << ran.output;
    ASSERT_EQ(reference.Log().at(reference.Log().size() - 2), "Farspan finished.");
    ASSERT_EQ(reference.g.Messages().size(), 3u);  // the repair notice, the status report and the rules

    const Console cases[] = {
        {"all three closed", Stream::Closed, Stream::Closed, Stream::Closed},
        {"stdout closed", Stream::Inherit, Stream::Closed, Stream::Capture},
        {"stdout a broken pipe", Stream::Inherit, Stream::BrokenPipe, Stream::Capture},
        {"stdout and stderr broken pipes", Stream::Closed, Stream::BrokenPipe, Stream::BrokenPipe},
    };
    for (const Console& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessGame game;
        SpawnOptions options;
        options.workingDirectory = game.g.Root();
        options.in = c.in;
        options.out = c.out;
        options.err = c.err;
        const Spawned r = Spawn(game.Argv(), options);
        EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(Changed(reference.Files(), game.Files()), std::vector<std::string>{});
        EXPECT_EQ(game.Log(), reference.Log());
    }
}

TEST(StandardStreams, TheConsoleShowsWhatTheLogHolds) {
    // The reference run's console, read through a pipe, is the log's lines.
    ProcessGame game;
    SpawnOptions options;
    options.workingDirectory = game.g.Root();
    const Spawned r = Spawn(game.Argv(), options);
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> console;
    for (const std::string& line : Lines(r.output))
        if (line.rfind("Free Memory:", 0) != 0 && line.rfind("FSConfig resides in:", 0) != 0)
            console.push_back(line);
    EXPECT_EQ(console, game.Log());
}

TEST(StandardStreams, FsstatusWithoutAUsableConsoleEndsWithItsOwnStatusAndAWholeMap) {
    // fsstatus with its map, its standard output closed or a broken pipe: it
    // is not ended by a signal, ends with the status of its findings (0, the
    // run would complete), the map holds the map alone, and the game is as
    // it was.
    const Console cases[] = {
        {"stdout closed", Stream::Inherit, Stream::Closed, Stream::Capture},
        {"stdout a broken pipe", Stream::Inherit, Stream::BrokenPipe, Stream::Capture},
        {"all three closed", Stream::Closed, Stream::Closed, Stream::Closed},
    };
    for (const Console& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessGame game;
        const ProcessGame::FileMap before = game.Files();
        SpawnOptions options;
        options.workingDirectory = game.g.Root();
        options.in = c.in;
        options.out = c.out;
        options.err = c.err;
        const Spawned r = Spawn({BuiltProgram("fsstatus"), "--svg", "map.svg", "GAME"}, options);
        EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
        EXPECT_EQ(r.status, 0) << r.output;
        const auto bytes = GameDir::ReadBytes(game.g.InRoot("map.svg"));
        const std::string map(bytes.begin(), bytes.end());
        EXPECT_EQ(map.rfind("<?xml", 0), 0u);
        EXPECT_EQ(map.size() - map.rfind("</svg>\n"), 7u);
        ProcessGame::FileMap after = game.Files();
        after.erase("map.svg");
        EXPECT_EQ(Changed(before, after), std::vector<std::string>{});
    }
}
