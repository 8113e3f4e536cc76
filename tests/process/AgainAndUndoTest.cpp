// farspan --again and --undo as the host types them, with the real program:
// a turn run twice is refused with one line, --again processes it once more,
// --undo takes that run back and finds nothing more to take back after it;
// a second spelling of a game file stops the run and the undo alike.
#include <gtest/gtest.h>

#include "ProcessGame.h"
#include "support/Programs.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ProcessGame::FileMap WithoutRecord(ProcessGame::FileMap files) {
    files.erase("GAME/FARSPAN.LST");
    return files;
}

}  // namespace

TEST(AgainAndUndo, TheRealFarspanTakesItsOptionBeforeTheGame) {
    ProcessGame game;
    const std::string farspan = game.Argv().front();
    ASSERT_EQ(SpawnIn(game.g.Root(), game.Argv()).status, 0);
    const auto first = game.Files();
    const auto firstLog = game.Log();
    ASSERT_TRUE(first.count("GAME/FARSPAN.LST"));

    const Spawned twice = SpawnIn(game.g.Root(), game.Argv());
    EXPECT_EQ(twice.status, 0);
    EXPECT_TRUE(StartsWith(twice.output, "This turn was processed already (")) << twice.output;
    EXPECT_TRUE(EndsWith(twice.output, "): nothing was changed. farspan --again processes it once more.\n"))
        << twice.output;
    EXPECT_EQ(twice.output.find('\n'), twice.output.size() - 1) << twice.output;
    EXPECT_EQ(Changed(first, game.Files()), std::vector<std::string>{});
    EXPECT_EQ(game.Log(), firstLog);

    const Spawned again = SpawnIn(game.g.Root(), {farspan, "--again", "GAME"});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(EndsWith(again.output, "Farspan finished.\n \n")) << again.output;
    EXPECT_NE(Changed(first, game.Files()), std::vector<std::string>{});

    const Spawned undo = SpawnIn(game.g.Root(), {farspan, "--undo", "GAME"});
    EXPECT_EQ(undo.status, 0);
    EXPECT_TRUE(StartsWith(undo.output, "Took back the run of ")) << undo.output;
    EXPECT_TRUE(EndsWith(undo.output, ": the game's files are as they were before it.\n")) << undo.output;
    // MESS.TMP keeps the texts of the run taken back: nothing points at them.
    const auto messages = game.Files().at("GAME/MESS.TMP");
    EXPECT_GT(messages.size(), first.at("GAME/MESS.TMP").size());
    auto firstWithTexts = WithoutRecord(first);
    firstWithTexts["GAME/MESS.TMP"] = messages;
    EXPECT_EQ(Changed(firstWithTexts, WithoutRecord(game.Files())), std::vector<std::string>{});
    EXPECT_EQ(game.Log(), std::vector<std::string>{undo.output.substr(0, undo.output.size() - 1)});

    const Spawned none = SpawnIn(game.g.Root(), {farspan, "--undo", "GAME"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.output, "There is no run to take back.\n");
    // The first run is recognised again: the turn is not processed a third time.
    const Spawned third = SpawnIn(game.g.Root(), game.Argv());
    EXPECT_EQ(third.status, 0);
    EXPECT_TRUE(StartsWith(third.output, "This turn was processed already (")) << third.output;
}

TEST(AgainAndUndo, ASecondSpellingAfterARunStopsTheRunAndTheUndoAlike) {
    // After a run, a fresh ship.hst beside SHIP.HST: neither the plain run
    // nor --undo answers from the record; both stop on the two spellings,
    // and no file changes.
    ProcessGame game;
    const std::string farspan = game.Argv().front();
    ASSERT_EQ(SpawnIn(game.g.Root(), game.Argv()).status, 0);
    GameDir::WriteBytes(game.g.InGame("ship.hst"), {1, 2, 3});
    const auto files = game.Files();
    const std::string clash = "SHIP.HST is there in more than one spelling, one DOS file with two contents:";
    for (const std::vector<std::string>& argv :
         {game.Argv(), std::vector<std::string>{farspan, "--undo", "GAME"}}) {
        SCOPED_TRACE(argv[1]);
        const Spawned run = SpawnIn(game.g.Root(), argv);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(clash), std::string::npos) << run.output;
        EXPECT_EQ(Changed(files, game.Files()), std::vector<std::string>{});
    }
}
