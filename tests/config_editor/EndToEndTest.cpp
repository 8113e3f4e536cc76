// The real build/fsconfig in tmux: each point a host meets on the screen,
// with the files and the status it leaves. Skipped only where tmux is not
// installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "EditorHarness.h"
#include "Tmux.h"
#include "data/UfoMirror.h"
#include "support/GameDir.h"

using namespace tmuxtest;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Fsconfig(const std::string& arguments = "GAME") {
    return std::string(FSCONFIG_BINARY) + " " + arguments;
}

// A text at its place on the screen.
struct Placed {
    int row, column;
    std::string text;
};

template <size_t N>
bool AllShown(const Tmux& tmux, const Placed (&texts)[N]) {
    for (const auto& p : texts)
        if (tmux.TextAt(p.row, p.column, p.text.size()) != p.text) return false;
    return true;
}

// Nothing in the last three columns above the keys line (at 80 x 25).
bool RightEdgeClear(const Tmux& tmux) {
    for (int row = 0; row < 23; ++row)
        if (tmux.TextAt(row, 77, 3) != "   ") return false;
    return true;
}

// Waits for the main form to be drawn whole: its title, its last line, its
// buttons and the keys line below it.
bool FormShown(const Tmux& tmux) {
    return Tmux::WaitFor([&] {
        return tmux.Shows("Farspan Configuration") && tmux.Shows("Farspan -- Version 2.00") &&
               tmux.Shows("Cancel") && tmux.Shows(kKeysLine);
    });
}

// The Windows fsconfig.exe run through Wine: its console in a terminal has no
// screen of its own to give back, and never hears of a new terminal size.
bool UnderWine() {
    return std::string(FSCONFIG_BINARY).rfind("wine ", 0) == 0;
}

// The row's text without the blanks at its end.
std::string Trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

}  // namespace

TEST(EndToEnd, FsconfigInTmuxSavesAndInitialises) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), std::string(FSCONFIG_BINARY) + " GAME");

    // The main form at row 1, column 3 with its fields where the table puts
    // them, read once the whole form has been drawn.
    const Placed form[] = {
        {18, 15, "Farspan -- Version 2.00"},
        {1, 28, " Farspan Configuration "},
        {4, 33, "Number of Farspans:   40      (1-40)      "},
        {6, 15, "Chance ship will be lost in Hyperspace:"},
        {11, 15, "Edit Mineral Costs"},
        {15, 7, "GAME\\ "},
        {19, 54, "OK"},
        {19, 66, "Cancel"},
        {0, 0, std::string(80, ' ')},
    };
    ASSERT_TRUE(Tmux::WaitFor([&] { return AllShown(tmux, form); })) << Dump(tmux);
    for (const auto& p : form) EXPECT_EQ(tmux.TextAt(p.row, p.column, p.text.size()), p.text);

    // The count's text is selected at start: typing replaces it.
    tmux.Send("1 2 Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 3) == "12 "; })) << Dump(tmux);

    // Nine tabs from the count reach OK.
    tmux.Send("Tab Tab Tab Tab Tab Tab Tab Tab Tab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] {
        const std::string screen = Dump(tmux);
        return screen.find("Would you like to initialize") != std::string::npos &&
               screen.find("[ Yes ]   [ No ]") != std::string::npos;
    })) << Dump(tmux);
    EXPECT_NE(Dump(tmux).find("[ Yes ]   [ No ]"), std::string::npos);
    tmux.Send("y");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);

    FarspanConfig expected = GameDir::DefaultConfig();
    expected.NumberOfFarspans = 12;
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), Bytes(expected));
    const auto aux = GameDir::ReadBytes(g.InGame("AUXHOST2.INI"));
    EXPECT_EQ(std::string(aux.begin(), aux.end()), "FARSPAN.EXE GAME\r\n");
    const auto ufo = GameDir::ReadBytes(g.InGame("UFO.HST"));
    ASSERT_EQ(ufo.size(), 7800u);
    EXPECT_EQ(std::vector<uint8_t>(ufo.begin(), ufo.begin() + 78), Bytes(AncientFarspanUfo()));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")).size(), 12u * 14);
    EXPECT_EQ(Bytes(g.Farspan(1)), Bytes(MakeFarspan(1, 12, 2000, 2000, 0, 1, 0)));
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ALIENSHP.HST")), std::vector<uint8_t>(120, 0));
}

TEST(EndToEnd, AFieldReadsItsWholeTextAndHoldsSeven) {
    // "100" farspans is refused by name; nine digits leave seven in the box;
    // a long path scrolls in its field. Ctrl+W then asks before the typed
    // path is dropped, and Y leaves with nothing saved.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    tmux.Send("1 0 0 Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Illegal value for Number of Farspans."); }))
        << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("Value Out Of Range"); })) << Dump(tmux);
    tmux.Send("1 2 3 4 5 6 7 8 9");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 8) == "1234567 "; })) << Dump(tmux);
    tmux.Send("Escape");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 8) == "40      "; })) << Dump(tmux);
    tmux.Send("Tab Tab Tab Tab Tab Tab Tab End");
    tmux.Send("-l " + Quoted("/" + std::string(70, 'x')));
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(15, 7, 67) == std::string(66, 'x') + " "; }))
        << Dump(tmux);
    tmux.Send("C-w");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Discard your changes?"); })) << Dump(tmux);
    tmux.Send("y");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    EXPECT_TRUE(tmux.Shows("Nothing saved")) << Dump(tmux);
    EXPECT_FALSE(GameDir::Exists(g.InGame("FSCONFIG.HST")));
}

TEST(EndToEnd, TwoEntersNeverWipeARunningGame) {
    // A game with a player's farspan: OK and Enter keep every database; OK,
    // Y and the second question's Esc keep them too; Y and Y make them afresh.
    // Ctrl+C at the question quits with the rules saved and the databases kept.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const TestCase<std::vector<std::string>, bool> cases[] = {
        {{"Enter"}, false},
        {{"y", "Escape"}, false},
        {{"y", "y"}, true},
        {{"C-c"}, false},
    };
    for (const auto& c : cases) {
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000));
        g.PutFarspan(2, MakeFarspan(7, 4, 100, 100));
        const auto before = GameDir::ReadBytes(g.InGame("FARSPAN.HST"));
        Tmux tmux;
        tmux.Start(g.Root(), Fsconfig());
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        tmux.Send("BTab BTab Enter");  // from the farspan count back to OK
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); })) << Dump(tmux);
        tmux.Send(c.input[0]);
        if (c.input.size() > 1) {
            ASSERT_TRUE(Tmux::WaitFor([&] {
                return tmux.Shows("1 farspan in play (F07) will be removed. Start a new game?") &&
                       tmux.Shows(" New Game ");
            })) << Dump(tmux);
            tmux.Send(c.input[1]);
        }
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), c.input[0] == "C-c" ? 130 : 0);
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")) == before, !c.expected) << c.input[0];
        EXPECT_TRUE(GameDir::Exists(g.InGame("AUXHOST2.INI"))) << c.input[0];
        const std::string line = "Saved FSCONFIG.HST and AUXHOST2.INI in " + g.GamePath() + "; " +
                                 (c.expected ? "new game databases created" : "the game's databases kept");
        EXPECT_TRUE(tmux.Shows(line)) << Dump(tmux);
    }
}

TEST(EndToEnd, ALowerNumberAsksBeforeLeavingPlayersFarspansOut) {
    // Ten farspans with F07 of race 3 in slot 4 and F12 of race 5 in slot 8;
    // the count lowered to 3 and OK: the question names both and starts on
    // No. Enter keeps the form and saves nothing (Ctrl+W, Y then leave); Y
    // saves and goes on to the new-game question, where N keeps the databases.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        for (int n = 1; n <= 10; ++n) g.PutFarspan(n, MakeFarspan(20 + n, 0, -1, -1));
        g.PutFarspan(1, MakeFarspan(1, 12, 2000, 2000));
        g.PutFarspan(4, MakeFarspan(7, 3, 100, 100));
        g.PutFarspan(8, MakeFarspan(12, 5, 200, 200));
        const auto config = GameDir::ReadBytes(g.InGame("FSCONFIG.HST"));
        const auto farspans = GameDir::ReadBytes(g.InGame("FARSPAN.HST"));
        Tmux tmux;
        tmux.Start(g.Root(), Fsconfig());
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        tmux.Send("3 Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 3) == "3  "; })) << Dump(tmux);
        tmux.Send("BTab BTab Enter");  // from the farspan count back to OK
        ASSERT_TRUE(Tmux::WaitFor([&] {
            return tmux.Shows(" Number of Farspans ") &&
                   tmux.Shows("2 farspans in play (F07, F12) are in slots past 3: the turn will no") &&
                   tmux.Shows("longer process them, though they stay in FARSPAN.HST and on the") &&
                   tmux.Shows("players' maps until the number is raised again. Save anyway?") &&
                   tmux.Shows("[ Yes ]   [ No ]");
        })) << Dump(tmux);
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), config);
        if (!yes) {
            tmux.Send("Enter");
            ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows(" Number of Farspans ") && FormShown(tmux); }))
                << Dump(tmux);
            EXPECT_EQ(tmux.TextAt(4, 55, 3), "3  ");
            tmux.Send("C-w");
            ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Discard your changes?"); })) << Dump(tmux);
            tmux.Send("y");
        } else {
            tmux.Send("y");
            ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); }))
                << Dump(tmux);
            tmux.Send("n");
        }
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 0);
        if (yes) {
            EXPECT_TRUE(tmux.Shows("Saved FSCONFIG.HST and AUXHOST2.INI in " + g.GamePath() +
                                   "; the game's databases kept"))
                << Dump(tmux);
            EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST"))[0], 3);
        } else {
            EXPECT_TRUE(tmux.Shows("Nothing saved")) << Dump(tmux);
            EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), config);
        }
        EXPECT_EQ(GameDir::Exists(g.InGame("AUXHOST2.INI")), yes);
        EXPECT_EQ(GameDir::ReadBytes(g.InGame("FARSPAN.HST")), farspans);
    }
}

TEST(EndToEnd, CancelLeavesPastABadPathAndCtrlCQuits) {
    // fsconfig nosuch: the path box, Tab only shows it again, Ctrl+W leaves
    // (status 0, nothing saved). Ctrl+C anywhere quits with status 130.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    {
        GameDir g;
        Tmux tmux;
        tmux.Start(g.Root(), Fsconfig("nosuch"));
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Not a valid DOS path for Game Path."); }))
            << Dump(tmux);
        tmux.Send("Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("Directory Not Found"); })) << Dump(tmux);
        tmux.Send("Tab");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Directory Not Found"); })) << Dump(tmux);
        tmux.Send("Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("Directory Not Found"); })) << Dump(tmux);
        tmux.Send("C-w");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 0);
        EXPECT_TRUE(tmux.Shows("Nothing saved")) << Dump(tmux);
    }
    {
        GameDir g;
        Tmux tmux;
        tmux.Start(g.Root(), Fsconfig());
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        tmux.Send("1 2 C-c");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 130);
        EXPECT_FALSE(GameDir::Exists(g.InGame("FSCONFIG.HST")));
    }
}

TEST(EndToEnd, AResizePlacesTheFormsAgain) {
    // Started at 100 x 40: the form at column 13. Resized to 80 x 25 it stands
    // at column 3 with nothing left at its old place; the minerals form keeps
    // its offset from it through a resize to 100 x 40 and back.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig(), 100, 40);
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    EXPECT_EQ(tmux.TextAt(1, 38, 23), " Farspan Configuration ");
    tmux.Resize(80, 25);
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return tmux.TextAt(1, 28, 23) == " Farspan Configuration " && RightEdgeClear(tmux);
    })) << Dump(tmux);
    for (int row = 0; row < 23; ++row) EXPECT_EQ(tmux.TextAt(row, 77, 3), "   ") << row << "\n" << Dump(tmux);
    tmux.Send("BTab Enter");  // Edit Mineral Costs
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(3, 32, 21) == " Edit Mineral Values "; }))
        << Dump(tmux);
    tmux.Resize(100, 40);
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(3, 42, 21) == " Edit Mineral Values "; }))
        << Dump(tmux);
    tmux.Resize(80, 25);
    // The main form's Cancel button beside it, and its border.
    const std::string besideIt = "l  \x23 \x23";
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return tmux.TextAt(3, 32, 21) == " Edit Mineral Values " && RightEdgeClear(tmux) &&
               tmux.TextAt(19, 71, 6) == besideIt;
    })) << Dump(tmux);
    for (int row = 0; row < 23; ++row) EXPECT_EQ(tmux.TextAt(row, 77, 3), "   ") << row << "\n" << Dump(tmux);
    EXPECT_EQ(tmux.TextAt(19, 71, 6), besideIt);
    tmux.Send("C-c");
}

TEST(EndToEnd, AFileErrorGivesTheSystemsReason) {
    // AUXHOST2.INI is a directory: OK shows the file, the system's words and
    // the DOS number; the editor ends with status 1 and says so at the end.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    std::filesystem::create_directory(g.InGame("AUXHOST2.INI"));
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    tmux.Send("BTab BTab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return tmux.Shows("Error text: Is a directory  ERR: 75") && tmux.Shows("Error on file AUXHOST2.INI.");
    })) << Dump(tmux);
    EXPECT_TRUE(tmux.Shows("Error on file AUXHOST2.INI.")) << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 1);
    EXPECT_TRUE(tmux.Shows("Error on file AUXHOST2.INI: Is a directory (ERR: 75)")) << Dump(tmux);
}

TEST(EndToEnd, OkSavesNothingTheTurnProcessorWouldRefuse) {
    // A file with a tritanium cost of 3000, the minerals form never opened:
    // OK names the item with its range and form and saves nothing.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    FarspanConfig bad = GameDir::DefaultConfig();
    bad.TritaniumCost = 3000;
    g.WriteConfig(bad);
    const auto before = GameDir::ReadBytes(g.InGame("FSCONFIG.HST"));
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    tmux.Send("BTab BTab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Tritanium: 3000 (50 to 1500, Edit Mineral Costs)"); }))
        << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("Bad Configuration"); })) << Dump(tmux);
    tmux.Send("C-w");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), before);
    EXPECT_FALSE(GameDir::Exists(g.InGame("AUXHOST2.INI")));
}

TEST(EndToEnd, TheKeysLineAndTheHelpBox) {
    // The keys line below the form; F1 opens the help box, Enter closes it.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    EXPECT_EQ(tmux.TextAt(23, 3, std::string(kKeysLine).size()), kKeysLine);
    tmux.Send("F1");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows(" Keys ") && tmux.Shows("The Path field chooses"); }))
        << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("The Path field chooses"); })) << Dump(tmux);
    tmux.Send("C-c");
}

TEST(EndToEnd, EachShowingOfTheTogglesStartsOnCloaked) {
    // Edit Toggles, its OK, Edit Toggles again: the highlighted check box is
    // the cloaked one each time.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    auto cloakedHighlighted = [&] {
        return tmux.WithAttributes().find("\x1b[7m[X] Ships can use Farspans while CLOAKED") !=
               std::string::npos;
    };
    tmux.Send("Tab Tab Tab Tab Tab Tab Enter");
    ASSERT_TRUE(Tmux::WaitFor(cloakedHighlighted)) << tmux.WithAttributes();
    tmux.Send("Tab Tab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows("Farspan Configuration Toggles"); })) << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor(cloakedHighlighted)) << tmux.WithAttributes();
    tmux.Send("C-c");
}

TEST(EndToEnd, WithoutATerminalOneLineAndStatusTwo) {
    // Standard input or output not a terminal, or TERM=dumb: one line on
    // standard error, status 2, nothing on standard output.
    GameDir g;
    const std::string out =
        Output("cd " + Quoted(g.Root()) + " && " + Fsconfig() + " </dev/null 2>err >out; echo $?");
    EXPECT_EQ(out, "2\n");
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InRoot("err"))),
              "fsconfig needs a terminal: standard input is not a terminal.\n");
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InRoot("out"))), "");
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const TestCase<std::string, std::string> cases[] = {
        {Fsconfig() + " >out", "fsconfig needs a terminal: standard output is not a terminal."},
        {"env TERM=dumb " + Fsconfig() + " >out",
         "fsconfig needs a terminal: standard output is not a terminal."},
        {"env TERM=dumb " + Fsconfig(),
         "fsconfig needs a terminal: the terminal cannot place the cursor (TERM=dumb)."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(g.InRoot("out"));
        Tmux tmux;
        tmux.Start(g.Root(), c.input);
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 2) << c.input;
        EXPECT_TRUE(tmux.Shows(c.expected)) << Dump(tmux);
        EXPECT_FALSE(tmux.Shows("Farspan")) << c.input;
        if (GameDir::Exists(g.InRoot("out"))) {
            EXPECT_EQ(Text(GameDir::ReadBytes(g.InRoot("out"))), "") << c.input;
        }
    }
}

TEST(EndToEnd, AGameDirectoryWithABlankKeepsItsAuxHostLine) {
    // fsconfig "my game": OK saves FSCONFIG.HST there, leaves the FARSPAN.EXE
    // line of AUXHOST2.INI as it was and says so in a box; the line at the end
    // says the same.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    std::filesystem::create_directory(g.InRoot("my game"));
    GameDir::WriteBytes(g.InRoot("my game/AUXHOST2.INI"), {'A', '\r', '\n'});
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig(Quoted("my game")));
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    tmux.Send("BTab BTab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return tmux.Shows(" AUXHOST2.INI Not Changed ") && tmux.Shows("contains a blank");
    })) << Dump(tmux);
    EXPECT_TRUE(tmux.Shows("contains a blank")) << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); })) << Dump(tmux);
    tmux.Send("n");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    EXPECT_EQ(GameDir::ReadBytes(g.InRoot("my game/FSCONFIG.HST")).size(), 32u);
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InRoot("my game/AUXHOST2.INI"))), "A\r\n");
    EXPECT_TRUE(tmux.Shows("Saved FSCONFIG.HST in " + g.InRoot("my game") +
                           "; AUXHOST2.INI left as it was; the game's databases kept"))
        << Dump(tmux);
}

TEST(EndToEnd, AGameDirectoryNamedInAnotherLanguageShowsAsTheLogDoes) {
    // fsconfig 'jeu été' under a UTF-8 locale: the path field and the box
    // about its blank show "JEU éTé\" (a to z upper-cased, as the log's
    // GamePath), editing takes whole characters, and the save goes there.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    std::filesystem::create_directory(g.InRoot("jeu été"));
    Tmux tmux;
    tmux.Start(g.Root(), "LC_ALL= LANG=C.UTF-8 " + Fsconfig(Quoted("jeu été")));
    const auto cells = [&](int row, int column, size_t length) {
        const auto rows = tmux.Screen();
        if (row >= static_cast<int>(rows.size())) return std::u32string();
        return rows[static_cast<size_t>(row)].substr(static_cast<size_t>(column), length);
    };
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    ASSERT_TRUE(Tmux::WaitFor([&] { return cells(15, 7, 10) == U"JEU éTé\\  "; })) << Dump(tmux);
    // Seven tabs reach the path with its text selected; Right, three
    // Backspaces and the same three characters typed again.
    tmux.Send("Tab Tab Tab Tab Tab Tab Tab Right BSpace BSpace BSpace");
    ASSERT_TRUE(Tmux::WaitFor([&] { return cells(15, 7, 10) == U"JEU é     "; })) << Dump(tmux);
    tmux.Send("-l " + Quoted("Té\\"));
    ASSERT_TRUE(Tmux::WaitFor([&] { return cells(15, 7, 10) == U"JEU éTé\\  "; })) << Dump(tmux);
    tmux.Send("Enter Tab Tab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows(" AUXHOST2.INI Not Changed "); })) << Dump(tmux);
    const auto rows = tmux.Screen();
    bool shown = false;
    for (const auto& row : rows)
        shown = shown || row.find(U"The game directory JEU éTé\\ contains") != std::u32string::npos;
    EXPECT_TRUE(shown) << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); })) << Dump(tmux);
    tmux.Send("n");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    EXPECT_EQ(GameDir::ReadBytes(g.InRoot("jeu été/FSCONFIG.HST")).size(), 32u);
    // The closing line names the native directory (Wine shows the Linux files
    // on drive Z:, with backslashes).
    std::string directory = g.InRoot("jeu été");
    if (UnderWine()) {
        for (char& c : directory)
            if (c == '/') c = '\\';
        directory = "Z:" + directory;
    }
    // (Wine's console breaks a long line itself, so only its start is looked for.)
    EXPECT_TRUE(tmux.Shows("Saved FSCONFIG.HST in " + directory + "; AUXHOST2.INI")) << Dump(tmux);
}

TEST(EndToEnd, TheFormsLeaveTheScreenAndTheLastLineStandsAlone) {
    // Ctrl+W at once: nothing of the forms stays on the screen, and "Nothing
    // saved" is a line of its own. The line the shell printed before stays
    // (under Wine the forms took its place: its console cannot show the
    // terminal's old screen again).
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), "echo The line before; " + Fsconfig());
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    tmux.Send("C-w");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    const std::string screen = Dump(tmux);
    EXPECT_EQ(screen.find("Farspan Configuration"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Tab next"), std::string::npos) << screen;
    EXPECT_EQ(screen.find('#'), std::string::npos) << screen;  // no border left
    int lastLine = -1;
    const auto rows = tmux.Screen();
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string text;
        for (char32_t ch : rows[r]) text += ch < 0x80 ? static_cast<char>(ch) : '#';
        if (Trimmed(text) == "Nothing saved") lastLine = static_cast<int>(r);
    }
    EXPECT_GE(lastLine, 0) << screen;
    EXPECT_EQ(screen.find("The line before") != std::string::npos, !UnderWine()) << screen;
}

TEST(EndToEnd, ASmallTerminalShowsTheNoticeNotTheForm) {
    // At 70 x 20 the notice asks for 80 x 24 and no form is drawn; made large
    // enough the form appears (not under Wine, whose console never hears of
    // the new size); Ctrl+C quits either way with nothing saved.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig(), 70, 20);
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("at least 80 columns by 24 rows"); })) << Dump(tmux);
    EXPECT_FALSE(tmux.Shows("Farspan Configuration")) << Dump(tmux);
    EXPECT_FALSE(tmux.Shows("Cancel")) << Dump(tmux);
    if (!UnderWine()) {
        tmux.Resize(80, 25);
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    }
    tmux.Send("C-c");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_FALSE(GameDir::Exists(g.InGame("FSCONFIG.HST")));
}

TEST(EndToEnd, TheAuxHostLineIsKnownByItsProgramAndASecondOneIsNamed) {
    // The host's own line with a directory is updated where it stands, its
    // directory kept; further lines that start farspan are left and named in
    // a box before the new-game question, its title following their count.
    // One such line: no box.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* before;
        const char* after;
        const char* title;  // nullptr: no box
        const char* text;
    };
    const Case cases[] = {
        {"A\r\nc:\\vgap\\farspan.exe GAME1\r\n", "A\r\nc:\\vgap\\farspan.exe GAME\r\n", nullptr, nullptr},
        {"A\r\nB\r\nFARSPAN.EXE OLD\r\nC\r\nD\r\nE\r\n/usr/local/bin/FARSPAN GAME1\r\n",
         "A\r\nB\r\nFARSPAN.EXE GAME\r\nC\r\nD\r\nE\r\n/usr/local/bin/FARSPAN GAME1\r\n",
         " Farspan Started Twice ", "AUXHOST2.INI starts farspan 2 times: lines 3 and 7."},
        {"farspan X\r\nfarspan Y\r\nFARSPAN Z\r\n", "FARSPAN.EXE GAME\r\nfarspan Y\r\nFARSPAN Z\r\n",
         " Farspan Started 3 Times ", "AUXHOST2.INI starts farspan 3 times: lines 1, 2 and 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameDir g;
        GameDir::WriteBytes(g.InGame("AUXHOST2.INI"),
                            std::vector<uint8_t>(c.before, c.before + strlen(c.before)));
        Tmux tmux;
        tmux.Start(g.Root(), Fsconfig());
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        tmux.Send("BTab BTab Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] {
            return tmux.Shows(" Farspan Started ") || tmux.Shows("Would you like to initialize");
        })) << Dump(tmux);
        EXPECT_EQ(tmux.Shows(" Farspan Started "), c.title != nullptr) << Dump(tmux);
        if (c.title != nullptr) {
            EXPECT_TRUE(tmux.Shows(c.title)) << Dump(tmux);
            EXPECT_TRUE(tmux.Shows(c.text)) << Dump(tmux);
            tmux.Send("Enter");
            ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); }))
                << Dump(tmux);
        }
        tmux.Send("n");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 0);
        EXPECT_EQ(Text(GameDir::ReadBytes(g.InGame("AUXHOST2.INI"))), c.after);
    }
}

TEST(EndToEnd, TheAuxHostLineNamesTheGameFromWhereverFsconfigRan) {
    // fsconfig started in the game directory itself (no argument, or "."):
    // below the host's directory (PLANET.NM beside the game) the line names
    // the game by its own name; elsewhere by its full path, and a box after
    // the save says the host must start farspan with it. Never a line whose
    // argument is empty or ".".
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* directory;  // below the test's root, which holds PLANET.NM
        const char* argument;
        bool fullPath;
    };
    const Case cases[] = {
        {"GAME", "", false},
        {"GAME", ".", false},
        {"away/game1", "", true},
        {"away/game1", ".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " '" + c.argument + "'");
        GameDir g;
        const std::string game = g.InRoot(c.directory);
        std::filesystem::create_directories(game);
        Tmux tmux;
        tmux.Start(game, Fsconfig(Quoted(c.argument)));
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        tmux.Send("BTab BTab Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] {
            return tmux.Shows(" AUXHOST2.INI Line ") || tmux.Shows("Would you like to initialize");
        })) << Dump(tmux);
        const std::string line = "FARSPAN.EXE " + (c.fullPath ? game : std::string("GAME"));
        EXPECT_EQ(tmux.Shows(" AUXHOST2.INI Line "), c.fullPath) << Dump(tmux);
        if (c.fullPath) {
            EXPECT_TRUE(tmux.Shows(line)) << Dump(tmux);
            EXPECT_TRUE(tmux.Shows("holds neither PLANET.NM nor HULLSPEC.DAT")) << Dump(tmux);
            tmux.Send("Enter");
            ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); }))
                << Dump(tmux);
        }
        tmux.Send("n");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 0);
        EXPECT_EQ(Text(GameDir::ReadBytes(game + "/AUXHOST2.INI")), line + "\r\n");
    }
}

TEST(EndToEnd, AGameDirectoryThatCannotBeWrittenIsNamedAsSuch) {
    // The game directory removed after fsconfig started, or one this user
    // may not write (as the unprivileged user "nobody" when the test runs as
    // root): OK names the directory, the system's reason and its DOS number,
    // and says nothing was saved; the same line at the end, status 1.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    namespace fs = std::filesystem;
    struct Case {
        bool gone;
        const char* reason;
    };
    const Case cases[] = {{true, "No such file or directory (ERR: 76)"},
                          {false, "Permission denied (ERR: 70)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone ? "gone" : "not writable");
        GameDir g;
        std::string user;
        if (!c.gone) {
            for (const auto& entry : fs::recursive_directory_iterator(g.Root()))
                fs::permissions(entry.path(), entry.is_directory()
                                                  ? fs::perms::all
                                                  : fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
            fs::permissions(g.Root(), fs::perms::all);
            fs::permissions(g.GamePath(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
            if (::geteuid() == 0) user = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        Tmux tmux;
        tmux.Start(g.Root(), user + Fsconfig());
        ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
        if (c.gone) fs::remove_all(g.GamePath());
        tmux.Send("BTab BTab Enter");
        const std::string text =
            "The game directory " + g.GamePath() + " cannot be written: " + c.reason + ". Nothing was saved.";
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows(" File Error "); })) << Dump(tmux);
        EXPECT_FALSE(tmux.Shows("FARSPAN.JNL")) << Dump(tmux);
        EXPECT_FALSE(tmux.Shows("remaining steps")) << Dump(tmux);
        tmux.Send("Enter");
        ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
        EXPECT_EQ(tmux.Status(), 1);
        EXPECT_TRUE(tmux.Shows(text)) << Dump(tmux);
        EXPECT_FALSE(GameDir::Exists(g.InGame("FSCONFIG.HST")));
        if (!c.gone) fs::permissions(g.GamePath(), fs::perms::all);
    }
}

TEST(EndToEnd, WhatAFieldShowsIsWhatIsSaved) {
    // fsconfig 'game\': the Path field shows GAME\\ as the turn's log does.
    // 2.5 farspans, left with Tab, shows as the 2 it is saved as; 1,5 as the
    // chance of loss is refused in its own box and Esc puts .5 back; OK and
    // No then save 2 farspans and the line with the path as shown.
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    GameDir g;
    Tmux tmux;
    tmux.Start(g.Root(), Fsconfig(Quoted("game\\")));
    ASSERT_TRUE(FormShown(tmux)) << Dump(tmux);
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(15, 7, 7) == "GAME\\\\ "; })) << Dump(tmux);
    tmux.Send("2 . 5 Tab");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(4, 55, 8) == "2       "; })) << Dump(tmux);
    tmux.Send("Tab 1 , 5 Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] {
        return tmux.Shows(" Not A Number ") &&
               tmux.Shows("Illegal value for Chance To Be Lost: not a number.");
    })) << Dump(tmux);
    tmux.Send("Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return !tmux.Shows(" Not A Number "); })) << Dump(tmux);
    tmux.Send("Escape");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.TextAt(6, 55, 8) == ".5      "; })) << Dump(tmux);
    tmux.Send("BTab BTab BTab BTab Enter");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Shows("Would you like to initialize"); })) << Dump(tmux);
    tmux.Send("n");
    ASSERT_TRUE(Tmux::WaitFor([&] { return tmux.Ended(); })) << Dump(tmux);
    EXPECT_EQ(tmux.Status(), 0);
    FarspanConfig expected = EditorDefaults();
    expected.NumberOfFarspans = 2;
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("FSCONFIG.HST")), ConfigBytes(expected));
    EXPECT_EQ(Text(GameDir::ReadBytes(g.InGame("AUXHOST2.INI"))), "FARSPAN.EXE GAME\\\r\n");
}
