// The last run's record, FARSPAN.LST, in whole turns on busy games: a turn
// is processed once while the host's files stay as that run left them,
// --again processes it once more, and --undo takes the last run back to the
// byte and the name (MESS.TMP keeps its texts, pointed at by nothing), or
// refuses with the game untouched; a kill at any change of an undo leaves
// the game before it or after it.
#include <gtest/gtest.h>

#include "gamewriter/GameGenerator.h"
#include "messages/Viewer.h"
#include "store/LastRun.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"

namespace {

const std::string kLog = "/w/GAME/FARSPAN.LOG";
const std::string kProcessedAlready = std::string("This turn was processed already (") + kMemoryRunTime +
                                      "): nothing was changed. farspan --again processes it once more.";
const std::string kTookBack =
    std::string("Took back the run of ") + kMemoryRunTime + ": the game's files are as they were before it.";

struct Played {
    GameImage image;
    MemorySnapshot before;  // the game before the turn
    MemorySnapshot after;   // and after it, FARSPAN.LST included
};

// withoutMessages: the message files are missing, so the turn creates them.
Played PlayOnce(MemoryFileSystem& fs, uint64_t seed, bool withoutMessages) {
    Played played;
    played.image = GenerateGame(seed).image;
    if (withoutMessages) {
        played.image.files.erase("GAME/MESSPNT.TMP");
        played.image.files.erase("GAME/MESS.TMP");
    }
    LoadImage(fs, played.image);
    played.before = GameState(fs);
    const MemoryTurn turn = PlayTurn(fs, played.image.randoms);
    EXPECT_EQ(turn.status, 0) << Joined(turn.console);
    played.after = GameState(fs);
    return played;
}

// The game's files that differ between two states, by name.
std::vector<std::string> Differing(const MemorySnapshot& a, const MemorySnapshot& b) {
    std::vector<std::string> names;
    for (const auto& [path, entry] : a) {
        const auto other = b.find(path);
        if (other == b.end() || !(other->second == entry)) names.push_back(path);
    }
    for (const auto& [path, entry] : b) {
        if (!a.count(path)) names.push_back(path);
    }
    return names;
}

const std::string kTexts = "/w/GAME/MESS.TMP";

// The state with MESS.TMP as in another: the undo keeps the texts.
MemorySnapshot WithTextsOf(MemorySnapshot state, const MemorySnapshot& other) {
    state.erase(kTexts);
    if (other.count(kTexts)) state[kTexts] = other.at(kTexts);
    return state;
}

// The state without the message files and the record, which hold where
// the texts lie.
MemorySnapshot WithoutMessageFiles(MemorySnapshot state) {
    for (const char* name : {"/w/GAME/MESS.TMP", "/w/GAME/MESSPNT.TMP", "/w/GAME/FARSPAN.LST"})
        state.erase(name);
    return state;
}

// The messages the players get, in order: recipient and text.
std::vector<std::string> Messages(MemoryFileSystem& fs) {
    std::vector<std::string> messages;
    ReadMessageFiles(
        GameFiles(fs, "/w", "GAME", "GAME\\"),
        [&](const StoredMessage& m) { messages.push_back(std::to_string(m.recipient) + ": " + m.text); },
        [](const std::string&) {});
    return messages;
}

void ChangeByte(MemoryFileSystem& fs, const std::string& path) {
    std::vector<uint8_t> bytes = fs.Contents(path);
    if (bytes.empty()) {
        bytes.push_back(1);
    } else {
        bytes[bytes.size() / 2] = static_cast<uint8_t>(bytes[bytes.size() / 2] ^ 0x55);
    }
    fs.AddFile(path, bytes);
}

TEST(LastRun, ATurnRunTwiceIsProcessedOnceWhileTheHostHasNotRun) {
    // The second run changes nothing, leaves the log of the first, ends with
    // status 0 and says so in one line. The host's files count; the
    // configuration and the message files do not.
    struct Case {
        const char* changed;  // changed between the runs (none: nullptr)
        bool processes;
    };
    const Case cases[] = {
        {nullptr, false},    {"SHIP.HST", true},     {"SHIPXY.HST", true},   {"PDATA.HST", true},
        {"UFO.HST", true},   {"FARSPAN.HST", true},  {"ALIENSHP.HST", true}, {"FSCONFIG.HST", false},
        {"MESS.TMP", false}, {"MESSPNT.TMP", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed ? c.changed : "nothing changed");
        MemoryFileSystem fs;
        PlayOnce(fs, 5, false);
        if (c.changed) ChangeByte(fs, std::string("/w/GAME/") + c.changed);
        const MemorySnapshot between = GameState(fs);
        const std::vector<uint8_t> log = fs.Contents(kLog);
        const MemoryTurn second = PlayTurn(fs, GenerateGame(5).image.randoms);
        EXPECT_EQ(second.status, 0) << Joined(second.console);
        if (c.processes) {
            EXPECT_EQ(second.console.back(), " ") << Joined(second.console);
            EXPECT_NE(fs.Contents(kLog), log);
            EXPECT_FALSE(GameState(fs) == between);
        } else {
            EXPECT_EQ(second.console, std::vector<std::string>{kProcessedAlready});
            EXPECT_EQ(fs.Contents(kLog), log);
            EXPECT_TRUE(GameState(fs) == between) << Joined(Differing(GameState(fs), between));
        }
    }
}

TEST(LastRun, AgainProcessesTheTurnOnceMore) {
    MemoryFileSystem fs;
    const Played played = PlayOnce(fs, 5, false);
    const MemoryTurn again = PlayTurn(fs, played.image.randoms, "GAME", TurnMode::Again);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.console.back(), " ");
    EXPECT_EQ(again.console.at(again.console.size() - 2), "Farspan finished.");
    // The messages went out a second time.
    EXPECT_GT(fs.Contents("/w/GAME/MESS.TMP").size(), played.after.at("/w/GAME/MESS.TMP").bytes.size());
    // And that run is the one recognised now.
    const MemoryTurn third = PlayTurn(fs, played.image.randoms);
    EXPECT_EQ(third.console, std::vector<std::string>{kProcessedAlready});
}

TEST(LastRun, UndoBringsBackEveryByteAndNameAndKeepsTheMessageTexts) {
    // With and without message files before the turn (then the turn creates
    // them, and the undo removes MESSPNT.TMP again; MESS.TMP keeps the texts,
    // pointed at by nothing). The log is the undo's one line; a second undo
    // finds nothing to take back, and the next run processes the turn as the
    // first did: the same files and the same messages.
    for (const bool withoutMessages : {false, true}) {
        SCOPED_TRACE(withoutMessages ? "message files created by the run" : "message files there");
        MemoryFileSystem fs;
        const Played played = PlayOnce(fs, withoutMessages ? 24 : 5, withoutMessages);
        ASSERT_FALSE(played.before == played.after);
        ASSERT_TRUE(fs.Exists("/w/GAME/FARSPAN.LST"));
        const std::vector<std::string> messages = Messages(fs);
        ASSERT_FALSE(messages.empty());
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 0) << Joined(undo.console);
        EXPECT_EQ(undo.console, std::vector<std::string>{kTookBack});
        const MemorySnapshot undone = WithTextsOf(played.before, played.after);
        EXPECT_TRUE(GameState(fs) == undone) << Joined(Differing(GameState(fs), undone));
        const std::vector<uint8_t> log = fs.Contents(kLog);
        EXPECT_EQ(std::string(log.begin(), log.end()), kTookBack + "\r\n");

        const MemoryTurn twice = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(twice.status, 1);
        EXPECT_EQ(twice.console, std::vector<std::string>{"There is no run to take back."});
        EXPECT_EQ(fs.Contents(kLog), log);
        EXPECT_TRUE(GameState(fs) == undone);

        const MemoryTurn next = PlayTurn(fs, played.image.randoms);
        EXPECT_EQ(next.status, 0);
        EXPECT_TRUE(WithoutMessageFiles(GameState(fs)) == WithoutMessageFiles(played.after))
            << Joined(Differing(GameState(fs), played.after));
        EXPECT_EQ(Messages(fs), messages);
    }
}

TEST(LastRun, NoRecordNoUndo) {
    // A game no run has processed, and one whose record is damaged.
    for (const bool damaged : {false, true}) {
        MemoryFileSystem fs;
        LoadImage(fs, GenerateGame(5).image);
        if (damaged) fs.AddFile("/w/GAME/FARSPAN.LST", {'F', 'S', 'L', 'A', 'S', 'T', '0', '1', 1, 2, 3});
        const MemorySnapshot before = GameState(fs);
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 1);
        EXPECT_EQ(undo.console, std::vector<std::string>{damaged ? RecordText::kDamagedUndo
                                                                 : "There is no run to take back."});
        EXPECT_TRUE(GameState(fs) == before);
        EXPECT_FALSE(fs.Exists(kLog));
    }
}

TEST(LastRun, AnUndoneSecondRunLeavesTheFirstRecognised) {
    // farspan, farspan --again, farspan --undo: the files are as the first
    // run left them, and that run processed this turn: the next run refuses,
    // and there is no second level to take back.
    MemoryFileSystem fs;
    const Played played = PlayOnce(fs, 5, false);
    ASSERT_EQ(PlayTurn(fs, played.image.randoms, "GAME", TurnMode::Again).status, 0);
    ASSERT_EQ(PlayTurn(fs, {}, "GAME", TurnMode::Undo).status, 0);
    // MESS.TMP keeps the texts of the run taken back.
    MemorySnapshot now = GameState(fs);
    MemorySnapshot first = WithTextsOf(played.after, now);
    now.erase("/w/GAME/FARSPAN.LST");
    first.erase("/w/GAME/FARSPAN.LST");
    EXPECT_TRUE(now == first) << Joined(Differing(now, first));
    EXPECT_EQ(PlayTurn(fs, played.image.randoms).console, std::vector<std::string>{kProcessedAlready});
    EXPECT_EQ(PlayTurn(fs, {}, "GAME", TurnMode::Undo).console,
              std::vector<std::string>{"There is no run to take back."});
}

TEST(LastRun, TheRecordKeepsTheChangedBytesOnly) {
    // The busy game's turn changes a few records: the record holds them and
    // not the files.
    MemoryFileSystem fs;
    const Played played = PlayOnce(fs, 5, false);
    size_t files = 0;
    for (const auto& [path, entry] : played.after) files += entry.bytes.size();
    const std::vector<uint8_t> record = fs.Contents("/w/GAME/FARSPAN.LST");
    LastRun decoded;
    ASSERT_TRUE(DecodeLastRun(record, decoded));
    EXPECT_TRUE(decoded.canBeTakenBack);
    EXPECT_EQ(decoded.run.time, kMemoryRunTime);
    EXPECT_EQ(decoded.run.files.size(), FilesTheHostRewrites().size());
    EXPECT_LT(record.size() * 4, files) << record.size() << " of " << files;
    // Every cut of it is no record.
    for (size_t n = 0; n < record.size(); ++n) {
        LastRun cut;
        EXPECT_FALSE(
            DecodeLastRun(std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(n)), cut))
            << n;
    }
}

TEST(LastRun, KilledAtEveryChangeOfAnUndoTheGameIsBeforeOrAfterIt) {
    // The undo killed at each of its changes; the next start recovers and
    // says so with the undo's line, and the game is then either as the run
    // left it (the undo undone: the turn is not processed again) or as
    // before the run (the undo completed).
    for (const bool withoutMessages : {false, true}) {
        MemoryFileSystem clean;
        const Played played = PlayOnce(clean, withoutMessages ? 24 : 5, withoutMessages);
        const int64_t start = clean.Changes();
        ASSERT_EQ(PlayTurn(clean, {}, "GAME", TurnMode::Undo).status, 0);
        const int64_t changes = clean.Changes() - start;
        ASSERT_GT(changes, 5);
        int undone = 0, completed = 0;
        for (int64_t n = 1; n <= changes; ++n) {
            const std::string what = std::string(withoutMessages ? "created files, " : "") +
                                     "killed at change " + std::to_string(n);
            MemoryFileSystem fs;
            PlayOnce(fs, withoutMessages ? 24 : 5, withoutMessages);
            fs.KillAtChange(n);
            ASSERT_TRUE(PlayTurn(fs, {}, "GAME", TurnMode::Undo).killed) << what;
            fs.Revive();
            MemorySnapshot left = GameState(fs);
            const bool journal = left.erase("/w/GAME/FARSPAN.JNL") != 0;
            // The next start's recovery, then the state it leaves.
            const RecoveryResult recovered = RecoverInterruptedRun(fs, "/w/GAME/FARSPAN.JNL");
            const MemorySnapshot state = GameState(fs);
            EXPECT_FALSE(state.count("/w/GAME/FARSPAN.JNL")) << what;
            // Before the run but for MESS.TMP, which keeps its texts.
            const bool before = state == WithTextsOf(played.before, played.after);
            const bool after = state == played.after;
            EXPECT_TRUE(before || after) << what << ": " << Joined(Differing(state, played.after));
            if (journal) {
                const std::string line = recovered.Line() ? recovered.Line() : "";
                // Killed before its journal held anything, the undo reads as a run undone.
                EXPECT_TRUE(line == RecoveryText::kUndoUndone || line == RecoveryText::kUndoCompleted ||
                            line == RecoveryText::kUndone)
                    << what << ": " << line;
                EXPECT_EQ(line == RecoveryText::kUndoCompleted, before) << what;
                undone += line == RecoveryText::kUndoUndone ? 1 : 0;
                completed += line == RecoveryText::kUndoCompleted ? 1 : 0;
            } else {
                EXPECT_TRUE(left == state) << what;
            }
            if (after) {
                const MemoryTurn next = PlayTurn(fs, played.image.randoms);
                EXPECT_EQ(next.console, std::vector<std::string>{kProcessedAlready}) << what;
            }
            if (HasFailure()) return;
        }
        // Both sides of the commit point were met.
        EXPECT_GT(undone, 0);
        EXPECT_GT(completed, 0);
    }
}

}  // namespace
