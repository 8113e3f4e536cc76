// The real farspan given its game directory the ways a host types it: the
// argument is taken whole, blanks included, and an empty one is the current
// directory; the name as typed wins over other spellings, and a name that
// stands for several entries on disk (the game directory, or a file beside a
// second spelling of it) stops the run before anything changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProcessGame.h"
#include "support/Programs.h"

namespace {

namespace fsys = std::filesystem;

// The files below the root with the game directory's name replaced by GAME,
// so games in differently named directories compare.
std::map<std::string, std::vector<uint8_t>> FilesAs(const ProcessGame& game, const std::string& directory) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (auto& [path, bytes] : game.Files()) {
        std::string below = path;
        if (below.rfind(directory, 0) == 0) below = "GAME" + below.substr(directory.size());
        files[below] = bytes;
    }
    return files;
}

std::vector<std::string> LogOf(const std::string& path) {
    std::vector<std::string> lines;
    for (const std::string& line : GameDir::SplitLines(GameDir::ReadBytes(path)))
        if (line.rfind("Free Memory:", 0) != 0 && line.rfind("FSConfig resides in:", 0) != 0)
            lines.push_back(line);
    return lines;
}

// The log of a run with its "Path to be processed" line taken out.
std::vector<std::string> WithoutPathLine(std::vector<std::string> lines, const std::string& path) {
    const auto at = std::find(lines.begin(), lines.end(), "Path to be processed: " + path);
    EXPECT_NE(at, lines.end()) << "no path line for " << path;
    if (at != lines.end()) lines.erase(at);
    return lines;
}

Spawned RunFarspan(const std::string& directory, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {BuiltProgram("farspan")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    SpawnOptions options;
    options.workingDirectory = directory;
    return Spawn(argv, options);
}

std::string Real(const std::string& path) {
    return fsys::canonical(path).string();
}

}  // namespace

TEST(GameNames, TheArgumentIsTakenWholeAndFurtherOnesAreIgnored) {
    // One game in GAME run as "GAME", the same game in "my game" run as
    // "my game" "extra" beside an empty MY: the same files and the same log
    // but for the path line, which shows the whole name in upper case.
    ProcessGame plain;
    ProcessGame blank;
    fsys::rename(blank.g.GamePath(), blank.g.InRoot("my game"));
    fsys::create_directory(blank.g.InRoot("MY"));

    const Spawned a = RunFarspan(plain.g.Root(), {"GAME"});
    const Spawned b = RunFarspan(blank.g.Root(), {"my game", "extra"});
    ASSERT_TRUE(a.exited && b.exited);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;

    auto files = FilesAs(blank, "my game");
    files.erase("GAME/FARSPAN.LOG");
    files.erase("GAME/FARSPAN.LCK");
    files.erase("MY/");
    EXPECT_EQ(files, FilesAs(plain, "GAME"));
    EXPECT_TRUE(fsys::is_empty(blank.g.InRoot("MY")));
    EXPECT_EQ(WithoutPathLine(LogOf(blank.g.InRoot("my game/FARSPAN.LOG")), "MY GAME\\"),
              WithoutPathLine(LogOf(plain.g.InGame("FARSPAN.LOG")), "GAME\\"));
}

TEST(GameNames, AnEmptyArgumentIsTheCurrentDirectoryLikeNone) {
    // Run inside the game directory with no argument and with an empty one:
    // both process it, with an empty path, and leave the same files and log.
    ProcessGame none;
    ProcessGame empty;
    for (const ProcessGame* game : {&none, &empty}) {
        for (const char* name : {"PLANET.NM", "HULLSPEC.DAT"})
            fsys::copy_file(game->g.InRoot(name), game->g.InGame(name));
    }
    const Spawned a = RunFarspan(none.g.GamePath(), {});
    const Spawned b = RunFarspan(empty.g.GamePath(), {""});
    ASSERT_TRUE(a.exited && b.exited);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;
    EXPECT_EQ(empty.Files(), none.Files());
    EXPECT_EQ(empty.Log(), none.Log());
    EXPECT_NE(std::find(empty.Log().begin(), empty.Log().end(), "Path to be processed: "), empty.Log().end());
}

TEST(GameNames, TheNameAsTypedWinsOverAnotherSpelling) {
    // game1/ and Game1/ both hold a game: each name as typed processes its
    // own directory and leaves the other as it was.
    for (const std::string typed : {"game1", "Game1"}) {
        ProcessGame game;
        fsys::rename(game.g.GamePath(), game.g.InRoot("game1"));
        fsys::copy(game.g.InRoot("game1"), game.g.InRoot("Game1"));
        const std::string other = typed == "game1" ? "Game1" : "game1";
        const auto before = game.Files();

        const Spawned run = RunFarspan(game.g.Root(), {typed});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(fsys::exists(game.g.InRoot(typed + "/FARSPAN.LOG"))) << typed;
        EXPECT_FALSE(fsys::exists(game.g.InRoot(other + "/FARSPAN.LOG"))) << typed;
        for (const auto& [path, bytes] : game.Files()) {
            if (path.rfind(other, 0) == 0) {
                EXPECT_EQ(bytes, before.at(path)) << path;
            }
        }
    }
}

TEST(GameNames, ADirectoryNameMatchingSeveralAndNoneExactlyStops) {
    // game1/ and Game1/ and the argument GAME1: the abort block on the
    // console names both, the status is 1, and no file anywhere changes.
    ProcessGame game;
    fsys::rename(game.g.GamePath(), game.g.InRoot("game1"));
    fsys::copy(game.g.InRoot("game1"), game.g.InRoot("Game1"));
    const auto before = game.Files();

    const Spawned run = RunFarspan(game.g.Root(), {"GAME1"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    const std::string root = Real(game.g.Root());
    EXPECT_EQ(Lines(run.output), (std::vector<std::string>{
                                     "Farspan Error:",
                                     "----------------------------",
                                     "The game directory 'GAME1' could be any of these:",
                                     "    " + root + "/Game1",
                                     "    " + root + "/game1",
                                     "Give its name exactly as it is spelled.",
                                     "----------------------------",
                                     "Aborting program.",
                                 }));
    EXPECT_EQ(game.Files(), before);
    EXPECT_FALSE(fsys::exists(game.g.InRoot("game1/FARSPAN.LOG")));
    EXPECT_FALSE(fsys::exists(game.g.InRoot("Game1/FARSPAN.LOG")));
}

TEST(GameNames, AFileInTwoSpellingsStopsTheRunBeforeAnyChange) {
    // A second spelling of one file the run looks up or creates, in the game
    // directory or the current one: the abort block in the log (and on the
    // console) names both, the status is 1 and no file but the log (and the
    // add-on's lock file, which the comparison leaves out) changes.
    struct Second {
        const char* existing;  // below the root, copied to the second spelling
        const char* spelling;
        const char* dosName;
    };
    const Second cases[] = {
        {"GAME/SHIP.HST", "GAME/ship.hst", "SHIP.HST"},
        {"GAME/UFO.HST", "GAME/Ufo.Hst", "UFO.HST"},
        {"GAME/FSCONFIG.HST", "GAME/fsconfig.hst", "FSCONFIG.HST"},
        {nullptr, "GAME/mess.tmp", "MESS.TMP"},  // a file the run would create, beside one it would not see
        {"PLANET.NM", "planet.nm", "PLANET.NM"},
        {"HULLSPEC.DAT", "HullSpec.dat", "HULLSPEC.DAT"},
    };
    for (const Second& c : cases) {
        SCOPED_TRACE(c.spelling);
        ProcessGame game;
        if (c.existing != nullptr) {
            fsys::copy_file(game.g.InRoot(c.existing), game.g.InRoot(c.spelling));
        } else {
            GameDir::WriteBytes(game.g.InRoot(c.spelling), {1, 2, 3});
            GameDir::WriteBytes(game.g.InGame("MESS.TMP"), {4, 5});
        }
        const auto before = game.Files();

        const Spawned run = RunFarspan(game.g.Root(), {"GAME"});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 1);
        std::vector<std::string> names = {c.spelling, c.existing != nullptr ? c.existing : "GAME/MESS.TMP"};
        std::sort(names.begin(), names.end());
        const std::string root = Real(game.g.Root());
        const std::vector<std::string> block = {
            "Farspan Error:",
            "----------------------------",
            std::string(c.dosName) + " is there in more than one spelling, one DOS file with two contents:",
            "    " + root + "/" + names[0],
            "    " + root + "/" + names[1],
            "Remove or rename the one the game does not use.",
            "----------------------------",
            "Aborting program.",
        };
        const auto log = game.Log();
        ASSERT_GE(log.size(), block.size());
        EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(block.size()), log.end()), block);
        EXPECT_EQ(std::find(log.begin(), log.end(), "Reading configuration file"), log.end());
        EXPECT_EQ(game.Files(), before);
    }
}

TEST(GameNames, ALogInTwoSpellingsStopsOnTheConsole) {
    // FARSPAN.LOG beside farspan.log: neither is written, the block is on the
    // console only, and the status is 1.
    ProcessGame game;
    GameDir::WriteBytes(game.g.InGame("FARSPAN.LOG"), {'o', 'l', 'd'});
    GameDir::WriteBytes(game.g.InGame("farspan.log"), {'t', 'o', 'o'});
    const Spawned run = RunFarspan(game.g.Root(), {"GAME"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    const std::string game1 = Real(game.g.GamePath());
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{
                  "Farspan Error:", "----------------------------",
                  "FARSPAN.LOG is there in more than one spelling, one DOS file with two contents:",
                  "    " + game1 + "/FARSPAN.LOG", "    " + game1 + "/farspan.log",
                  "Remove or rename the one the game does not use.", "----------------------------",
                  "Aborting program."}));
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("FARSPAN.LOG")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(GameDir::ReadBytes(game.g.InGame("farspan.log")), (std::vector<uint8_t>{'t', 'o', 'o'}));
}

TEST(GameNames, FsmessagesTakesTheNameAsTypedAndRefusesOneThatCouldBeSeveral) {
    // game1/ with messages and Game1/ without: game1 lists the messages,
    // Game1 finds none, and GAME1 is refused naming both (status 2).
    ProcessGame game;
    fsys::rename(game.g.GamePath(), game.g.InRoot("game1"));
    fsys::create_directory(game.g.InRoot("Game1"));
    ASSERT_EQ(RunFarspan(game.g.Root(), {"game1"}).status, 0);
    const auto viewer = [&](const std::string& name) {
        SpawnOptions options;
        options.workingDirectory = game.g.Root();
        return Spawn({BuiltProgram("fsmessages"), name}, options);
    };
    const Spawned listed = viewer("game1");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("Message 1 to player"), std::string::npos) << listed.output;
    const Spawned none = viewer("Game1");
    EXPECT_EQ(none.status, 0) << none.output;
    EXPECT_NE(none.output.find("No messages: there is no MESSPNT.TMP"), std::string::npos) << none.output;

    const Spawned refused = viewer("GAME1");
    EXPECT_EQ(refused.status, 2);
    const std::string root = Real(game.g.Root());
    EXPECT_EQ(Lines(refused.output), (std::vector<std::string>{
                                         "fsmessages: the game directory 'GAME1' could be any of these:",
                                         "    " + root + "/Game1",
                                         "    " + root + "/game1",
                                         "Give its name exactly as it is spelled.",
                                     }));
}
