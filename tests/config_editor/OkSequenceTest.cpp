// OK on the main form, driven through the MemoryScreen: the question, the
// files written for Yes and for No, the full UFO file, and file errors that
// end the editor with status 1 before the remaining steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorHarness.h"
#include "data/UfoMirror.h"

using namespace MainCells;

namespace {

void PressOk(MemoryScreen& s) {
    s.Click(kOkRow + 1, kOkColumn + 3);
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> RecordBytes(const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

UfoObjectRecord Foreign() {
    UfoObjectRecord r{};
    r.Color = 4;
    r.Name = "Nebula";
    r.ParentId = 55;
    return r;
}

}  // namespace

TEST(OkSequence, AsksTheQuestionAfterSaving) {
    // OK: FSCONFIG.HST and AUXHOST2.INI are written before the question, which
    // is shown with its title and buttons, its long first line wrapped.
    EditorRun r;
    PressOk(r.screen);
    r.screen.Then([&] {
        EXPECT_TRUE(GameDir::Exists(r.g.InGame("FSCONFIG.HST")));
        EXPECT_TRUE(GameDir::Exists(r.g.InGame("AUXHOST2.INI")));
        const auto [row, column] =
            r.screen.Find("Would you like to initialize the Farspan database, the Alien Ship");
        ASSERT_GE(row, 0);
        EXPECT_EQ(r.screen.TextAt(row + 1, column, 70),
                  "database, and update the UFO database?  (Answering NO will leave all  ");
        EXPECT_EQ(r.screen.TextAt(row + 2, column, 17), "databases intact)");
        EXPECT_EQ(r.screen.TextAt(row + 3, column, 10), std::string(10, ' '));
        EXPECT_EQ(r.screen.TextAt(row + 4, column, 66),
                  "If you are starting a new game you should intialize all databases.");
        EXPECT_NE(r.screen.Row(row - 2).find("─ Farspan Configuration ─"), std::string::npos);
        EXPECT_NE(r.screen.Row(row + 6).find("[ Yes ]   [ No ]"), std::string::npos);
    });
    r.Execute();
}

TEST(OkSequence, NoWritesOnlyTheConfigurationAndAuxHost) {
    // A changed farspan count, OK, No: the two files hold the values and the
    // line; the three databases are not created; exit status 0.
    EditorRun r;
    r.Enter(kGatesRow, "12");
    PressOk(r.screen);
    r.screen.Keys({'n'});
    EXPECT_EQ(r.Execute(), 0);
    FarspanConfig expected = EditorDefaults();
    expected.NumberOfFarspans = 12;
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(expected));
    EXPECT_EQ(Text(GameDir::ReadBytes(r.g.InGame("AUXHOST2.INI"))), "FARSPAN.EXE GAME\r\n");
    for (const char* name : {"UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"})
        EXPECT_FALSE(GameDir::Exists(r.g.InGame(name))) << name;
}

TEST(OkSequence, YesPreparesANewGame) {
    // A fresh game directory, all defaults, OK, Yes: UFO.HST of 100 records
    // with the ancient farspan first, 40 farspan slots with the ancient in
    // slot 1, 20 free alien entries; exit status 0.
    EditorRun r;
    PressOk(r.screen);
    r.screen.Keys({'y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(EditorDefaults()));
    const auto ufo = GameDir::ReadBytes(r.g.InGame("UFO.HST"));
    ASSERT_EQ(ufo.size(), 7800u);
    EXPECT_EQ(std::vector<uint8_t>(ufo.begin(), ufo.begin() + 78), RecordBytes(AncientFarspanUfo()));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")).size(), 560u);
    EXPECT_EQ(RecordBytes(r.g.Farspan(1)), RecordBytes(MakeFarspan(1, 12, 2000, 2000, 0, 1, 0)));
    EXPECT_EQ(RecordBytes(r.g.Farspan(2)), RecordBytes(MakeFarspan(51, 0, -1, -1)));  // every draw 0.5
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0));
}

TEST(OkSequence, WithoutTheAncientFarspanSlotOneStartsFree) {
    // "Allow Ancient Farspan" cleared, OK there, then OK and Yes: no ancient
    // farspan in UFO.HST, slot 1 free with id 1; the toggle is saved as 0.
    EditorRun r;
    r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 3);
    r.screen.Click(ToggleCells::kAncientRow, ToggleCells::kColumn).Keys({Key::CtrlW});
    PressOk(r.screen);
    r.screen.Keys({'y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("UFO.HST")), std::vector<uint8_t>(7800, 0));
    EXPECT_EQ(RecordBytes(r.g.Farspan(1)), RecordBytes(MakeFarspan(1, 0, -1, -1)));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST"))[16], 0);
}

TEST(OkSequence, AFullUfoFileStopsBeforeTheDatabases) {
    // 120 foreign UFO records and the ancient farspan allowed: after Yes the
    // "No Room For Farspan" message, then the end with status 1; the old
    // farspan and alien databases keep their contents, the configuration is saved.
    EditorRun r;
    for (int n = 1; n <= 120; ++n) r.g.PutUfo(n, Foreign());
    GameDir::WriteBytes(r.g.InGame("FARSPAN.HST"), std::vector<uint8_t>(28, 0x33));
    GameDir::WriteBytes(r.g.InGame("ALIENSHP.HST"), std::vector<uint8_t>(120, 0x44));
    PressOk(r.screen);
    r.screen.Keys({'y'}).Then([&] {
        EXPECT_TRUE(r.screen.Shows("The first 100 records in the UFO database is full!  The Ancient "));
        EXPECT_TRUE(r.screen.Shows("Farspan cannot be used until room is made in the database."));
        EXPECT_TRUE(r.screen.Shows("─ No Room For Farspan ─"));
    });
    r.screen.Keys({Key::Enter});
    EXPECT_EQ(r.Execute(), 1);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")), std::vector<uint8_t>(28, 0x33));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0x44));
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FSCONFIG.HST")), ConfigBytes(EditorDefaults()));
}

TEST(OkSequence, AFileErrorNamesTheFileAndRunsNoFurtherStep) {
    // A directory stands where a file should be: the message names the file
    // and the system's error text, the editor ends with status 1, and no
    // later step has written anything.
    struct Case {
        const char* blocked;
        bool yes;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"FSCONFIG.HST", true, {"AUXHOST2.INI", "UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"}},
        {"AUXHOST2.INI", true, {"UFO.HST", "FARSPAN.HST", "ALIENSHP.HST"}},
        {"UFO.HST", true, {"FARSPAN.HST", "ALIENSHP.HST"}},
        {"FARSPAN.HST", true, {"ALIENSHP.HST"}},
    };
    for (const Case& c : cases) {
        EditorRun r;
        std::filesystem::create_directory(r.g.InGame(c.blocked));
        // An FSCONFIG.HST that cannot be read is reported once at start-up already.
        if (std::string(c.blocked) == "FSCONFIG.HST") r.screen.Keys({Key::Enter});
        PressOk(r.screen);
        r.screen.Keys({c.yes ? 'y' : 'n'}).Then([&] {
            EXPECT_TRUE(r.screen.Shows(std::string("Error on file ") + c.blocked + ".")) << c.blocked;
            EXPECT_TRUE(r.screen.Shows("─ File Error ─")) << c.blocked;
            EXPECT_TRUE(r.screen.Shows("Error text: ")) << c.blocked;
        });
        r.screen.Keys({Key::Enter});
        EXPECT_EQ(r.Execute(), 1) << c.blocked;
        for (const char* name : c.absent)
            EXPECT_FALSE(GameDir::Exists(r.g.InGame(name))) << c.blocked << " " << name;
    }
}

TEST(OkSequence, TheConfiguredCountOfFarspansIsWritten) {
    // Ten farspans and no ancient farspan: FARSPAN.HST holds 10 slots, ids
    // 1 and nine distinct others.
    EditorRun r;
    r.Enter(kGatesRow, "10");
    r.screen.Click(kEditTogglesRow + 1, kEditTogglesColumn + 3);
    r.screen.Click(ToggleCells::kAncientRow, ToggleCells::kColumn).Keys({Key::CtrlW});
    PressOk(r.screen);
    r.screen.Keys({'Y'});
    EXPECT_EQ(r.Execute(), 0);
    EXPECT_EQ(GameDir::ReadBytes(r.g.InGame("FARSPAN.HST")).size(), 140u);
    EXPECT_EQ(r.g.Farspan(1).Id, 1);
}
