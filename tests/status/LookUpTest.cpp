// Look-ups that fail, as fsstatus meets them: a directory listing or a status
// look that fails is the error it is, never a missing file. fsstatus names
// each file it cannot look up in a STOP and the run's stop follows; a lock or
// journal whose status look fails means the game could not be checked, for
// fsstatus, fsmessages' notice and the run alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/Phases.h"
#include "status/Gather.h"
#include "store/ReaderNotice.h"
#include "support/TurnFixture.h"
#include "turn/Random.h"

namespace {

const FsError kEio{DosError::DeviceIo, "Input/output error"};

}  // namespace

TEST(LookUps, FsstatusNamesEachFileItCannotLookUp) {
    // fsstatus on the same game, each listing failing in turn: no file reads
    // as missing, nothing of the game changes, and each file it finds or
    // checks for a second spelling while the listing fails is named as one
    // that cannot be looked up, which stops the run; where the failure
    // meets the dry run instead, the run's stop is its reason.
    const GameImage image = LookUpGame(false);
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
        LoadImage(memory, LookUpGame(false));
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
