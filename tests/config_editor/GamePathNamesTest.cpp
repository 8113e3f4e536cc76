// The game path by the names on disk: the directory is looked for as typed
// while the field shows its DOS form, a name that could be several
// directories is refused with a box, and OK saves nothing while a file it
// writes exists in two spellings.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorHarness.h"

using namespace MainCells;

namespace {

void PressOk(MemoryScreen& s) {
    s.Click(kOkRow + 1, kOkColumn + 3);
}

// game1/ with 11 farspans and Game1/ with 22 in the root.
void TwoSpellings(EditorRun& r) {
    for (const auto& [name, count] : {std::pair{"game1", 11}, std::pair{"Game1", 22}}) {
        std::filesystem::create_directory(r.g.InRoot(name));
        FarspanConfig c = GameDir::DefaultConfig();
        c.NumberOfFarspans = count;
        GameDir::WriteBytes(r.g.InRoot(std::string(name) + "/FSCONFIG.HST"), ConfigBytes(c));
    }
}

}  // namespace

TEST(GamePathNames, TheDirectoryAsTypedIsTheOneLoadedAndSaved) {
    // game1/ and Game1/ and the command line game1, then Game1 typed into the
    // field: each time the configuration of the directory as typed, the
    // field in upper case, and OK saving into the directory typed last.
    EditorRun r;
    TwoSpellings(r);
    r.commandLine = "game1";
    r.screen.Then([&] {
        EXPECT_EQ(r.Working().NumberOfFarspans, 11);
        EXPECT_EQ(r.Main()["txtGamePath"].Text, "GAME1\\");
    });
    r.Enter(kGamePathRow, "Game1", kGamePathColumn);
    r.screen.Then([&] { EXPECT_EQ(r.Main()["txtGamePath"].Text, "GAME1\\"); });
    PressOk(r.screen);
    r.screen.Keys({'n'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_FALSE(r.screen.Shows("Several Directories"));
    EXPECT_EQ(r.editor->GamePath(), "GAME1\\");
    EXPECT_TRUE(GameDir::Exists(r.g.InRoot("Game1/AUXHOST2.INI")));
    EXPECT_FALSE(GameDir::Exists(r.g.InRoot("game1/AUXHOST2.INI")));
}

TEST(GamePathNames, ANameThatCouldBeSeveralDirectoriesIsRefused) {
    // game1/ and Game1/ and the path GAME1 typed: a box names both, and the
    // game path stays as it was, the field's text selected.
    EditorRun r;
    TwoSpellings(r);
    r.Enter(kGamePathRow, "GAME1", kGamePathColumn).screen.Then([&] {
        EXPECT_TRUE(r.screen.Shows("─ Several Directories ─"));
        EXPECT_TRUE(r.screen.Shows("The Game Path GAME1 could be any of these directories:"));
        EXPECT_TRUE(r.screen.Shows(r.g.Root() + "/Game1"));
        EXPECT_TRUE(r.screen.Shows(r.g.Root() + "/game1"));
    });
    r.screen.Keys({Key::Enter});
    r.Execute();
    EXPECT_EQ(r.editor->GamePath(), "GAME\\");
    EXPECT_EQ(r.FocusName(), "Farspan.txtGamePath");
}

TEST(GamePathNames, OkSavesNothingWhileAFileItWritesHasTwoSpellings) {
    // A stale fsconfig.hst beside FSCONFIG.HST, and one UFO.HST beside
    // ufo.hst: OK shows a box naming both files and writes nothing at all.
    for (const char* second : {"fsconfig.hst", "Ufo.Hst"}) {
        SCOPED_TRACE(second);
        EditorRun r;
        r.g.WriteConfig(GameDir::DefaultConfig());
        GameDir::WriteBytes(r.g.InGame("UFO.HST"), std::vector<uint8_t>(78, 0));
        GameDir::WriteBytes(r.g.InGame(second), {1, 2, 3});
        const auto config = GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"));
        r.Enter(kGatesRow, "12");
        PressOk(r.screen);
        r.screen.Then([&] {
            EXPECT_TRUE(r.screen.Shows("─ One Name, Two Files ─"));
            EXPECT_TRUE(r.screen.Shows("is there in more than one spelling"));
            EXPECT_TRUE(r.screen.Shows(r.g.InGame(second)));
        });
        r.screen.Keys({Key::Enter});
        r.Execute();
        EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), config);
        EXPECT_EQ(GameDir::ReadBytes(r.g.InGame(second)), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(GameDir::Exists(r.g.InGame("AUXHOST2.INI")));
    }
}
