// The manual pages are one text for both systems: formatted as make
// windows-zip formats them (groff -rwindows=1, plain ASCII) they give the
// Windows text, otherwise the Linux text; each without a warning, and each
// system's page free of the other's paths, set-up and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Programs.h"
#include "support/TestCase.h"

using programs::Quoted;
using programs::RunCommand;
using programs::SourceDirectory;

namespace {

// Quoted because the path is pasted into a shell command line; pages are read from the source
// tree, not from an installed copy.
std::string Page(const std::string& name) {
    return Quoted((SourceDirectory() / "man" / (name + ".1")).string());
}

// -r sets the register before the page is read, so a test such as .ie \n[windows] takes its first
// branch.
std::string Windows(const std::string& name) {
    return "groff -man -Tascii -rwindows=1 " + Page(name);
}

std::string Linux(const std::string& name) {
    return "groff -man -Tutf8 " + Page(name);
}

// The text as the zip holds it (no overstriking for bold or underline), its
// lines joined again.
std::string Shown(const std::string& command) {
    // -P hands -cbou to the terminal output driver. The exit status is dropped here; the test
    // checks it in its own run.
    const std::string text = RunCommand(command + " -P-cbou").text;
    std::string joined;
    // A blank is only remembered here and written before the next visible character, so any run of
    // newlines and indentation becomes one space and none is left at either end: "a\n   b\n" gives
    // "a b".
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !joined.empty()) joined += ' ';
        blank = false;
        joined += c;
    }
    return joined;
}

}  // namespace

TEST(ManualPages, EachSystemGetsItsOwnTextFromTheOneSource) {
    struct In {
        std::string page;
        bool windows;
    };
    struct Expected {
        // Matched as case-sensitive substrings of the joined text, so a phrase may cross a line
        // break on the page but must be written with single blanks.
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // Each page stands here once per system. Backslashes are escaped for C++: the four in the
    // fsstatus path are two on the page, as JSON writes them.
    const TestCase<In, Expected> cases[] = {
        {{"farspan", true},
         {{"GAMEDIR\\FARSPAN.LOG", ".\\PLANET.NM", "closing the console window", "Ctrl+Break",
           "put FARSPAN.EXE there, beside the host's programs", "FARSPAN.EXE C:\\VGAP\\GAME1",
           "holds the file open without sharing it"},
          {"GAMEDIR/", "ln -s", "On Linux", "file size limit"}}},
        {{"farspan", false},
         {{"GAMEDIR/FARSPAN.LOG", "./PLANET.NM", "Ctrl+C, SIGTERM or SIGHUP",
           "ln -s /usr/local/bin/farspan /usr/local/bin/FARSPAN.EXE", "file size limit"},
          {"GAMEDIR\\", "console window", "Ctrl+Break"}}},
        {{"fsconfig", true},
         {{"GAMEDIR\\AUXHOST2.INI", "CONSOLE", "needs a console window", "Closing the console window",
           "Quick Edit Mode", "fsconfig: a bad argument, or no console.",
           "129 fsconfig: the console window was closed."},
          {"GAMEDIR/", "TERMINAL", "TERM=dumb", "LANG=", "no terminal"}}},
        {{"fsconfig", false},
         {{"GAMEDIR/AUXHOST2.INI", "TERMINAL", "TERM=dumb", "LANG=C.UTF-8", "JEU \xC3\xA9T\xC3\xA9\\",
           "fsconfig: a bad argument, or no terminal.",
           "129 fsconfig: the terminal went away (a hang-up, the window closed)."},
          {"GAMEDIR\\", "console window", "Quick Edit Mode"}}},
        {{"fsstatus", true}, {{"\"directory\": \"C:\\\\VGAP\\\\GAME1\""}, {"/games/g1", "recovery.."}}},
        {{"fsstatus", false}, {{"\"directory\": \"/games/g1\""}, {"C:\\\\VGAP", "recovery.."}}},
        {{"fsmessages", true}, {{"GAMEDIR"}, {"GAMEDIR/", "recovery.."}}},
        {{"fsmessages", false}, {{"awaiting recovery."}, {"GAMEDIR\\", "recovery.."}}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        const std::string command = c.input.windows ? Windows(c.input.page) : Linux(c.input.page);
        // -ww turns on all warnings and -z suppresses the formatted page, so whatever text comes
        // back is a diagnostic.
        const auto warnings = RunCommand(command + " -ww -z");
        EXPECT_EQ(warnings.status, 0);
        EXPECT_EQ(warnings.text, "");
        const std::string text = Shown(command);
        for (const std::string& wanted : c.expected.shown)
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
        for (const std::string& unwanted : c.expected.absent)
            EXPECT_EQ(text.find(unwanted), std::string::npos)
                << unwanted << " (a path in a page is written GAMEDIR\\*[sep]NAME; a system's own text goes "
                << "under .ie \\n[windows])";
    }
}
