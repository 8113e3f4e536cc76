// The add-on's own files are never written through a symbolic link: a
// FARSPAN.LST, FARSPAN.JNL or FARSPAN.LCK that is a link (to a file outside
// the game, or to nothing) or no regular file stops the real farspan and
// farspan --undo with its remedy, and the link, its target and every game
// file stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "ProcessGame.h"
#include "Spawn.h"

namespace fsys = std::filesystem;

namespace {

// The match is on a whole line, so an expected text must equal one full line of output; where it
// stands among the others is not checked.
bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Starting bytes of the file outside the game. The recordLinked case replaces them, so later
// checks compare with what is read back after the setup, not with this constant.
const std::vector<uint8_t> kNotes = {'k', 'e', 'e', 'p'};

// Ten setups, each tried with --again and with --undo, give twenty passes. Each pass makes a fresh
// game, completes one plain run, puts the odd entry in place, then runs farspan again and compares
// status, output and files.
TEST(OwnFiles, AnOwnFileThatIsALinkOrNoFileStopsTheRunWithItsRemedy) {
    struct Case {
        const char* what;
        const char* file;
        // Called after a completed run and after notes is written, so it may replace either file.
        std::function<void(ProcessGame&, const std::string& path, const std::string& notes)> put;
        int status;
        std::vector<std::string> lines;  // among the output
    };
    auto linkToNotes = [](ProcessGame&, const std::string& path, const std::string& notes) {
        // create_symlink fails on a name that exists, so the old entry goes first; remove only
        // returns false when there is none.
        fsys::remove(path);
        fsys::create_symlink(notes, path);
    };
    auto linkToNothing = [](ProcessGame& game, const std::string& path, const std::string&) {
        fsys::remove(path);
        // The target is never created here. A create that followed the link would make "gone",
        // which the check at the end of each pass looks for.
        fsys::create_symlink(game.g.InRoot("gone"), path);
    };
    auto recordLinked = [](ProcessGame&, const std::string& path, const std::string& notes) {
        // The record of the run moved out of the game and linked in.
        fsys::rename(path, notes);
        // The link leads to the record the run itself wrote, so a refusal here must come from the
        // link and not from bad contents.
        fsys::create_symlink(notes, path);
    };
    auto directory = [](ProcessGame&, const std::string& path, const std::string&) {
        fsys::remove(path);
        fsys::create_directory(path);
    };
    auto fifo = [](ProcessGame&, const std::string& path, const std::string&) {
        fsys::remove(path);
        // No process opens the other end, so an ordinary blocking open would wait instead of
        // failing.
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    };
    // The adjacent literals join into one string, which has to match a single line of output.
    const std::string lstRemedy =
        "FARSPAN.LST is a symbolic link or not a regular file, and farspan never writes its own files "
        "through "
        "one: move it away, then run farspan again.";
    const std::string lckRemedy =
        "FARSPAN.LCK is a symbolic link or not a regular file, and farspan never writes its own files "
        "through "
        "one: move it away, then run farspan again.";
    const std::string jnlRemedy =
        "FARSPAN.JNL is a symbolic link or not a regular file, no journal farspan or fsconfig writes: "
        "nothing "
        "was written. Move it away, then run farspan again.";
    const std::vector<std::string> lstStop = {"    ==> ERROR opening FARSPAN.LST     ERR: 75",
                                              "Unable to open 'GAME\\FARSPAN.LST'", lstRemedy};
    const Case cases[] = {
        {"the record linked in from outside", "FARSPAN.LST", recordLinked, 1, lstStop},
        {"the record a link to another file", "FARSPAN.LST", linkToNotes, 1, lstStop},
        {"the record a link to nothing", "FARSPAN.LST", linkToNothing, 1, lstStop},
        {"the record a directory", "FARSPAN.LST", directory, 1, lstStop},
        {"the record a FIFO", "FARSPAN.LST", fifo, 1, lstStop},
        {"the lock a link to another file",
         "FARSPAN.LCK",
         linkToNotes,
         1,
         {"    ==> ERROR opening FARSPAN.LCK     ERR: 75", "Unable to open 'GAME\\FARSPAN.LCK'", lckRemedy}},
        {"the lock a link to nothing", "FARSPAN.LCK", linkToNothing, 1, {lckRemedy}},
        {"the journal a link to nothing",
         "FARSPAN.JNL",
         linkToNothing,
         5,
         {"    ==> ERROR reading FARSPAN.JNL     ERR: 75", jnlRemedy}},
        {"the journal a link to another file", "FARSPAN.JNL", linkToNotes, 5, {jnlRemedy}},
        {"the journal a directory", "FARSPAN.JNL", directory, 5, {jnlRemedy}},
    };
    for (const Case& c : cases) {
        for (const char* option : {"--again", "--undo"}) {
            const std::string what = std::string(c.what) + ", " + option;
            ProcessGame game;
            // This run must succeed first: recordLinked renames the FARSPAN.LST it leaves, and
            // rename throws if the file is absent.
            ASSERT_EQ(SpawnIn(game.g.Root(), game.Argv()).status, 0) << what;
            const std::string path = game.g.InGame(c.file);
            const std::string notes = game.g.InRoot("notes");
            GameDir::WriteBytes(notes, kNotes);
            c.put(game, path, notes);
            const std::vector<uint8_t> target = GameDir::ReadBytes(notes);
            // Taken after the setup, so the planted entry is part of the baseline and only changes
            // by the second run count.
            const auto before = game.Files();
            std::vector<std::string> argv = game.Argv();
            // The option goes right after the program's name, ahead of the remaining arguments.
            argv.insert(argv.begin() + 1, option);
            const Spawned r = SpawnIn(game.g.Root(), argv);
            const std::vector<std::string> lines = Lines(r.output);
            EXPECT_EQ(r.status, c.status) << what << "\n" << r.output;
            for (const std::string& line : c.lines)
                EXPECT_TRUE(Holds(lines, line)) << what << ": " << line << "\n" << r.output;
            EXPECT_EQ(GameDir::ReadBytes(notes), target) << what;
            EXPECT_FALSE(GameDir::Exists(game.g.InRoot("gone"))) << what;
            EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{}) << what;
        }
    }
}

}  // namespace
