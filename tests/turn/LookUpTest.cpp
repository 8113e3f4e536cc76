// Look-ups that fail: a directory listing or a status look that fails while
// the run looks a name up is the error it is, never a missing file. Every
// listing of a whole run fails in turn (and every status look): the run stops
// with its error line (or, at the record of the last run before the commit,
// is undone) and nothing of the game changes; only a name truly absent is
// missing. The readers of the last run's record are the exception counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "support/TurnFixture.h"

namespace {

const FsError kEio{DosError::DeviceIo, "Input/output error"};

// The name a stopped run names: the "ERROR opening" line's, the
// configuration's block, or the log when there is none.
std::string StoppedOn(const MemoryTurn& turn) {
    const std::string opening = "    ==> ERROR opening ";
    for (size_t i = 0; i < turn.console.size(); ++i) {
        const std::string& line = turn.console[i];
        if (line.rfind(opening, 0) == 0) {
            const std::string name =
                line.substr(opening.size(), line.find(' ', opening.size()) - opening.size());
            // The open-failure block follows and names the file as the run looks for it.
            const bool block = std::any_of(turn.console.begin() + static_cast<std::ptrdiff_t>(i),
                                           turn.console.end(), [&](const std::string& l) {
                                               return l.rfind("Unable to open '", 0) == 0 &&
                                                      l.find(name + "'") != std::string::npos;
                                           });
            return block && line == opening + name + "     ERR: 57" ? name : "(no block) " + line;
        }
        if (line == "trying to read FSCONFIG.HST." && i >= 3 && turn.console[i - 3] == "       Err: 57")
            return "FSCONFIG.HST";
        if (line == "    Could not open the LOG file.  Aborting program.") return "FARSPAN.LOG";
    }
    return "(none)";
}

struct Sweep {
    std::map<std::string, int> stoppedOn;  // name: how many failing calls stopped the run there
    std::vector<std::string> wrong;        // runs that did not stop as they should
    // Failing calls after which the run went on exactly as the clean run:
    // the readers of the last run's record (FARSPAN.LST, none in these
    // games) take a record they cannot look up for none.
    int asClean = 0;
    int64_t calls = 0;  // of the operation in a clean run
};

// Fails the n-th call of the operation, for every n a clean run makes.
Sweep FailEach(const GameImage& image, MemoryFileSystem::Operation operation) {
    MemoryFileSystem clean;
    LoadImage(clean, image);
    const MemorySnapshot before = GameState(clean);
    const int64_t start = clean.Count(operation);
    EXPECT_EQ(PlayTurn(clean, image.randoms).status, 0);
    const MemorySnapshot after = GameState(clean);
    const int64_t calls = clean.Count(operation) - start;
    Sweep sweep;
    sweep.calls = calls;
    for (int64_t n = 1; n <= calls; ++n) {
        MemoryFileSystem fs;
        LoadImage(fs, image);
        fs.FailAt(operation, n, kEio);
        const MemoryTurn turn = PlayTurn(fs, image.randoms);
        // A status look that recovery makes is recovery's error: its own line
        // and status, and the journal, there or not, is not known.
        const auto error = std::find(turn.console.begin(), turn.console.end(),
                                     "    ==> ERROR reading FARSPAN.JNL     ERR: 57");
        const bool byRecovery =
            operation == MemoryFileSystem::Operation::Inspect && turn.status == 5 &&
            error != turn.console.end() && error + 1 != turn.console.end() &&
            error[1] ==
                "FARSPAN.JNL could not be looked at: whether a run was interrupted is not known; nothing was "
                "changed.";
        const std::string name = byRecovery ? "FARSPAN.JNL" : StoppedOn(turn);
        ++sweep.stoppedOn[name];
        // At the record of the last run, just before the commit: undone.
        const bool undone =
            turn.status == 3 && !turn.console.empty() &&
            std::count(turn.console.begin(), turn.console.end(), "No file of the game was changed.");
        const bool stopped = byRecovery || undone || (turn.status == 1 && name.front() != '(');
        if (!stopped && turn.status == 0 && GameState(fs) == after) {
            ++sweep.asClean;
            continue;
        }
        if (!stopped || GameState(fs) != before)
            sweep.wrong.push_back("call " + std::to_string(n) + ": status " + std::to_string(turn.status) +
                                  ", stopped on " + name + (GameState(fs) != before ? ", game changed" : "") +
                                  Joined(turn.console));
    }
    return sweep;
}

}  // namespace

TEST(LookUps, EveryListingThatFailsStopsTheRunBeforeAnyChange) {
    // Each listing of a whole run fails with an I/O error in turn: the run
    // ends with status 1, the error line and the open-failure block of the
    // name it was looking up (the configuration's read error, or the console's
    // log lines when the log itself could not be looked up), and the game is
    // as it was. A directory is listed once until the run creates, removes
    // or renames a file in it: a few listings for the whole run, met by the
    // first name looked up in each directory and by those after a creation.
    const std::set<std::string> common = {"FARSPAN.JNL", "PLANET.NM", "FARSPAN.LST"};
    for (const bool raceNamesInGame : {true, false}) {
        SCOPED_TRACE(raceNamesInGame ? "RACE.NM in the game directory" : "RACE.NM in the current directory");
        const Sweep sweep = FailEach(LookUpGame(raceNamesInGame), MemoryFileSystem::Operation::List);
        EXPECT_GE(sweep.calls, 3);
        EXPECT_LE(sweep.calls, 8);
        EXPECT_TRUE(sweep.wrong.empty()) << Joined(sweep.wrong);
        EXPECT_LE(sweep.asClean, 3);
        std::set<std::string> met;
        for (const auto& [name, count] : sweep.stoppedOn) met.insert(name);
        EXPECT_TRUE(std::includes(met.begin(), met.end(), common.begin(), common.end()))
            << ::testing::PrintToString(met);
    }
}

TEST(LookUps, EveryStatusLookThatFailsStopsTheRunBeforeAnyChange) {
    // The same for each look at an entry's status (the game directory's, a
    // file's): the error, never a missing file.
    const Sweep sweep = FailEach(LookUpGame(false), MemoryFileSystem::Operation::Inspect);
    EXPECT_GT(sweep.calls, 10);
    EXPECT_TRUE(sweep.wrong.empty()) << Joined(sweep.wrong);
    EXPECT_LE(sweep.asClean, 4);
    EXPECT_GE(sweep.stoppedOn.count("RACE.NM"), 1u);
}
