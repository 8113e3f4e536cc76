// The four programs from the outside: --help, -h and --version, bad arguments,
// any other first word the game directory, and what `make install` puts in place
// (three stripped programs, three manual pages that groff formats without a
// warning, each with the table of exit statuses).
#include <gtest/gtest.h>

#include <fstream>

#include "messages/MessageWriter.h"
#include "support/GameDir.h"
#include "support/Programs.h"
#include "tools/DemoFiles.h"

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
    EXPECT_EQ(help.text.rfind("Usage: fsconfig [--show | [--set NAME=VALUE]... [--new-game] [--yes] "
                              "[--no-auxhost]] [GAMEDIR]\n",
                              0),
              0u)
        << help.text;
    EXPECT_NE(help.text.find("AUXHOST2.INI"), std::string::npos);
    const auto version = RunCommand("timeout 120 " + Program("fsconfig") + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.text, "fsconfig 2.00\n");
}

namespace {

// A program run in dir with its standard output and standard error apart.
struct SplitOutput {
    int status = -1;
    std::string out;
    std::string err;
};

SplitOutput RunApart(const std::filesystem::path& dir, const std::string& commandLine) {
    const std::string out = (dir / ".out").string(), err = (dir / ".err").string();
    SplitOutput result;
    result.status = RunCommand("(cd " + Quoted(dir.string()) + " && timeout 120 " + commandLine + " >" +
                               Quoted(out) + " 2>" + Quoted(err) + ")")
                        .status;
    result.out = programs::FileText(out);
    result.err = programs::FileText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace

TEST(Programs, TheArgumentsOfEveryProgramAreHelpOptionsOrTheGameDirectory) {
    // In a directory that holds one directory, "-x": -h is the help as --help
    // is; "-x" and "-X" (the AUXHOST2.INI line's upper case) are that game
    // directory; "-y" is no option and no directory: status 2, the reason and
    // the usage line on standard error, nothing on standard output. farspan
    // given a typo keeps its four console lines and says on standard error
    // why the log could not be opened, with the path it tried (a file in the
    // directory's place too); an option after the directory counts.
    struct Case {
        std::string program;
        std::string arguments;
        int status;
        std::string outStart;  // standard output starts so
        std::string err;       // standard error, whole; "*..." only starts so
    };
    const auto refused = [](const std::string& program, const std::string& usage) {
        return program + ": unknown option '-y' (and no directory of that name)\nUsage: " + program + " " +
               usage + "\nTry '" + program + " --help'.\n";
    };
    const std::string noLog = "Farspan Error:\n    Could not open the LOG file.  Aborting program.\n";
    const Case cases[] = {
        {"farspan", "-h", 0, "Usage: farspan [--again | --undo] [GAMEDIR]\n", ""},
        {"farspan", "--help", 0, "Usage: farspan [--again | --undo] [GAMEDIR]\n", ""},
        {"farspan", "-x", 1, " \n---", ""},
        {"farspan", "-X", 1, " \n---", ""},
        {"farspan", "-y", 2, "", refused("farspan", "[--again | --undo] [GAMEDIR]")},
        {"farspan", "-y -x", 2, "", refused("farspan", "[--again | --undo] [GAMEDIR]")},
        {"farspan", "--again -y", 2, "", refused("farspan", "[--again | --undo] [GAMEDIR]")},
        {"farspan", "--again -x", 1, " \n---", ""},
        {"farspan", "gmae1", 1, noLog + "    Path being processed: GMAE1\\FARSPAN.LOG\n\n",
         "farspan: cannot open @/gmae1/FARSPAN.LOG: No such file or directory\n"},
        {"farspan", "gmae1 --help", 0, "Usage: farspan [--again | --undo] [GAMEDIR]\n", ""},
        {"farspan", "afile", 1, noLog, "farspan: cannot open @/afile/FARSPAN.LOG: Not a directory\n"},
        {"fsconfig", "-h", 0,
         "Usage: fsconfig [--show | [--set NAME=VALUE]... [--new-game] [--yes] [--no-auxhost]] [GAMEDIR]\n",
         ""},
        {"fsconfig", "--help", 0,
         "Usage: fsconfig [--show | [--set NAME=VALUE]... [--new-game] [--yes] [--no-auxhost]] [GAMEDIR]\n",
         ""},
        {"fsconfig", "-x", 2, "", "*fsconfig needs a terminal: "},
        {"fsconfig", "-y", 2, "",
         refused("fsconfig",
                 "[--show | [--set NAME=VALUE]... [--new-game] [--yes] [--no-auxhost]] [GAMEDIR]")},
        {"fsmessages", "-h", 0, "Usage: fsmessages [--player N] [GAMEDIR]\n", ""},
        {"fsmessages", "--help", 0, "Usage: fsmessages [--player N] [GAMEDIR]\n", ""},
        {"fsmessages", "-x", 0, "No messages: there is no MESSPNT.TMP in @/-x\n", ""},
        {"fsmessages", "--player 2 -x", 0, "No messages: there is no MESSPNT.TMP in @/-x\n", ""},
        {"fsmessages", "-y", 2, "", refused("fsmessages", "[--player N] [GAMEDIR]")},
        {"fsstatus", "-h", 0, "Usage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]\n", ""},
        {"fsstatus", "--help", 0, "Usage: fsstatus [--player N] [--json] [--svg FILE] [GAMEDIR]\n", ""},
        {"fsstatus", "-x", 1, "Game directory: @/-x\n", ""},
        {"fsstatus", "--json -x", 1, "{", ""},
        {"fsstatus", "-y", 2, "", refused("fsstatus", "[--player N] [--json] [--svg FILE] [GAMEDIR]")},
    };
    programs::TempDirectory dir;
    const std::string here = std::filesystem::canonical(dir.Path()).string();
    std::filesystem::create_directory(dir.Path() / "-x");
    std::ofstream(dir.Path() / "afile") << "not a game";
    const auto replaceAt = [&](std::string text) {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + here.size()))
            text.replace(at, 1, here);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments);
        const SplitOutput r = RunApart(dir.Path(), Program(c.program) + " " + c.arguments);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_EQ(r.out.substr(0, replaceAt(c.outStart).size()), replaceAt(c.outStart)) << r.out;
        if (c.outStart.empty()) {
            EXPECT_EQ(r.out, "");
        }
        if (!c.err.empty() && c.err.front() == '*') {
            const std::string start = replaceAt(c.err.substr(1));
            EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
        } else {
            EXPECT_EQ(r.err, replaceAt(c.err));
        }
    }
    // The help is the same text under both names, and farspan's lists the
    // exit statuses.
    for (const std::string name : {"farspan", "fsconfig", "fsmessages", "fsstatus"})
        EXPECT_EQ(RunApart(dir.Path(), Program(name) + " -h").out,
                  RunApart(dir.Path(), Program(name) + " --help").out);
    const std::string help = RunApart(dir.Path(), Program("farspan") + " --help").out;
    for (const std::string status :
         {"Exit    0  ", "        1  ", "        2  ", "        3  ", "        4  ", "        5  "})
        EXPECT_NE(help.find("\n" + status), std::string::npos) << status;
    // farspan ran on "-x" and "-X" alike: the log is in the one directory.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "-x" / "FARSPAN.LOG"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "gmae1"));
}

TEST(Programs, EachTargetInstallsOnlyItsOwnPackagesAndTheDemoBuildsWithoutTests) {
    // make's recipes, printed without running them: which package sets of
    // scripts/deps.sh each target installs; the demo and the install build
    // in build-programs/ without the tests (the benchmark in its own build),
    // every test build names its tests, and every ctest run fails when it
    // finds no test.
    struct Case {
        std::string target;
        std::vector<std::string> sets;  // the deps.sh calls, in order
    };
    const Case cases[] = {
        {"demo", {"build"}},
        {"install", {"build"}},
        {"all", {"build"}},
        {"bench", {"build bench", "build windows", "wine"}},
        {"check", {"build test"}},
        {"test-plain", {"build test"}},
        {"test-asan", {"build test"}},
        {"windows", {"build windows"}},
        {"windows-zip", {"build windows"}},
        {"test-windows", {"build test", "wine", "build windows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto recipe = RunCommand(programs::Make() + " -n " + c.target + " PREFIX=/nowhere");
        ASSERT_EQ(recipe.status, 0) << recipe.text;
        std::vector<std::string> sets, lines;
        bool continued = false;
        for (const std::string& line : recipe.Lines()) {
            if (continued) {
                lines.back() += line;
            } else {
                lines.push_back(line);
            }
            continued = !lines.back().empty() && lines.back().back() == '\\';
            if (continued) lines.back().pop_back();
        }
        for (const std::string& line : lines) {
            const std::string deps = "./scripts/deps.sh ";
            if (line.rfind(deps, 0) == 0) sets.push_back(line.substr(deps.size()));
            if (line.rfind("cmake -S . -B ", 0) == 0) {
                const std::string dir = line.substr(14, line.find(' ', 14) - 14);
                const bool tested = dir == "build" || dir == "build-asan" || dir == "build-windows";
                EXPECT_NE(line.find(tested ? "-DFARSPAN_TESTS=ON" : "-DFARSPAN_TESTS=OFF"), std::string::npos)
                    << line;
                if (c.target == "demo" || c.target == "install") {
                    EXPECT_EQ(dir, "build-programs");
                }
            }
            if (line.find("ctest ") != std::string::npos) {
                EXPECT_NE(line.find("--no-tests=error"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(sets, c.sets);
    }
    const auto list = [](const std::string& sets) {
        return RunCommand(Quoted((programs::SourceDirectory() / "scripts" / "deps.sh").string()) +
                          " --list " + sets)
            .Lines();
    };
    EXPECT_EQ(list("build"), (std::vector<std::string>{"g++", "cmake", "ninja-build", "libncurses-dev"}));
    EXPECT_EQ(list("windows"),
              (std::vector<std::string>{"g++-mingw-w64-x86-64", "googletest", "groff-base"}));
    EXPECT_EQ(list("wine"), (std::vector<std::string>{"wine", "wine64"}));
    const std::vector<std::string> test = list("test");
    for (const std::string needed : {"libgtest-dev", "faketime", "python3", "tmux", "clang-format-14"})
        EXPECT_NE(std::find(test.begin(), test.end(), needed), test.end()) << needed;
    for (const std::string other : {"wine", "g++-mingw-w64-x86-64"})
        EXPECT_EQ(std::find(test.begin(), test.end(), other), test.end()) << other;
    EXPECT_EQ(
        RunCommand(Quoted((programs::SourceDirectory() / "scripts" / "deps.sh").string()) + " --list nothing")
            .status,
        2);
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
    EXPECT_NE(
        damaged.text.find("fsmessages: MESSPNT.TMP lists 9 messages but holds pointers for 2 only; the "
                          "missing 7 cannot be shown, and the next run's messages follow the last one.\n"),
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

TEST(Programs, TheWindowsZipIsNamedWithTheProgramsVersion) {
    // make windows-zip's recipe, printed without running it, writes and names
    // farspan-VERSION-windows.zip, VERSION as farspan --version gives it.
    const auto version = RunCommand(Program("farspan") + " --version");
    ASSERT_EQ(version.status, 0) << version.text;
    const std::string prefix = "farspan ";
    ASSERT_EQ(version.text.rfind(prefix, 0), 0u) << version.text;
    const std::string zip = "farspan-" +
                            version.text.substr(prefix.size(), version.text.size() - prefix.size() - 1) +
                            "-windows.zip";
    const auto recipe = RunCommand(programs::Make() + " -n windows-zip");
    ASSERT_EQ(recipe.status, 0) << recipe.text;
    EXPECT_NE(recipe.text.find("cmake -E tar cf ../" + zip + " --format=zip farspan"), std::string::npos)
        << recipe.text;
    EXPECT_NE(recipe.text.find("Made build-windows/" + zip), std::string::npos) << recipe.text;
    EXPECT_EQ(recipe.text.find("farspan-windows.zip"), std::string::npos) << recipe.text;
}
