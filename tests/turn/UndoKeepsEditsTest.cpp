// --undo after the host has edited the game: every byte the run changed goes
// back where the file still holds what the run wrote, every other byte stays
// as the host left it; an edit where the run wrote is refused naming the
// record, and a host that has run since is refused whole. Whole turns on
// generated games, clock held and dice scripted.
#include <gtest/gtest.h>

#include <cstddef>

#include "gamewriter/GameGenerator.h"
#include "hostio/Records.h"
#include "messages/MessageWriter.h"
#include "messages/Viewer.h"
#include "store/LastRun.h"
#include "support/TurnFixture.h"

namespace {

const std::string kGame = "/w/GAME/";
const std::string kTookBack =
    std::string("Took back the run of ") + kMemoryRunTime + ": the game's files are as they were before it.";

// NEXTTURN.HST as the host writes it.
std::vector<uint8_t> Stamp(const std::string& time, int turn) {
    std::vector<uint8_t> bytes(time.begin(), time.end());
    bytes.resize(18, ' ');
    bytes.push_back(static_cast<uint8_t>(turn & 0xff));
    bytes.push_back(static_cast<uint8_t>((turn >> 8) & 0xff));
    return bytes;
}

GameImage Image(uint64_t seed, bool stamped) {
    GameImage image = GenerateGame(seed).image;
    if (stamped) image.File("GAME/NEXTTURN.HST") = Stamp("01-03-202712:00:00", 23);
    return image;
}

LastRun Record(MemoryFileSystem& fs) {
    LastRun record;
    EXPECT_TRUE(DecodeLastRun(fs.Contents(kGame + "FARSPAN.LST"), record));
    return record;
}

const WrittenFile* Written(const LastRun& record, const std::string& name) {
    for (const WrittenFile& f : record.written) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// The first byte of the file whose value the run changed.
int64_t FirstChangedByte(const WrittenFile& file) {
    for (const ReplacedBytes& r : file.replaced) {
        for (size_t i = 0; i < r.bytes.size(); ++i) {
            if (r.bytes[i] != r.after[i]) return r.offset + static_cast<int64_t>(i);
        }
    }
    return -1;
}

// A byte in the middle of the file that the record does not cover.
int64_t UntouchedByte(const WrittenFile* file, int64_t length) {
    for (int64_t at = length / 2; at < length; ++at) {
        bool covered = false;
        for (const ReplacedBytes& r : file ? file->replaced : std::vector<ReplacedBytes>{})
            covered = covered || (at >= r.offset && at < r.offset + static_cast<int64_t>(r.bytes.size()));
        if (!covered) return at;
    }
    return -1;
}

void SetByte(MemoryFileSystem& fs, const std::string& path, int64_t at, uint8_t value) {
    std::vector<uint8_t> bytes = fs.Contents(path);
    bytes.at(static_cast<size_t>(at)) = value;
    fs.AddFile(path, bytes);
}

// A value that is neither of two.
uint8_t Neither(uint8_t a, uint8_t b) {
    uint8_t v = static_cast<uint8_t>(a + 1);
    while (v == a || v == b) ++v;
    return v;
}

std::vector<std::string> Messages(MemoryFileSystem& fs) {
    std::vector<std::string> messages;
    ReadMessageFiles(
        GameFiles(fs, "/w", "GAME", "GAME\\"),
        [&](const StoredMessage& m) { messages.push_back(std::to_string(m.recipient) + ": " + m.text); },
        [](const std::string&) {});
    return messages;
}

// The state without the files that say where the message texts lie.
MemorySnapshot WithoutMessageFiles(MemorySnapshot state) {
    for (const char* name : {"MESS.TMP", "MESSPNT.TMP", "FARSPAN.LST"}) state.erase(kGame + name);
    return state;
}

TEST(UndoKeepsEdits, AnEditWhereTheRunWroteIsRefusedNamingTheRecord) {
    // The edited byte is one whose value the run changed; the refusal names
    // the record it lies in, by the host's layouts, and changes nothing.
    struct Case {
        const char* file;
        const char* record;  // null: the file is named whole
        int64_t header;
        int64_t size;
    };
    const Case cases[] = {
        {"SHIP.HST", "ship", 2, sizeof(ShipRecord)},
        {"SHIPXY.HST", "ship", 0, sizeof(ShipXyRecord)},
        {"UFO.HST", "UFO record", 0, sizeof(UfoObjectRecord)},
        {"FARSPAN.HST", "farspan slot", 0, sizeof(FarspanRecord)},
        {"ALIENSHP.HST", "alien entry", 0, sizeof(AlienShipRecord)},
        {"MESSPNT.TMP", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryFileSystem fs;
        const GameImage image = Image(5, true);
        LoadImage(fs, image);
        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        const LastRun record = Record(fs);
        const WrittenFile* file = Written(record, c.file);
        ASSERT_NE(file, nullptr);
        // In MESSPNT.TMP: a pointer the run appended.
        const int64_t at = c.record ? FirstChangedByte(*file) : file->appendedFrom + 2;
        ASSERT_GE(at, 0);
        const uint8_t now = fs.Contents(kGame + c.file).at(static_cast<size_t>(at));
        SetByte(fs, kGame + c.file, at, Neither(now, now));
        const MemorySnapshot edited = GameState(fs);
        const std::vector<uint8_t> log = fs.Contents(kGame + "FARSPAN.LOG");

        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 1);
        const std::string line =
            c.record ? "The last run cannot be taken back: " +
                           (at < c.header ? std::string("the header")
                                          : c.record + (" " + std::to_string((at - c.header) / c.size + 1))) +
                           " in " + c.file + " has changed where the run wrote it. Nothing was changed."
                     : std::string("The last run cannot be taken back: ") + c.file +
                           " has changed since it. Nothing was changed.";
        EXPECT_EQ(undo.console, std::vector<std::string>{line});
        EXPECT_TRUE(GameState(fs) == edited);
        EXPECT_EQ(fs.Contents(kGame + "FARSPAN.LOG"), log);
    }
}

TEST(UndoKeepsEdits, TheHostsEditsWhereTheRunDidNotWriteStay) {
    // One byte edited after the run, in a file the run changed or in one it
    // left alone (the same NEXTTURN.HST: the same host turn); the undo puts
    // back the run's bytes around it and keeps it.
    const char* const files[] = {"SHIP.HST",  "UFO.HST",  "FARSPAN.HST",
                                 "PDATA.HST", "MESS.TMP", "MESSPNT.TMP"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        MemoryFileSystem fs;
        const GameImage image = Image(5, true);
        LoadImage(fs, image);
        const MemorySnapshot before = GameState(fs);
        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        const MemorySnapshot after = GameState(fs);
        const LastRun record = Record(fs);
        const std::string path = kGame + name;
        // In MESSPNT.TMP a pointer that was there before the run.
        const int64_t at =
            std::string(name) == "MESSPNT.TMP"
                ? 2
                : UntouchedByte(Written(record, name), static_cast<int64_t>(fs.Contents(path).size()));
        ASSERT_GE(at, 0);
        const uint8_t value = Neither(fs.Contents(path).at(static_cast<size_t>(at)), 0);
        SetByte(fs, path, at, value);

        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 0) << Joined(undo.console);
        EXPECT_EQ(undo.console, std::vector<std::string>{kTookBack});
        MemorySnapshot expected = before;
        expected[kGame + "MESS.TMP"] = after.at(kGame + "MESS.TMP");
        expected[path].bytes.at(static_cast<size_t>(at)) = value;
        const MemorySnapshot state = GameState(fs);
        for (const auto& [file, entry] : expected)
            EXPECT_TRUE(state.count(file) && state.at(file) == entry) << file;
        EXPECT_EQ(state.size(), expected.size());
    }
}

TEST(UndoKeepsEdits, AHostThatHasRunSinceIsRefused) {
    // Another NEXTTURN.HST; or, with no stamp to tell, a file the host
    // rewrites and the run did not touch has changed.
    struct Case {
        const char* what;
        bool stamped;
        const char* changed;  // the file changed after the run
    };
    const Case cases[] = {
        {"another stamp", true, "NEXTTURN.HST"},
        {"no stamp, PDATA.HST changed", false, "PDATA.HST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        const GameImage image = Image(5, c.stamped);
        LoadImage(fs, image);
        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        const std::string path = kGame + c.changed;
        if (c.stamped) {
            fs.AddFile(path, Stamp("01-04-202712:00:00", 24));
        } else {
            SetByte(fs, path, 40, Neither(fs.Contents(path).at(40), 0));
        }
        const MemorySnapshot edited = GameState(fs);
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 1);
        EXPECT_EQ(undo.console, std::vector<std::string>{RecordText::kHostHasRun});
        EXPECT_TRUE(GameState(fs) == edited);
    }
}

TEST(UndoKeepsEdits, AFriendlyCodeFixedAfterTheRunCountsAsRightFromTheStart) {
    // A ship's order (its friendly code) fixed by hand after the run, the run
    // taken back, the turn run again: the game is the one whose code was
    // right before the first run, the players get the same messages, and the
    // log is the same. The ship taken is the first whose fix changes the turn.
    const GameImage image = Image(5, true);
    MemoryFileSystem plain;
    LoadImage(plain, image);
    ASSERT_EQ(PlayTurn(plain, image.randoms).status, 0);
    const LastRun record = Record(plain);
    const WrittenFile* ships = Written(record, "SHIP.HST");
    ASSERT_NE(ships, nullptr);
    const std::vector<uint8_t>& shipFile = image.files.at("GAME/SHIP.HST").bytes;
    const int64_t count =
        (static_cast<int64_t>(shipFile.size()) - 2) / static_cast<int64_t>(sizeof(ShipRecord));
    bool tried = false;
    for (int64_t ship = 1; ship <= count && !tried; ++ship) {
        const int64_t code = 2 + (ship - 1) * static_cast<int64_t>(sizeof(ShipRecord)) +
                             static_cast<int64_t>(offsetof(ShipRecord, FriendlyCode));
        // A code the run left alone, and one that orders something.
        bool written = false;
        for (const ReplacedBytes& r : ships->replaced)
            written =
                written || (code + 3 > r.offset && code < r.offset + static_cast<int64_t>(r.bytes.size()));
        const std::string old(shipFile.begin() + code, shipFile.begin() + code + 3);
        if (written || (old != "AFS" && old != "RFS" && old != "BFS")) continue;

        GameImage right = image;
        for (int i = 0; i < 3; ++i) right.File("GAME/SHIP.HST")[static_cast<size_t>(code + i)] = 'x';
        MemoryFileSystem once;
        LoadImage(once, right);
        ASSERT_EQ(PlayTurn(once, right.randoms).status, 0);
        if (WithoutMessageFiles(GameState(once)) == WithoutMessageFiles(GameState(plain))) continue;
        tried = true;
        SCOPED_TRACE("ship " + std::to_string(ship) + ", " + old);

        MemoryFileSystem fixed;
        LoadImage(fixed, image);
        ASSERT_EQ(PlayTurn(fixed, image.randoms).status, 0);
        for (int i = 0; i < 3; ++i) SetByte(fixed, kGame + "SHIP.HST", code + i, 'x');
        const MemoryTurn undo = PlayTurn(fixed, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.console, std::vector<std::string>{kTookBack});
        const MemoryTurn again = PlayTurn(fixed, image.randoms);
        EXPECT_EQ(again.status, 0) << Joined(again.console);
        EXPECT_TRUE(WithoutMessageFiles(GameState(fixed)) == WithoutMessageFiles(GameState(once)));
        EXPECT_EQ(Messages(fixed), Messages(once));
        EXPECT_EQ(fixed.Contents(kGame + "FARSPAN.LOG"), once.Contents(kGame + "FARSPAN.LOG"));
    }
    EXPECT_TRUE(tried) << "no ship's fix changes the turn";
}

TEST(UndoKeepsEdits, AMessageAnotherAddOnSentAfterTheRunSurvivesAndTheRunsMessagesGoOutOnce) {
    // With sound message files before the run (the count says what the
    // pointer file holds) and without (the run creates them).
    for (const bool withoutMessages : {false, true}) {
        SCOPED_TRACE(withoutMessages ? "message files created by the run" : "message files there");
        GameImage image = Image(withoutMessages ? 24 : 5, true);
        std::vector<uint8_t>& list = image.File("GAME/MESSPNT.TMP");
        const size_t held = (list.size() - 2) / sizeof(PointerRecord);
        list.resize(2 + held * sizeof(PointerRecord));
        list[0] = static_cast<uint8_t>(held);
        list[1] = 0;
        if (withoutMessages) {
            image.files.erase("GAME/MESSPNT.TMP");
            image.files.erase("GAME/MESS.TMP");
        }
        MemoryFileSystem fs;
        LoadImage(fs, image);
        const std::vector<std::string> before = Messages(fs);
        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        std::vector<std::string> runs = Messages(fs);
        runs.erase(runs.begin(), runs.begin() + static_cast<long>(before.size()));
        ASSERT_FALSE(runs.empty());

        {
            RecordFile<PointerRecord, Le16> pointers("MESSPNT.TMP");
            std::unique_ptr<FileHandle> file, texts;
            ASSERT_FALSE(fs.Open(kGame + "MESSPNT.TMP", OpenFor::ReadWrite, file));
            ASSERT_FALSE(fs.Open(kGame + "MESS.TMP", OpenFor::ReadWrite, texts));
            pointers.Adopt(std::move(file));
            ASSERT_EQ(AppendMessageTo(pointers, *texts, 4, "ADD", 1, "From another add-on"),
                      MessageOutcome::Sent);
        }
        const std::vector<std::string> withOther = Messages(fs);
        ASSERT_EQ(withOther.size(), before.size() + runs.size() + 1);
        const std::string other = withOther.back();

        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.console, std::vector<std::string>{kTookBack});
        std::vector<std::string> expected = before;
        expected.push_back(other);
        EXPECT_EQ(Messages(fs), expected);

        ASSERT_EQ(PlayTurn(fs, image.randoms).status, 0);
        expected.insert(expected.end(), runs.begin(), runs.end());
        EXPECT_EQ(Messages(fs), expected);
    }
}

}  // namespace
