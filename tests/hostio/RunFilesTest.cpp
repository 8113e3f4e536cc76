// The table of the run's files: each record file's open is the access
// layer's open of that very file in that place, each file that must exist
// fails its open when missing while the others are created, and RACE.NM's
// fallback finds the game's own, else the current directory's, else none.
#include <gtest/gtest.h>

#include <filesystem>

#include "hostio/RunFiles.h"
#include "support/GameDir.h"

namespace {

TEST(RunFiles, EachRecordFilesOpenIsTheAccessLayersOpenOfThatFile) {
    // Each record file missing from its place (a fallback's file has its own
    // test): one that must exist fails its open with 53 and is not created;
    // the others are created empty by their open.
    for (const RunFile& file : kRunFiles) {
        if (file.kind != RunFileKind::Record || file.fallback != Fallback::None) continue;
        SCOPED_TRACE(file.name);
        GameDir g;
        CapturedLines log;
        const GameFiles files = g.Files();
        std::string path;
        ASSERT_FALSE(files.Find(file.name, path, file.where));
        std::filesystem::remove(path);
        VGAP32IO io(log, files);
        EXPECT_EQ((io.*file.open)(file.where), !file.mustExist);
        bool exists = false;
        ASSERT_FALSE(files.Exists(file.name, exists, file.where));
        EXPECT_EQ(exists, !file.mustExist);
        const std::vector<std::string> expected =
            file.mustExist
                ? std::vector<std::string>{"    ==> ERROR opening " + std::string(file.name) + "     ERR: 53"}
                : std::vector<std::string>{};
        EXPECT_EQ(log.lines, expected);
    }
}

TEST(RunFiles, RaceNamesFallBackToTheCurrentDirectoryThenToNone) {
    const RunFile* raceNames = nullptr;
    for (const RunFile& file : kRunFiles)
        if (file.fallback == Fallback::CurrentDirectory) raceNames = &file;
    ASSERT_NE(raceNames, nullptr);
    EXPECT_STREQ(raceNames->name, "RACE.NM");
    struct Case {
        bool inGame, inCurrent;
        std::optional<Where> found;
        size_t clashChecks;  // RACE.NM's entries in the spelling check
    };
    const Case cases[] = {
        {true, true, Where::GameDirectory, 1},
        {true, false, Where::GameDirectory, 1},
        {false, true, Where::CurrentDirectory, 2},
        {false, false, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inGame) + std::to_string(c.inCurrent));
        GameDir g;
        if (c.inGame) GameDir::WriteBytes(g.InGame("RACE.NM"), std::vector<uint8_t>(682, 1));
        if (c.inCurrent) GameDir::WriteBytes(g.InRoot("RACE.NM"), std::vector<uint8_t>(682, 2));
        const GameFiles files = g.Files();
        std::optional<Where> found;
        ASSERT_FALSE(WhereFound(files, *raceNames, found));
        EXPECT_EQ(found, c.found);
        std::vector<std::pair<std::string, Where>> names;
        const RunFile* failed = nullptr;
        ASSERT_FALSE(FilesOfTheRun(files, names, failed));
        size_t checks = 0;
        for (const auto& [name, where] : names) checks += name == "RACE.NM";
        EXPECT_EQ(checks, c.clashChecks);
    }
}

}  // namespace
