// The three programs from the outside: --help and --version, any other first
// word still the game directory, and what `make install` puts in place
// (three stripped programs, three manual pages that groff formats without a
// warning, each with the table of exit statuses).
#include <gtest/gtest.h>

#include "Programs.h"
#include "messages/MessageWriter.h"
#include "support/GameDir.h"

using programs::BuildDirectory;
using programs::Quoted;
using programs::RunCommand;

namespace {

std::string Program(const std::string& name) {
    return Quoted((BuildDirectory() / name).string());
}

}  // namespace

TEST(Programs, HelpAndVersionOfFarspanAndFsmessages) {
    // Each program, asked for --help, prints its usage (first line "Usage:"
    // and its name, naming the files it reads) and exits 0; asked for
    // --version it prints its name and 2.00.
    for (const std::string name : {"farspan", "fsmessages"}) {
        SCOPED_TRACE(name);
        const auto help = RunCommand(Program(name) + " --help");
        EXPECT_EQ(help.status, 0);
        ASSERT_FALSE(help.Lines().empty());
        EXPECT_EQ(help.Lines()[0].rfind("Usage: " + name + " ", 0), 0u) << help.text;
        EXPECT_NE(help.text.find("MESSPNT.TMP"), std::string::npos);
        const auto version = RunCommand(Program(name) + " --version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.text, name + " 2.00\n");
    }
}

TEST(Programs, HelpAndVersionOfFsconfig) {
    // fsconfig answers --help and --version like the others, before it
    // opens its screen (so no terminal is needed).
    const auto help = RunCommand("timeout 120 " + Program("fsconfig") + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.text.rfind("Usage: fsconfig [GAMEDIR]\n", 0), 0u) << help.text;
    EXPECT_NE(help.text.find("AUXHOST2.INI"), std::string::npos);
    const auto version = RunCommand("timeout 120 " + Program("fsconfig") + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.text, "fsconfig 2.00\n");
}

TEST(Programs, AnyOtherFirstWordIsStillTheGameDirectory) {
    // "--Help" (not the exact option) and "--help" as a second word are game
    // directories as before: farspan, run in a fresh directory, looks for the
    // log in a directory of that name, does not find it and says so.
    programs::TempDirectory dir;
    const std::string cd = "cd " + Quoted(dir.Path().string()) + " && ";
    const auto upper = RunCommand(cd + Program("farspan") + " --Help");
    EXPECT_EQ(upper.status, 1);
    EXPECT_EQ(upper.Lines(), (std::vector<std::string>{
                                 "Farspan Error:", "    Could not open the LOG file.  Aborting program.",
                                 "    Path being processed: --HELP\\FARSPAN.LOG", ""}));
    const auto second = RunCommand(cd + Program("farspan") + " NOGAME --help");
    EXPECT_EQ(second.Lines().at(2), "    Path being processed: NOGAME\\FARSPAN.LOG");
}

TEST(Programs, FsmessagesListsAGameDirectoryAndOnePlayer) {
    // A game directory with two messages to players 2 and 5, named in lower
    // case: the viewer finds the files, lists both, and with --player 5 only
    // the second. A pointer file that lists more than it holds is reported
    // and ends with status 1; a wrong argument or directory with status 2.
    GameDir g;
    AppendMessage(g.InGame("messpnt.tmp"), g.InGame("mess.tmp"), 2, "a0", 101, "<<< FARSPAN >>>\r\rone");
    AppendMessage(g.InGame("messpnt.tmp"), g.InGame("mess.tmp"), 5, "a0", 104, "<<< FARSPAN >>>\r\rtwo");
    const std::string game = Quoted(g.GamePath());
    EXPECT_EQ(RunCommand(Program("fsmessages") + " " + game).Lines(),
              (std::vector<std::string>{"Message 1 to player 2  (-a0101)", "    <<< FARSPAN >>>", "    ",
                                        "    one", "", "Message 2 to player 5  (-a0104)",
                                        "    <<< FARSPAN >>>", "    ", "    two", ""}));
    const auto one = RunCommand(Program("fsmessages") + " --player 5 " + game);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.Lines().at(0), "Message 2 to player 5  (-a0104)");
    EXPECT_EQ(one.Lines().size(), 5u);

    auto pointers = GameDir::ReadBytes(g.InGame("messpnt.tmp"));
    pointers[0] = 9;
    GameDir::WriteBytes(g.InGame("messpnt.tmp"), pointers);
    const auto damaged = RunCommand(Program("fsmessages") + " " + game);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.text.find("fsmessages: MESSPNT.TMP lists 9 messages but holds pointers for 2 only; the "
                                "missing 7 cannot be shown.\n"),
              std::string::npos)
        << damaged.text;
    EXPECT_NE(damaged.text.find("    two\n"), std::string::npos);

    EXPECT_EQ(RunCommand(Program("fsmessages") + " --player 0 " + game).status, 2);
    EXPECT_EQ(RunCommand(Program("fsmessages") + " " + game + "/nowhere").status, 2);
}

TEST(Programs, InstallPutsEveryStrippedProgramAndItsManualPageInPlace) {
    // make install's step over this build into a fresh prefix: bin/ holds the
    // four programs without the symbol table and debugging information the
    // built ones carry, share/man/man1/ their manual pages, and groff formats
    // each page with all warnings on without printing anything.
    programs::TempDirectory prefix;
    const auto install =
        RunCommand(programs::Make() + " install-built BUILD=" + Quoted(BuildDirectory().string()) +
                   " PREFIX=" + Quoted(prefix.Path().string()));
    ASSERT_EQ(install.status, 0) << install.text;
    for (const std::string name : {"farspan", "fsconfig", "fsmessages", "fsstatus"}) {
        SCOPED_TRACE(name);
        const auto program = prefix.Path() / "bin" / name;
        EXPECT_TRUE(std::filesystem::exists(program));
        EXPECT_EQ(::access(program.c_str(), X_OK), 0);
        // Section names of the ELF file: present in the build, gone when stripped.
        const std::string built = programs::FileText(BuildDirectory() / name);
        const std::string installed = programs::FileText(program);
        for (const std::string section : {".symtab", ".debug_info"}) {
            EXPECT_NE(built.find(section), std::string::npos) << section;
            EXPECT_EQ(installed.find(section), std::string::npos) << section;
        }
        const auto page = prefix.Path() / "share" / "man" / "man1" / (name + ".1");
        ASSERT_TRUE(std::filesystem::exists(page));
        const auto groff = RunCommand("groff -man -Tutf8 -ww -z " + Quoted(page.string()));
        EXPECT_EQ(groff.status, 0);
        EXPECT_EQ(groff.text, "");
        const auto shown = RunCommand("groff -man -Tutf8 -P-cbou " + Quoted(page.string()));
        EXPECT_NE(shown.text.find("SYNOPSIS"), std::string::npos);
        // The exit statuses of all the programs, in every page.
        const size_t statuses = shown.text.find("EXIT STATUS");
        ASSERT_NE(statuses, std::string::npos);
        for (const std::string status : {"0", "1", "2", "3", "4", "5", "130"})
            EXPECT_NE(shown.text.find("\n       " + status + " ", statuses), std::string::npos) << status;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(prefix.Path() / "bin"),
                            std::filesystem::directory_iterator()),
              4);
}

TEST(Programs, TheAuxHostLineStartsFarspanThroughALinkToItsDosName) {
    // The Linux set-up the README gives: the demo's game, initialised by
    // fsconfig's own routines, has one AUXHOST2.INI line that starts farspan;
    // run as a host runs it (split at blanks, the first word found on PATH,
    // from the host's directory) with FARSPAN.EXE a link to farspan, it
    // processes the game directory, whose name is in lower case.
    programs::TempDirectory dir;
    const auto host = dir.Path() / "host";
    ASSERT_EQ(RunCommand(Program("tools/fsdemo-game") + " " + Quoted(host.string())).status, 0);
    std::vector<std::string> farspanLines;
    for (const std::string& line :
         GameDir::SplitLines(GameDir::ReadBytes((host / "game" / "AUXHOST2.INI").string())))
        if (line.rfind("FARSPAN.EXE", 0) == 0) farspanLines.push_back(line);
    ASSERT_EQ(farspanLines, (std::vector<std::string>{"FARSPAN.EXE GAME"}));

    std::filesystem::create_directory(dir.Path() / "bin");
    std::filesystem::create_symlink(BuildDirectory() / "farspan", dir.Path() / "bin" / "FARSPAN.EXE");
    const auto run =
        RunCommand("cd " + Quoted(host.string()) + " && PATH=" + Quoted((dir.Path() / "bin").string()) +
                   ":\"$PATH\" " + farspanLines[0]);
    EXPECT_EQ(run.status, 0) << run.text;
    const auto log = GameDir::SplitLines(GameDir::ReadBytes((host / "game" / "FARSPAN.LOG").string()));
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(std::find(log.begin(), log.end(), "Path to be processed: GAME\\"), log.end());
    EXPECT_EQ(log[log.size() - 2], "Farspan finished.");
}
