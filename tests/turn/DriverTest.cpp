// Whole runs on small game directories: the exact log of the driver, the
// configuration checks and the orderly ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/NumberText.h"
#include "support/GameDir.h"

namespace {

// Builds the nine lines that open a run's log. The root is shown as it stands, while the game path
// gets a trailing backslash and is upper-cased.
std::vector<std::string> StartLines(const GameDir& g) {
    return {" ",
            std::string(50, '-'),
            "            Farspan -- Version 2.00",
            std::string(50, '-'),
            " ",
            "Free Memory: 123456",
            "FSConfig resides in: " + g.Root(),
            "Path to be processed: " +
                [&] {
                    std::string p = g.GamePath() + "\\";
                    // std::toupper is defined only for EOF and values an unsigned char can hold,
                    // so a char that may be negative is converted first.
                    for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    return p;
                }(),
            ""};
}

// Takes its first list by value, so the caller's copy stays as it was and the extended one is
// returned.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Driver, EmptyGameWritesTheWholeLogInOrder) {
    // A valid configuration and empty host files: UFO.HST and the databases
    // are created empty, RACE.NM is found nowhere and created nowhere, and
    // only the always-run phases print their progress lines.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 0);
    const auto expected = Concat(StartLines(g), {
                                                    "Reading configuration file",
                                                    "Verifying configuration file",
                                                    "Loading Farspans",
                                                    "Verifying Farspans with UFO database",
                                                    "    UFO database contains  0 records",
                                                    "    All Farspans have been found in the UFO database",
                                                    "Loading Alien Ships",
                                                    "Comparing Alien Ship database to SHIP.HST",
                                                    "    Alien Ship database has been verified",
                                                    "Examining ship friendly codes",
                                                    "    Ships building Farspans....... 0",
                                                    "    Ships repairing Farspans...... 0",
                                                    "    Ships attacking Farspans...... 0",
                                                    "    Ships traveling via Farspan... 0",
                                                    "    Alien ships in play............. 0",
                                                    "Issuing Farspan status messages to builders",
                                                    "Check for Config Requests",
                                                    "Farspan finished.",
                                                    " ",
                                                });
    EXPECT_EQ(r.log, expected);
    // The console must repeat the log line for line, blank lines included.
    EXPECT_EQ(r.console, expected);
    for (const char* name :
         {"SHIP.HST", "UFO.HST", "XYPLAN.DAT", "SHIPXY.HST", "ALIENSHP.HST", "FARSPAN.HST", "PDATA.HST"})
        EXPECT_TRUE(GameDir::Exists(g.InGame(name))) << name;
    EXPECT_FALSE(GameDir::Exists(g.InRoot("RACE.NM")));
    EXPECT_FALSE(GameDir::Exists(g.InGame("RACE.NM")));
}

// With no directory there can be no log, so the error block is looked for on the console alone.
TEST(Driver, MissingGameDirectoryPrintsFourConsoleLinesAndCreatesNothing) {
    GameDir g;
    const std::string arg = g.Root() + "/NOWHERE";
    TurnResult r = g.RunFarspan({}, &arg);
    EXPECT_EQ(r.exitStatus, 1);
    std::string upper = arg;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The console shows the path upper-cased with a backslash before the log name; standard error,
    // checked below, keeps the case of the argument. The closing empty string is the fourth line.
    EXPECT_EQ(r.console, (std::vector<std::string>{
                             "Farspan Error:", "    Could not open the LOG file.  Aborting program.",
                             "    Path being processed: " + upper + "\\FARSPAN.LOG", ""}));
    // Standard error: the path tried and the system's reason.
    ASSERT_EQ(r.errors.size(), 1u);
#ifdef _WIN32
    const std::string line = r.errors[0], reason = "FARSPAN.LOG: Path not found.";
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(line.rfind("farspan: cannot open ", 0), 0u) << line;
    EXPECT_NE(line.find("NOWHERE"), std::string::npos) << line;
    // Compares the end of the line. The std::min keeps the unsigned subtraction from wrapping: a
    // line of 10 characters against the 28 of reason gives start 0 and a plain mismatch, where 10
    // - 28 would make substr throw.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), reason.size())), reason) << line;
#else
    EXPECT_EQ(r.errors[0], "farspan: cannot open " + arg + "/FARSPAN.LOG: No such file or directory");
#endif
    EXPECT_FALSE(std::filesystem::exists(g.Root() + "/NOWHERE"));
}

TEST(Driver, MissingConfigurationEndsTheRunBeforeAnyHostFile) {
    GameDir g;
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 1);
    // Must come before the tail is cut: with fewer than six lines, end() - 6 would point before
    // the beginning. ASSERT leaves the test here, where EXPECT would go on.
    ASSERT_GE(r.log.size(), 6u);
    const std::vector<std::string> tail(r.log.end() - 6, r.log.end());
    std::string path = g.GamePath() + "\\FSCONFIG.HST";
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "Farspan Error:", "----------------------------",
                        "Could not open FSCONFIG.HST file.  Ensure the Path is correct.",
                        "    Path used: " + path, "----------------------------", "Aborting program."}));
    // A run with a valid configuration creates UFO.HST when it is missing, so its absence shows
    // that this run stopped earlier.
    EXPECT_FALSE(GameDir::Exists(g.InGame("UFO.HST")));
}

// Each case spoils a valid configuration through its change function and gives the item number
// that the abort block must name. With several bad items, only the highest is expected in the
// block.
TEST(Driver, BadItemsNameTheHighest) {
    struct In {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(FarspanConfig&);
        int item;
    };
    const In cases[] = {
        {[](FarspanConfig& c) { c.NumberOfFarspans = 0; }, 1},
        {[](FarspanConfig& c) { c.NumberOfFarspans = 41; }, 1},
        {[](FarspanConfig& c) { c.DamageToDestroy = 249; }, 2},
        {[](FarspanConfig& c) { c.ChanceLost = 0.09f; }, 3},
        {[](FarspanConfig& c) { c.ChanceLost = 1.01f; }, 3},
        {[](FarspanConfig& c) { c.VisibilityRange = 5001; }, 4},
        {[](FarspanConfig& c) { c.MaxAlienShips = 21; }, 5},
        {[](FarspanConfig& c) { c.ChanceOfAlien = -1; }, 6},
        {[](FarspanConfig& c) { c.NeutroniumCost = 1501; }, 7},
        {[](FarspanConfig& c) { c.TritaniumCost = 49; }, 8},
        {[](FarspanConfig& c) {
             // Two bad items at once: the zero supplies cost is item 11 and the zero farspan count
             // item 1, so the message must say 11.
             c.SuppliesCost = 0;
             c.NumberOfFarspans = 0;
         },
         11},
        {[](FarspanConfig& c) {
             // The four costs add up to 651 + 3 * 650 = 2601, one more than the 2600 that the
             // bounds test gets accepted. Item 12 is expected here, although the value that was
             // raised belongs to item 8.
             c.TritaniumCost = 651;
             c.DuraniumCost = 650;
             c.MolybdenumCost = 650;
             c.SuppliesCost = 650;
         },
         12},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case, so that no log or host file of the case before can
        // affect the result.
        GameDir g;
        FarspanConfig config = GameDir::DefaultConfig();
        c.change(config);
        g.WriteConfig(config);
        TurnResult r = g.RunFarspan();
        // Guards end() - 7 below. A failure here ends the whole test, so the remaining cases are
        // not run.
        ASSERT_GE(r.log.size(), 7u);
        const std::vector<std::string> tail(r.log.end() - 7, r.log.end());
        // NumberText brings its own leading space, hence none after "Item": 11 gives "  Config
        // Item 11 is bad."
        EXPECT_EQ(tail, (std::vector<std::string>{"Farspan Error:", "----------------------------",
                                                  "  Config Item" + NumberText(c.item) + " is bad.",
                                                  "  The Farspan configuration file contains invalid data.",
                                                  "  Run FSCONFIG.EXE to create a new configuration files.",
                                                  "----------------------------", "Aborting program."}))
            << "item " << c.item;
    }
}

TEST(Driver, BoundsAndShortFilesOfTheConfiguration) {
    // Values at the bounds pass; a file shorter than 32 bytes reads zeros (bad item).
    GameDir g;
    FarspanConfig c = GameDir::DefaultConfig();
    // The values sit right beside ones rejected in the test above: 40 against 41 farspans, 0.1
    // against 0.09 for ChanceLost, 1500 against 1501 for NeutroniumCost.
    c.NumberOfFarspans = 40;
    c.ChanceLost = 0.1f;
    c.MaxAlienShips = 0;
    c.ChanceOfAlien = 10;
    c.NeutroniumCost = 1500;
    c.TritaniumCost = 650;
    c.DuraniumCost = 650;
    c.MolybdenumCost = 650;
    c.SuppliesCost = 650;
    g.WriteConfig(c);
    // A single space is the last line of a finished run; an aborted one ends with "Aborting
    // program."
    EXPECT_EQ(g.RunFarspan().log.back(), " ");

    auto bytes = GameDir::ReadBytes(g.InGame("FSCONFIG.HST"));
    // Cuts 12 of the 32 bytes. The lost part reads as zeros, which makes SuppliesCost 0 and so
    // item 11 the highest bad one.
    bytes.resize(20);
    GameDir::WriteBytes(g.InGame("FSCONFIG.HST"), bytes);
    // The same turn once more: a saved configuration is no host run.
    TurnResult r = g.RunFarspanAgain();
    EXPECT_EQ(r.log.back(), "Aborting program.");
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "  Config Item 11 is bad."), r.log.end());
}

TEST(Driver, UnopenableHostFileAbortsAfterItsOpenLine) {
    // A directory where PLANET.NM should be: the files opened before it stay
    // unchanged, none after it is opened, and none is created.
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    // The file has to go first, since create_directory cannot make a directory where a regular
    // file of that name exists.
    std::filesystem::remove(g.InRoot("PLANET.NM"));
    std::filesystem::create_directory(g.InRoot("PLANET.NM"));
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.exitStatus, 1);
    ASSERT_GE(r.log.size(), 6u);
    const std::vector<std::string> tail(r.log.end() - 6, r.log.end());
    // The code is 75 for a name that exists but cannot be opened as a file; a missing file gives
    // 53, as the last test expects. PLANET.NM is shown without a path because it is opened in the
    // current directory.
    EXPECT_EQ(tail, (std::vector<std::string>{"    ==> ERROR opening PLANET.NM     ERR: 75", "Farspan Error:",
                                              "----------------------------", "Unable to open 'PLANET.NM'",
                                              "----------------------------", "Aborting program."}));
    for (const char* name : {"UFO.HST", "ALIENSHP.HST", "FARSPAN.HST", "FARSPAN.JNL"})
        EXPECT_FALSE(GameDir::Exists(g.InGame(name))) << name;
}

TEST(Driver, LowerCaseFilesAreFoundAndRaceNamesFallBackToTheCurrentDirectory) {
    GameDir g;
    FarspanConfig c = GameDir::DefaultConfig();
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    // Writes the raw bytes of the struct under a lower-case name; the configuration file is 32
    // bytes long.
    GameDir::WriteBytes(g.InGame("fsconfig.hst"), std::vector<uint8_t>(p, p + 32));
    // Without this removal a file system that tells case apart would hold both spellings, and the
    // run could pass by opening the upper-case one.
    std::filesystem::remove(g.InGame("SHIP.HST"));
    GameDir::WriteBytes(g.InGame("ship.hst"), {7, 7});
    // 682 bytes is one full race name file: 11 races with 30 + 20 + 12 characters each. It lies
    // only in the root, so the run must look beyond the game directory.
    GameDir::WriteBytes(g.InRoot("race.nm"), std::vector<uint8_t>(682, ' '));
    TurnResult r = g.RunFarspan();
    EXPECT_EQ(r.log.back(), " ");
    // Listed tells spellings apart. An upper-case entry here would mean that the run missed the
    // existing file and made a second one.
    EXPECT_FALSE(GameDir::Listed(g.GamePath(), "SHIP.HST"));
    EXPECT_FALSE(GameDir::Listed(g.Root(), "RACE.NM"));
    EXPECT_TRUE(GameDir::Listed(g.GamePath(), "ship.hst"));
    // The two marker bytes must survive, so the run neither emptied nor rewrote the file.
    EXPECT_EQ(GameDir::ReadBytes(g.InGame("ship.hst")), (std::vector<uint8_t>{7, 7}));
}

TEST(Driver, SecondRunReplacesTheLog) {
    GameDir g;
    g.WriteConfig(GameDir::DefaultConfig());
    // The old log is far longer than a new one, so appending to it or overwriting only its start
    // would leave x's behind and fail both checks below.
    GameDir::WriteBytes(g.InGame("FARSPAN.LOG"), std::vector<uint8_t>(100000, 'x'));
    TurnResult r = g.RunFarspan();
    const auto bytes = GameDir::ReadBytes(g.InGame("FARSPAN.LOG"));
    EXPECT_EQ(GameDir::SplitLines(bytes), r.console);
    EXPECT_LT(bytes.size(), 2000u);
}

TEST(Driver, AMissingHostFileStopsTheRunAtItsOpen) {
    // Each host file the run needs, missing in turn (the game's own in the
    // game directory, PLANET.NM and HULLSPEC.DAT in the current one): its open
    // line with 53, the abort block naming it, status 1, and nothing is
    // created, neither the file nor any the run would create.
    struct Missing {
        const char* name;
        bool inGame;
    };
    const Missing cases[] = {{"SHIP.HST", true},      {"XYPLAN.DAT", true}, {"PLANET.NM", false},
                             {"HULLSPEC.DAT", false}, {"SHIPXY.HST", true}, {"PDATA.HST", true}};
    for (const Missing& c : cases) {
        // Adds the file name to each failure message of this pass, which the shared checks would
        // not show otherwise.
        SCOPED_TRACE(c.name);
        GameDir g;
        g.WriteConfig(GameDir::DefaultConfig());
        const std::string path = c.inGame ? g.InGame(c.name) : g.InRoot(c.name);
        std::filesystem::remove(path);
        TurnResult r = g.RunFarspan();
        EXPECT_EQ(r.exitStatus, 1);
        // The abort block shows a game file with its full upper-cased path but a file of the
        // current directory by its bare name, such as 'PLANET.NM'. The open line above the block
        // has the bare name in both cases.
        std::string shown = c.inGame ? g.GamePath() + "\\" + c.name : c.name;
        for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ASSERT_GE(r.log.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(r.log.end() - 6, r.log.end()),
                  (std::vector<std::string>{std::string("    ==> ERROR opening ") + c.name + "     ERR: 53",
                                            "Farspan Error:", "----------------------------",
                                            "Unable to open '" + shown + "'", "----------------------------",
                                            "Aborting program."}));
        // Opening must not create the file it failed to find.
        EXPECT_FALSE(GameDir::Exists(path));
        for (const char* name : {"UFO.HST", "ALIENSHP.HST", "FARSPAN.HST", "MESSPNT.TMP", "FARSPAN.JNL"})
            EXPECT_FALSE(GameDir::Exists(g.InGame(name))) << name;
    }
}
