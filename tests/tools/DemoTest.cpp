// The demo as `make demo` builds and plays it: tools/demo.sh with no more of
// this build than the targets make demo builds, and those targets build no
// test, benchmark or fuzz code. Every kind of event must show in its output, with the
// log's and the viewer's exact lines, and the deterministic ones in the turn
// whose orders ask for them. Alien ships come by chance (ten percent per jump,
// thirty ferries jumping from turn 2 until one has come), so their events are
// looked for in any turn, movement and restocking after the arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "support/Programs.h"

using programs::Quoted;

namespace {

// The demo's output cut into its turns: turn 0 is what comes before turn 1.
struct Demo {
    int status = -1;
    std::map<int, std::vector<std::string>> turns;
};

namespace fsys = std::filesystem;

bool BuiltByNinja() {
    return fsys::exists(programs::BuildDirectory() / "build.ninja");
}

std::string Ninja(const std::string& arguments) {
    return "ninja -C " + Quoted(programs::BuildDirectory().string()) + " " + arguments;
}

std::vector<std::string> DemoTargets() {
    return programs::RunCommand(programs::Make() + " demo-targets").Lines();
}

// The file a target builds, relative to the build directory: a phony target
// names it on the line after "input: phony", any other target is its file.
std::string FileOf(const std::string& target) {
    const auto lines = programs::RunCommand(Ninja("-t query " + Quoted(target))).Lines();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "  input: phony") return lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
    }
    return target;
}

// A directory that holds only what make demo builds, in the build's places.
void LinkDemoBuild(const fsys::path& into) {
    for (const std::string& target : DemoTargets()) {
        const fsys::path file = FileOf(target);
        fsys::create_directories((into / file).parent_path());
        fsys::create_symlink(programs::BuildDirectory() / file, into / file);
    }
}

Demo PlayDemo(const fsys::path& buildDirectory, const fsys::path& playDirectory) {
    const auto out =
        programs::RunCommand(Quoted((programs::SourceDirectory() / "tools" / "demo.sh").string()) + " " +
                             Quoted(buildDirectory.string()) + " " + Quoted(playDirectory.string()));
    Demo demo;
    demo.status = out.status;
    int turn = 0;
    const std::regex heading("Turn ([0-9]+)");
    for (const std::string& line : out.Lines()) {
        std::smatch m;
        if (std::regex_match(line, m, heading)) turn = std::stoi(m[1]);
        demo.turns[turn].push_back(line);
    }
    return demo;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The first turn with a line matching pattern, 0 when there is none.
int FirstTurnWith(const Demo& demo, const std::string& pattern) {
    const std::regex re(pattern);
    for (const auto& [turn, lines] : demo.turns) {
        for (const std::string& line : lines) {
            if (std::regex_match(line, re)) return turn;
        }
    }
    return 0;
}

}  // namespace

TEST(Demo, MakeDemoBuildsTheProgramsAndToolsItRunsAndNothingElse) {
    // The commands that build make demo's targets link exactly one program
    // per target (the four programs and the two demo tools) and compile no
    // source of the tests, the benchmark or the fuzz target.
    if (!BuiltByNinja()) GTEST_SKIP() << "the build is not a Ninja build";
    const std::vector<std::string> targets = DemoTargets();
    std::vector<std::string> expected;
    std::string names;
    for (const std::string& t : targets) {
        expected.push_back(FileOf(t));
        names += " " + Quoted(t);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"farspan", "fsconfig", "fsmessages", "fsstatus",
                                                 "fsdemo-game", "fsdemo-host"}));
    const auto commands = programs::RunCommand(Ninja("-t commands" + names));
    ASSERT_EQ(commands.status, 0) << commands.text;
    std::vector<std::string> linked;
    const std::regex output(" -o ([^ ]+)");
    const std::string source = programs::SourceDirectory().string();
    for (const std::string& line : commands.Lines()) {
        for (const std::string& foreign : {source + "/tests/", source + "/bench/", source + "/fuzz/",
                                           source + "/testkit/", std::string("gtest"), std::string("gmock")})
            EXPECT_EQ(line.find(foreign), std::string::npos) << line;
        std::smatch m;
        if (std::regex_search(line, m, output) && !m[1].str().ends_with(".o")) linked.push_back(m[1]);
    }
    std::sort(linked.begin(), linked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(linked, expected);
}

TEST(Demo, ShowsEveryKindOfEvent) {
    // One play of the demo from a directory holding only what make demo
    // builds, checked turn by turn; it ends with status 0 after seven turns,
    // each with the log's closing line.
    if (!BuiltByNinja()) GTEST_SKIP() << "the build is not a Ninja build";
    programs::TempDirectory directory;
    LinkDemoBuild(directory.Path() / "build");
    Demo demo = PlayDemo(directory.Path() / "build", directory.Path() / "demo");
    const auto turn = [&demo](int n) -> const std::vector<std::string>& { return demo.turns[n]; };
    EXPECT_EQ(demo.status, 0);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Has(turn(n), "Farspan finished."));
    }
    EXPECT_NE(FirstTurnWith(demo, "The demo's game is in .*/demo; .*"), 0);
    // The last step: fsstatus on the game after its last turn, and its map:
    // the host's stand-in stamped turn 7 at its time, which farspan has
    // processed.
    EXPECT_TRUE(Has(turn(7), "The next run would complete."));
    EXPECT_TRUE(Has(turn(7), "Host turn: 7 (2027-01-07 12:00:00)"));
    EXPECT_EQ(FirstTurnWith(demo,
                            "    note Turn 7 was processed already \\(.*\\): the next run changes nothing; "
                            "farspan --again processes it once more"),
              7);
    EXPECT_NE(FirstTurnWith(demo,
                            "The map of the game after its last turn is .*/demo/map.svg: open it in a web "
                            "browser."),
              0);
    EXPECT_EQ(
        programs::RunCommand("xmllint --noout " + Quoted((directory.Path() / "demo" / "map.svg").string()))
            .status,
        0);
    {
        // The last two lines are the commands that open the game from its
        // host directory; run as printed, fsstatus reports it and fsconfig
        // (without a terminal here) starts and says what it needs.
        SCOPED_TRACE("the closing commands");
        const auto& last = demo.turns.rbegin()->second;
        ASSERT_GE(last.size(), 2u);
        const std::string rules = "  its rules in fsconfig:  ", state = "  its state in fsstatus:  ";
        const std::string& rulesLine = last[last.size() - 2];
        const std::string& stateLine = last.back();
        ASSERT_EQ(rulesLine.rfind(rules, 0), 0u) << rulesLine;
        ASSERT_EQ(stateLine.rfind(state, 0), 0u) << stateLine;
        const std::string play = Quoted((directory.Path() / "demo").string());
        EXPECT_EQ(
            rulesLine.substr(rules.size()),
            "cd " + play + " && " + Quoted((directory.Path() / "build" / "fsconfig").string()) + " game");
        const auto status = programs::RunCommand(stateLine.substr(state.size()));
        EXPECT_EQ(status.status, 0) << status.text;
        EXPECT_TRUE(Has(status.Lines(), "The next run would complete.")) << status.text;
        const auto config = programs::RunCommand(rulesLine.substr(rules.size()));
        EXPECT_EQ(config.status, 2) << config.text;
        EXPECT_EQ(config.text, "fsconfig needs a terminal: standard input is not a terminal.\n");
    }

    {
        // Turn 1: two farspans built, one builder too close to Eskar, one
        // short of molybdenum, a destination that cannot exist, two attacks
        // and a repair that cannot be made; the Brannic receive the rules.
        SCOPED_TRACE("turn 1");
        const auto& t = turn(1);
        EXPECT_EQ(CountOf(t, "    A Farspan has been built"), 2);
        EXPECT_TRUE(Has(t, "    ==> Too close to planet Eskar"));
        EXPECT_TRUE(Has(t, "    ==> Insufficient building materials: Molybdenum"));
        EXPECT_TRUE(Has(t, "    ==> Destination Farspan does not exist"));
        EXPECT_TRUE(Has(t, "    No Farspan to attack at ship location"));
        EXPECT_TRUE(Has(t, "    Ship attempting to attack with under powered beams"));
        EXPECT_TRUE(Has(t, "    ==> Insufficient repair materials"));
        EXPECT_TRUE(Has(t, "    Configuration Message"));
        EXPECT_TRUE(Has(t, "      Max Farspans: 10"));
        EXPECT_TRUE(Has(t, "      Chance of Alien Ship: 10"));
        EXPECT_TRUE(Has(t, "    is no longer broadcasting.  Perhaps it"));
        EXPECT_TRUE(Has(t, "Message 1 to player 1  (-h0000)"));
    }
    {
        // Turn 2: the Lance damages the Brannic farspan (slot 3) without
        // destroying it; the cloaked, the gravitonic and the empty ship are
        // refused with their notices; the ferries jump.
        SCOPED_TRACE("turn 2");
        const auto& t = turn(2);
        EXPECT_TRUE(Has(t, "    Farspan # 3 has been attacked "));
        EXPECT_TRUE(Has(t, "    Farspan has sustained 64 %"));
        EXPECT_TRUE(Has(t, "    ==> Cloaked ship prevented from Farspan travel"));
        EXPECT_TRUE(Has(t, "    ==> Gravitonic ship prevented from Farspan travel"));
        EXPECT_TRUE(Has(t, "Ship without fuel prevented from using Farspan"));
        EXPECT_TRUE(Has(t, "        It is cloaked."));
        EXPECT_TRUE(Has(t, "        It has gravitonic engines."));
        EXPECT_TRUE(Has(t, "        It is out of fuel."));
        EXPECT_GE(CountOf(t, "    Farspan travel successful"), 25);
    }
    {
        // Turn 3: the Mender repairs (64 % down to 40 %) and the Courier
        // jumps by mission; the Quorlith hear of it, unless the Courier is
        // the one ship in a thousand lost in hyperspace (a ferry jumping in
        // the same turn may be lost too: only the Courier's own lines, up to
        // the next ship's, tell). Turn 4: the Hammer destroys the farspan;
        // turn 5: the Foundry builds it again by mission.
        SCOPED_TRACE("turns 3 to 5");
        EXPECT_EQ(FirstTurnWith(demo, "    Farspan ID# [0-9]+ has been repaird"), 3);
        EXPECT_TRUE(Has(turn(3), "    level is  40%."));
        const auto& t3 = turn(3);
        auto line = std::find(t3.begin(), t3.end(), "    Ship #11 attempting to travel via Farspan");
        ASSERT_NE(line, t3.end());
        std::vector<std::string> courier;
        for (++line; line != t3.end() && line->rfind("    ", 0) == 0 && line->rfind("    Ship #", 0) != 0;
             ++line)
            courier.push_back(*line);
        const bool arrived = Has(courier, "    Farspan travel successful");
        EXPECT_NE(arrived, Has(courier, "    Ship lost in hyperspace"));
        EXPECT_EQ(Has(t3, "    Ember Class Cutter owned by race 2"), arrived);
        EXPECT_TRUE(Has(turn(4), "    Farspan # 3 has been attacked and destroyed"));
        EXPECT_TRUE(Has(turn(4), "    Farspan has has been destroyed."));
        EXPECT_FALSE(Has(turn(4), "    is located at  X:1900 / Y:2120"));
        EXPECT_EQ(CountOf(turn(5), "    A Farspan has been built"), 1);
        EXPECT_TRUE(Has(turn(5), "    is located at  X:1900 / Y:2120"));
    }
    {
        // Alien ships: one comes through (its hull logged, hull 0 being the
        // group's gap through which nothing comes; the Quorlith told
        // with a message numbered 104); from the next turn on the aliens are
        // sent to planets and restocked; the one the host destroys before the
        // last turn leaves the database.
        SCOPED_TRACE("alien ships");
        const int arrival = FirstTurnWith(demo, "    Alien Hull selected: [1-9][0-9]*");
        ASSERT_GE(arrival, 2);
        ASSERT_LE(arrival, 5);
        EXPECT_EQ(FirstTurnWith(demo, "    .* owned by Aliens!"), arrival);
        EXPECT_EQ(FirstTurnWith(demo, "Message [0-9]+ to player 1  \\(-a0104\\)"), arrival);
        EXPECT_EQ(FirstTurnWith(demo, "Processing active alien ships"), arrival + 1);
        EXPECT_EQ(FirstTurnWith(demo, "    Ship # [0-9]+ on course to planet # [0-9]+"), arrival + 1);
        EXPECT_EQ(FirstTurnWith(demo, "Restocking active alien ships"), arrival + 1);
        EXPECT_TRUE(Has(turn(7), "    It appears the ship was destroyed in combat."));
    }
}

TEST(Demo, LeavesADirectoryItDidNotMakeAlone) {
    // A play directory that exists without the demo's mark is refused and
    // keeps its contents.
    programs::TempDirectory dir;
    const auto keep = dir.Path() / "keep.txt";
    std::ofstream(keep) << "mine";
    const auto out =
        programs::RunCommand(Quoted((programs::SourceDirectory() / "tools" / "demo.sh").string()) + " " +
                             Quoted(programs::BuildDirectory().string()) + " " + Quoted(dir.Path().string()));
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.text.find("was not made by the demo"), std::string::npos) << out.text;
    EXPECT_TRUE(std::filesystem::exists(keep));
}

TEST(Demo, TheGameToolTakesOnlyADirectoryAndGivesItsUsageForHelp) {
    // fsdemo-game, run in an empty directory: --help and -h print the usage
    // on standard output and make nothing; any other word that starts with
    // '-', no word or two words is refused with the usage and makes nothing.
    struct Case {
        std::string words;
        int status;
    };
    const Case cases[] = {
        {"--help", 0}, {"-h", 0}, {"--halp", 1}, {"-x", 1}, {"", 1}, {"one two", 1},
    };
    const std::string usage =
        "Usage: fsdemo-game DIRECTORY\n"
        "Writes a demo game: DIRECTORY holds the host's files, DIRECTORY/game the game.\n";
    const std::string tool = Quoted((programs::BuildDirectory() / "tools" / "fsdemo-game").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        programs::TempDirectory dir;
        const std::string cd = "cd " + Quoted(dir.Path().string()) + " && ";
        const auto out = programs::RunCommand(cd + tool + " " + c.words);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.text, usage);
        EXPECT_EQ(programs::RunCommand("(" + cd + tool + " " + c.words + " 2>/dev/null)").text,
                  c.status == 0 ? usage : "");
        EXPECT_TRUE(fsys::is_empty(dir.Path()));
    }
}
