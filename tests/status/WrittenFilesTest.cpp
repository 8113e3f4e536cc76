// The files the run writes besides its records, as the run checks them at
// its opening: whatever stands at MESSPNT.TMP, MESS.TMP or FARSPAN.LOG stops
// fsstatus's next run exactly when it stops farspan, with the check that
// names the fix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "StatusGame.h"
#include "support/TestCase.h"

// Each case gets a fresh game, lets its setUp put something odd at one of the names, then runs
// Status and Farspan on that same directory. The Checks section must match the table line for
// line, and both exit statuses must agree on whether the run stops. Status goes first, so it
// judges what setUp left and not anything a farspan run wrote.
TEST(WrittenFiles, WhatStandsAtAMessageFileOrTheLogStopsTheRunAsFarspanStops) {
    struct In {
        const char* what;
        std::function<void(StatusGame&)> setUp;
    };
    struct Out {
        // Compared as a whole, so an extra or missing line fails the case too.
        std::vector<std::string> checks;  // the Checks section
        int farspanStatus;
    };
    const TestCase<In, Out> cases[] = {
        {{"both missing", [](StatusGame& g) { std::filesystem::remove(g.g.InGame("MESS.TMP")); }},
         {{"    all good"}, 0}},
        {{"MESS.TMP a directory",
          [](StatusGame& g) {
              // The name must be free before a directory can be made there; remove merely returns
              // false when nothing stands at it.
              std::filesystem::remove(g.g.InGame("MESS.TMP"));
              std::filesystem::create_directory(g.g.InGame("MESS.TMP"));
          }},
         {{"    STOP MESS.TMP (ROOT/GAME/MESS.TMP) is a directory: put the game's own file in its place"},
          1}},
        {{"MESSPNT.TMP a FIFO",
          [](StatusGame& g) {
              std::filesystem::remove(g.g.InGame("MESSPNT.TMP"));
              // mkfifo fails on a name already taken, hence the removal first. The assertion
              // leaves only this lambda, not the test.
              ASSERT_EQ(::mkfifo(g.g.InGame("MESSPNT.TMP").c_str(), 0644), 0);
          }},
         {{"    STOP MESSPNT.TMP (ROOT/GAME/MESSPNT.TMP) is not a regular file (a FIFO, device or socket): "
           "put "
           "the game's own file in its place"},
          1}},
        {{"MESS.TMP a link to no file",
          [](StatusGame& g) {
              std::filesystem::remove(g.g.InGame("MESS.TMP"));
              // The target is never made, so the name is taken yet leads nowhere; the expected
              // text is the one a FIFO gets.
              std::filesystem::create_symlink(g.g.InRoot("gone"), g.g.InGame("MESS.TMP"));
          }},
         {{"    STOP MESS.TMP (ROOT/GAME/MESS.TMP) is not a regular file (a FIFO, device or socket): put the "
           "game's own file in its place"},
          1}},
        {{"FARSPAN.LOG a link to a file",
          [](StatusGame& g) {
              // The target is a real regular file, so what stops the run here is the link itself.
              GameDir::WriteBytes(g.g.InRoot("elsewhere.log"), {'x'});
              std::filesystem::create_symlink(g.g.InRoot("elsewhere.log"), g.g.InGame("FARSPAN.LOG"));
          }},
         {{"    STOP FARSPAN.LOG (ROOT/GAME/FARSPAN.LOG) is a symbolic link, and farspan never writes its "
           "log "
           "through one: move it away, and the run makes a new log"},
          1}},
        {{"FARSPAN.LOG a directory",
          [](StatusGame& g) { std::filesystem::create_directory(g.g.InGame("FARSPAN.LOG")); }},
         {{"    STOP FARSPAN.LOG (ROOT/GAME/FARSPAN.LOG) is a directory: put the game's own file in its "
           "place"},
          1}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        StatusGame game;
        c.input.setUp(game);
        game.g.CloseFiles();
        const auto out = game.Status();
        EXPECT_EQ(SectionOf(game.Lines(out), "Checks"), c.expected.checks) << game.Text(out);
        // Any nonzero farspan status maps to 1 here.
        EXPECT_EQ(out.status, c.expected.farspanStatus == 0 ? 0 : 1);
        EXPECT_EQ(game.Farspan().status, c.expected.farspanStatus);
    }
}
