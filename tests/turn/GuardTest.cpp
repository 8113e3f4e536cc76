// The start of a run on a turn the last run processed: every check and open
// that would stop the run comes first and stops it, with its log; when none
// does, a turn the host has not run since is refused in the console's lines
// alone (the turn and the way on named) and the log keeps that run's report;
// a turn the host ran, or one whose record is damaged, is processed. The undo
// checks the files it writes before it changes anything, and needs no rules.
#include <gtest/gtest.h>

#include <functional>

#include "gamewriter/GameGenerator.h"
#include "gamewriter/GameImage.h"
#include "gamewriter/HostStep.h"
#include "hostio/HostStamp.h"
#include "store/LastRun.h"
#include "support/TurnFixture.h"

namespace {

// Ends in a slash so that a bare file name can be appended. The expected console lines spell the
// same directory the DOS way, as GAME\.
const std::string kGame = "/w/GAME/";
const std::string kTime = kMemoryRunTime;
// Starts with the bracket that closes "(" + kTime in the two strings below. The strings are built
// in the order they stand, so kTime and this one have to come before them.
const std::string kAgain = "): nothing was changed. farspan --again processes it once more.";
const std::string kTurn23 = "Turn 23 was processed already (" + kTime + kAgain;
// Whether the refusal names turn 23 depends on the stamp the first run saw, not on the one there
// now: a stamp added after an unstamped run still gives this line, and one cut short after a
// stamped run still gives kTurn23.
const std::string kThisTurn = "This turn was processed already (" + kTime + kAgain;

// The time is derived from the turn number too, so a case picks its stamp by the turn alone: 23
// for the turn processed, 24 for one the host went on to.
std::vector<uint8_t> StampBytes(int turn) {
    const HostStamp stamp = MakeHostStamp(HostTimeOfTurn(turn), turn);
    return {stamp.bytes.begin(), stamp.bytes.end()};
}

// Names the directory of kGame in the parts GameFiles takes, so that StepHost works on the very
// files the first run left.
GameFiles MemoryGame(MemoryFileSystem& fs) {
    return GameFiles(fs, "/w", "GAME", "GAME\\");
}

// A game played once: the state before and after its run, and its log.
struct Played {
    // Every case loads this image and plays its randoms again, so its first run repeats the one
    // recorded here. That is why offsets found by comparing before and after can be used in
    // another file system.
    GameImage image;
    MemorySnapshot before, after;
};

// Generated and played on the first call only; later calls share the one result, which is const so
// that no case can alter it for the next. The run here has no stamp added, yet its offsets also
// serve cases stamped for turn 23, so they rely on the stamp not affecting what the run writes to
// SHIP.HST.
const Played& Game() {
    static const Played played = [] {
        Played p;
        p.image = GenerateGame(5).image;
        MemoryFileSystem fs;
        LoadImage(fs, p.image);
        p.before = GameState(fs);
        PlayTurn(fs, p.image.randoms);
        p.after = GameState(fs);
        return p;
    }();
    return played;
}

// The first byte of SHIP.HST past its header that the run left as it was
// (changed: the first it changed).
int64_t ShipByte(bool changedByTheRun) {
    const std::vector<uint8_t>& before = Game().before.at(kGame + "SHIP.HST").bytes;
    const std::vector<uint8_t>& after = Game().after.at(kGame + "SHIP.HST").bytes;
    // Starts at 2 to step over the header and stops at the end of the shorter state. With 05 00 07
    // 09 before and 05 00 07 0A after, false gives 2 and true gives 3.
    for (size_t i = 2; i < before.size() && i < after.size(); ++i)
        if ((before[i] != after[i]) == changedByTheRun) return static_cast<int64_t>(i);
    // No such byte: callers must assert that the result is not negative before they use it as an
    // index.
    return -1;
}

// Changes one byte and keeps the file's length. A failed assertion leaves only this function, so
// the caller carries on; the case loop looks for the failure once the whole step has returned.
void Poke(MemoryFileSystem& fs, const std::string& path, int64_t at, uint8_t value) {
    std::vector<uint8_t> bytes = fs.Contents(path);
    ASSERT_LT(at, static_cast<int64_t>(bytes.size()));
    bytes[static_cast<size_t>(at)] = value;
    fs.AddFile(path, bytes);
}

// A byte the run changed, set to neither its value before the run nor after it.
void OverwriteWhereTheRunWrote(MemoryFileSystem& fs) {
    const int64_t at = ShipByte(true);
    ASSERT_GE(at, 0);
    const auto index = static_cast<size_t>(at);
    const uint8_t before = Game().before.at(kGame + "SHIP.HST").bytes[index];
    const uint8_t after = Game().after.at(kGame + "SHIP.HST").bytes[index];
    // Two values are excluded, so the search takes at most two steps: with 0 before and 1 after it
    // ends at 2. A value equal to the one after the run would be no change at all.
    uint8_t other = 0;
    while (other == before || other == after) ++other;
    Poke(fs, kGame + "SHIP.HST", at, other);
}

std::vector<std::string> LogLines(const MemoryFileSystem& fs) {
    return SplitCrLfLines(fs.Contents(kGame + "FARSPAN.LOG"));
}

// Matches a whole line wherever it stands; neither its place nor the order of several lines is
// checked.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Kept: the console is compared whole, and the log and the game's files must be as they were
// before the second run. Written: the listed lines must be among the console's, and the log must
// equal this run's console line for line.
enum class Log { Kept, Written };

struct Case {
    const char* name;
    bool stampedRun;  // NEXTTURN.HST (turn 23) there when the run processed the turn
    // Applied between the two runs. The status, console and log that follow in the row are those
    // of the second run.
    std::function<void(MemoryFileSystem&)> then;
    int status;
    std::vector<std::string> console;  // the whole console when kept; else lines it holds
    Log log;
};

}  // namespace

// The rows fall into three groups: refused (status 0, log kept), processed (status 0, log written)
// and stopped by a check (status 1, log written). The first run is the same in all but the stamp,
// so the step between the runs decides the group.
TEST(Guard, EachStartStateOfAProcessedTurnEndsWithItsLinesStatusAndLog) {
    const int64_t untouched = ShipByte(false);
    // The hand edit below indexes the file with this offset while building Poke's arguments,
    // before Poke can check the range, and Poke checks the upper end only. A -1 has to stop the
    // test here.
    ASSERT_GE(untouched, 0);
    const std::vector<std::string> finished = {"Farspan finished.", " "};
    const Case cases[] = {
        {"nothing changed, no stamp", false, [](MemoryFileSystem&) {}, 0, {kThisTurn}, Log::Kept},
        {"nothing changed, turn 23", true, [](MemoryFileSystem&) {}, 0, {kTurn23}, Log::Kept},
        {"the host wrote a stamp, the files as the run left them",
         false,
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "NEXTTURN.HST", StampBytes(24)); },
         0,
         {kThisTurn},
         Log::Kept},
        {"NEXTTURN.HST cut to 19 bytes: the files decide",
         true,
         [](MemoryFileSystem& fs) {
             // One byte short of a whole stamp. It must not count as a sign that the host ran: the
             // game's files are unchanged, so the turn is refused.
             std::vector<uint8_t> cut = StampBytes(23);
             cut.pop_back();
             fs.AddFile(kGame + "NEXTTURN.HST", cut);
         },
         0,
         {kTurn23},
         Log::Kept},
        {"the same stamp, a hand edit where the run wrote nothing",
         true,
         [untouched](MemoryFileSystem& fs) {
             // Flipping the lowest bit always gives a different value, 0x40 to 0x41 or 0x41 to
             // 0x40. As the run left this byte alone, the undo can keep the edit, so the expected
             // advice is --undo; where the run wrote, it is --again.
             Poke(fs, kGame + "SHIP.HST", untouched,
                  static_cast<uint8_t>(fs.Contents(kGame + "SHIP.HST")[static_cast<size_t>(untouched)] ^ 1));
         },
         0,
         {kTurn23,
          "SHIP.HST has changed since the run: farspan --undo takes the run back and keeps that "
          "change; then run farspan."},
         Log::Kept},
        {"the same stamp, a hand edit where the run wrote",
         true,
         OverwriteWhereTheRunWrote,
         0,
         {kTurn23,
          "SHIP.HST has changed since the run: farspan --again processes the turn once more with it."},
         Log::Kept},
        {"the host ran: a new stamp and planets grown", true,
         [](MemoryFileSystem& fs) { ASSERT_FALSE(StepHost(MemoryGame(fs))); }, 0, finished, Log::Written},
        {"the host ran without a stamp: planets grown", false,
         [](MemoryFileSystem& fs) {
             ASSERT_FALSE(StepHost(MemoryGame(fs)));
             // The host step leaves a stamp of its own. With it removed, the changed planets alone
             // must show that this is a new turn.
             ASSERT_FALSE(fs.Unlink(kGame + "NEXTTURN.HST"));
         },
         0, finished, Log::Written},
        {"a damaged record",
         true,
         [](MemoryFileSystem& fs) { Poke(fs, kGame + "FARSPAN.LST", 0, 0xEE); },
         0,
         {"Path to be processed: GAME\\",
          "    ==> FARSPAN.LST is damaged: this turn is processed as a new one", "Farspan finished."},
         Log::Written},
        {"a second spelling of SHIP.HST",
         true,
         [](MemoryFileSystem& fs) {
             // The name differs only in case, so both files exist here while DOS would see one.
             // Differing contents are not needed for the stop: the NEXTTURN.HST row below adds the
             // same bytes under the second name and ends the same way.
             fs.AddFile(kGame + "ship.hst", {1, 2, 3});
         },
         1,
         {"SHIP.HST is there in more than one spelling, one DOS file with two contents:",
          "Aborting program."},
         Log::Written},
        {"a second spelling of NEXTTURN.HST",
         true,
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "nextturn.hst", StampBytes(23)); },
         1,
         {"NEXTTURN.HST is there in more than one spelling, one DOS file with two contents:"},
         Log::Written},
        {"a second spelling of FARSPAN.LST",
         true,
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "farspan.lst", {1}); },
         1,
         {"FARSPAN.LST is there in more than one spelling, one DOS file with two contents:"},
         Log::Written},
        {"NEXTTURN.HST a directory",
         true,
         [](MemoryFileSystem& fs) {
             ASSERT_FALSE(fs.Unlink(kGame + "NEXTTURN.HST"));
             fs.AddDirectory(kGame + "NEXTTURN.HST");
         },
         1,
         {"Aborting program."},
         Log::Written},
        {"no PLANET.NM",
         true,
         [](MemoryFileSystem& fs) { ASSERT_FALSE(fs.Unlink("/w/PLANET.NM")); },
         1,
         {"    ==> ERROR opening PLANET.NM     ERR: 53", "Aborting program."},
         Log::Written},
        {"no FSCONFIG.HST",
         true,
         [](MemoryFileSystem& fs) { ASSERT_FALSE(fs.Unlink(kGame + "FSCONFIG.HST")); },
         1,
         {"Reading configuration file", "Aborting program."},
         Log::Written},
        {"a bad configuration item",
         true,
         [](MemoryFileSystem& fs) {
             // One item is changed from the defaults, so the stop can be put down to it. No host
             // file differs since the first run, so status 1 instead of a refusal shows that the
             // configuration is checked before the turn is judged.
             FarspanConfig bad = DefaultConfig();
             bad.DamageToDestroy = 100;
             std::vector<uint8_t> bytes;
             AppendRecord(bytes, bad);
             fs.AddFile(kGame + "FSCONFIG.HST", bytes);
         },
         1,
         {"Verifying configuration file", "Aborting program."},
         Log::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        LoadImage(fs, Game().image);
        if (c.stampedRun) fs.AddFile(kGame + "NEXTTURN.HST", StampBytes(23));
        ASSERT_EQ(PlayTurn(fs, Game().image.randoms).status, 0);
        // Taken before the step and the second run, so that a refused run can be shown to have
        // left this very log.
        const std::vector<uint8_t> firstLog = fs.Contents(kGame + "FARSPAN.LOG");
        c.then(fs);
        // An assertion that fails inside the step returns from the step only; without this line
        // the second run would be judged on a state that was never set up.
        if (HasFatalFailure()) return;
        // Taken after the step, so the comparisons below see only what the second run does and not
        // the change the case made.
        const MemorySnapshot before = GameState(fs);
        const MemoryTurn turn = PlayTurn(fs, Game().image.randoms);
        EXPECT_EQ(turn.status, c.status) << Joined(turn.console);
        if (c.log == Log::Kept) {
            EXPECT_EQ(turn.console, c.console);
            EXPECT_TRUE(fs.Contents(kGame + "FARSPAN.LOG") == firstLog) << "the log was cut";
            EXPECT_TRUE(GameState(fs) == before) << "the game's files changed";
        } else {
            for (const std::string& line : c.console)
                EXPECT_TRUE(Has(turn.console, line)) << line << Joined(turn.console);
            EXPECT_EQ(LogLines(fs), turn.console);
            // A damaged record is said where the start lines end, and only then.
            EXPECT_EQ(LineAfterPath(turn) == RecordText::kDamagedRun, Has(c.console, RecordText::kDamagedRun))
                << LineAfterPath(turn);
            // A run that stops may write its log but must leave the game alone. For a processed
            // turn the files are not compared.
            if (c.status != 0) {
                EXPECT_TRUE(GameState(fs) == before) << "the game's files changed";
            }
        }
    }
}

TEST(Guard, TheUndoChecksTheFilesItWritesFirstAndNeedsNoRules) {
    struct UndoCase {
        const char* name;
        std::function<void(MemoryFileSystem&)> then;
        int status;
        std::vector<std::string> console;  // lines it holds
    };
    const UndoCase cases[] = {
        {"a bad configuration item",
         [](MemoryFileSystem& fs) {
             // The same configuration stops an ordinary run in the test above. Here the expected
             // status is 0, as the undo does not depend on it.
             FarspanConfig bad = DefaultConfig();
             bad.DamageToDestroy = 100;
             std::vector<uint8_t> bytes;
             AppendRecord(bytes, bad);
             fs.AddFile(kGame + "FSCONFIG.HST", bytes);
         },
         0,
         {"Took back the run of " + kTime + ": the game's files are as they were before it."}},
        {"a second spelling of SHIP.HST",
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "ship.hst", {1}); },
         1,
         {"SHIP.HST is there in more than one spelling, one DOS file with two contents:"}},
        {"a second spelling of FARSPAN.LST",
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "farspan.lst", {1}); },
         1,
         {"FARSPAN.LST is there in more than one spelling, one DOS file with two contents:"}},
        {"a second spelling of FARSPAN.LCK",
         [](MemoryFileSystem& fs) { fs.AddFile(kGame + "farspan.lck", {}); },
         1,
         {"FARSPAN.LCK is there in more than one spelling, one DOS file with two contents:"}},
        {"SHIP.HST read-only",
         [](MemoryFileSystem& fs) { fs.SetMode(kGame + "SHIP.HST", 0444); },
         1,
         {"Unable to open 'GAME\\SHIP.HST'"}},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        LoadImage(fs, Game().image);
        // Every undo case has a stamped first run, so the cases differ only in the step after it.
        fs.AddFile(kGame + "NEXTTURN.HST", StampBytes(23));
        ASSERT_EQ(PlayTurn(fs, Game().image.randoms).status, 0);
        c.then(fs);
        // Holds the case's own change too, such as the second spelling or the read-only mode, so a
        // refused undo is measured against the state it started from.
        const MemorySnapshot before = GameState(fs);
        // The undo is given no random numbers, as it plays no turn.
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, c.status) << Joined(undo.console);
        for (const std::string& line : c.console)
            EXPECT_TRUE(Has(undo.console, line)) << line << Joined(undo.console);
        if (c.status != 0) {
            EXPECT_TRUE(GameState(fs) == before) << "the game's files changed";
        }
    }
}
