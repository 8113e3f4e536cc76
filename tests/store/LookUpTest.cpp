// Look-ups that fail: a directory listing or a status look that fails while
// the run looks a name up is the error it is, never a missing file. Every
// listing of a whole run fails in turn (and every status look): the run stops
// with its error line (or, at the record of the last run before the commit,
// is undone) and nothing of the game changes; only a name truly absent is
// missing. The readers of the last run's record are the exception counted. fsstatus names such a file and the
// run's stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "TurnFixture.h"
#include "gamewriter/GameGenerator.h"
#include "main/Phases.h"
#include "status/Gather.h"
#include "store/ReaderNotice.h"
#include "turn/Random.h"

namespace {

const FsError kEio{DosError::DeviceIo, "Input/output error"};

// A game with both message files and its AUXHOST2.INI line; RACE.NM in the game directory or only in
// the current directory.
GameImage GameWith(bool raceNamesInGame) {
    GameImage image = GenerateGame(5).image;
    image.files.erase("GAME/RACE.NM");
    image.files.erase("RACE.NM");
    image.files[raceNamesInGame ? "GAME/RACE.NM" : "RACE.NM"].bytes = std::vector<uint8_t>(12 * 62, 'x');
    if (!image.files.count("GAME/MESSPNT.TMP")) image.files["GAME/MESSPNT.TMP"].bytes = {0, 0};
    if (!image.files.count("GAME/MESS.TMP")) image.files["GAME/MESS.TMP"].bytes = {};
    const std::string line = "FARSPAN.EXE GAME\r\n";
    image.files["GAME/AUXHOST2.INI"].bytes = std::vector<uint8_t>(line.begin(), line.end());
    return image;
}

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
        const Sweep sweep = FailEach(GameWith(raceNamesInGame), MemoryFileSystem::Operation::List);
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
    const Sweep sweep = FailEach(GameWith(false), MemoryFileSystem::Operation::Inspect);
    EXPECT_GT(sweep.calls, 10);
    EXPECT_TRUE(sweep.wrong.empty()) << Joined(sweep.wrong);
    EXPECT_LE(sweep.asClean, 4);
    EXPECT_GE(sweep.stoppedOn.count("RACE.NM"), 1u);
}

TEST(LookUps, FsstatusNamesEachFileItCannotLookUp) {
    // fsstatus on the same game, each listing failing in turn: no file reads
    // as missing, nothing of the game changes, and each file it finds or
    // checks for a second spelling while the listing fails is named as one
    // that cannot be looked up, which stops the run; where the failure
    // meets the dry run instead, the run's stop is its reason.
    const GameImage image = GameWith(false);
    MemoryFileSystem clean;
    LoadImage(clean, image);
    const MemorySnapshot before = GameState(clean);
    const auto gather = [](MemoryFileSystem& fs) {
        return GatherStatus({fs, "/w", "GAME", std::nullopt}, FarspanPhases());
    };
    const int64_t start = clean.Count(MemoryFileSystem::Operation::List);
    EXPECT_FALSE(gather(clean).stopReason);
    const int64_t calls = clean.Count(MemoryFileSystem::Operation::List) - start;
    ASSERT_GT(calls, 10);
    int named = 0;
    for (int64_t n = 1; n <= calls; ++n) {
        MemoryFileSystem fs;
        LoadImage(fs, image);
        fs.FailAt(MemoryFileSystem::Operation::List, n, kEio);
        const GameStatus s = gather(fs);
        for (const Check& c : s.checks) {
            EXPECT_EQ(c.text.find("is missing"), std::string::npos) << "listing " << n << ": " << c.text;
            if (c.text.find("cannot be looked up") != std::string::npos) {
                EXPECT_TRUE(c.stops) << c.text;
                EXPECT_NE(c.text.find("(error 57)"), std::string::npos) << c.text;
                ++named;
                EXPECT_TRUE(s.stopReason) << c.text;
            }
        }
        EXPECT_EQ(GameState(fs), before) << "listing " << n;
    }
    EXPECT_GE(named, 14);
}

namespace {

// A share with one bad entry: every status look of that path fails, the
// rest of the file system is the memory one below.
class BadEntry : public FileSystem {
  public:
    BadEntry(MemoryFileSystem& below, std::string path) : below_(below), path_(std::move(path)) {}

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        if (path == path_) return kEio;
        return below_.Open(path, mode, file);
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override {
        if (path == path_) return kEio;
        return below_.Inspect(path, info);
    }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        return below_.List(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override {
        return below_.Rename(from, to);
    }
    FsError Unlink(const std::string& path) override { return below_.Unlink(path); }
    FsError SyncDirectory(const std::string& directory) override { return below_.SyncDirectory(directory); }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return below_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return below_.CurrentDirectory(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return below_.RootOf(name, length);
    }

  private:
    MemoryFileSystem& below_;
    std::string path_;
};

}  // namespace

TEST(LookUps, ALockOrJournalThatCannotBeLookedAtIsAStopAndTheRunStops) {
    // The game's lock or journal, there or not, whose every status look fails:
    // fsstatus says first that the game could not be checked and names it
    // in a STOP, fsmessages' notice says the same, and the run that follows
    // stops without changing the game.
    struct Case {
        const char* name;
        bool journalThere;
    };
    const Case cases[] = {{"FARSPAN.JNL", false}, {"FARSPAN.JNL", true}, {"FARSPAN.LCK", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.journalThere ? ", a journal there" : ""));
        MemoryFileSystem memory;
        LoadImage(memory, GameWith(false));
        if (c.journalThere) memory.AddFile("/w/GAME/FARSPAN.JNL", {1, 2, 3});
        const MemorySnapshot before = GameState(memory);
        BadEntry fs(memory, std::string("/w/GAME/") + c.name);
        const GameStatus s = GatherStatus({fs, "/w", "GAME", std::nullopt}, FarspanPhases());
        EXPECT_EQ(s.notice, ReaderText::kNotChecked);
        EXPECT_EQ(ReaderNotice(GameFiles(fs, "/w", "GAME", "GAME\\")), ReaderText::kNotChecked);
        const bool named = std::any_of(s.checks.begin(), s.checks.end(), [&](const Check& check) {
            return check.stops && check.text.rfind(std::string(c.name) + " (/w/GAME/" + c.name +
                                                       ") cannot be looked up (error 57): ",
                                                   0) == 0;
        });
        EXPECT_TRUE(named) << ::testing::PrintToString(s.checks.size());
        EXPECT_TRUE(s.stopReason);

        ScriptedRandom random({});
        std::vector<std::string> console;
        Environment env{"/w", [&](const std::string& line) { console.push_back(line); }, &random, 640000, fs};
        const int status = ProcessTurn(env, "GAME", FarspanPhases());
        EXPECT_NE(status, 0) << Joined(console);
        EXPECT_EQ(GameState(memory), before) << Joined(console);
    }
}
