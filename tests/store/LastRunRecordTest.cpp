// FARSPAN.LST as bytes: a damaged record is known as damaged (and --undo
// says so, changing nothing), whatever its checksum; a record of the first
// format is still read and undone whole; the judgement of a turn at start
// follows the run's files and the host's NEXTTURN.HST; the digest is one
// value however its bytes come.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "gamewriter/GameGenerator.h"
#include "hostio/Records.h"
#include "hostio/RunFiles.h"
#include "store/Digest.h"
#include "store/LastRun.h"
#include "support/TurnFixture.h"

namespace {

// Plays one generated turn on an in-memory file system, then changes the record or the game's
// files and checks what reading, judging and undoing make of the result. PlayOnce is the usual
// start: it gives the decoded record with snapshots of the game before and after the run. A test
// may alter that record, encode it again and put it over the one in the game directory, or leave
// the record alone and alter the files it describes. Each case builds its own file system, so no
// case sees another's changes. The last test needs no game and feeds plain bytes to the digest.
const std::string kGame = "/w/GAME/";
const std::string kRecord = "/w/GAME/FARSPAN.LST";

// Eighteen characters of date and time, then the turn as two bytes, low byte first, make twenty.
// Turn 23 gives 0x17 0x00, and -2 gives 0xFE 0xFF, so the reader has to take the pair as signed.
std::vector<uint8_t> Stamp(int turn) {
    std::string time = "01-03-202712:00:00";
    std::vector<uint8_t> bytes(time.begin(), time.end());
    bytes.push_back(static_cast<uint8_t>(turn & 0xff));
    bytes.push_back(static_cast<uint8_t>((turn >> 8) & 0xff));
    return bytes;
}

GameFiles Files(MemoryFileSystem& fs) {
    return GameFiles(fs, "/w", "GAME", "GAME\\");
}

struct Played {
    GameImage image;
    MemorySnapshot before, after;
    LastRun record;
};

// The stamp has to be in the image before it is loaded, so that the run sees it and the snapshot
// before holds it. The checks here are EXPECT, as a fatal assertion cannot be used in a function
// that returns a value; a failed turn is reported and the caller goes on with what it got.
Played PlayOnce(MemoryFileSystem& fs, bool stamped) {
    Played played;
    played.image = GenerateGame(5).image;
    if (stamped) played.image.File("GAME/NEXTTURN.HST") = Stamp(23);
    LoadImage(fs, played.image);
    played.before = GameState(fs);
    EXPECT_EQ(PlayTurn(fs, played.image.randoms).status, 0);
    played.after = GameState(fs);
    EXPECT_TRUE(DecodeLastRun(fs.Contents(kRecord), played.record));
    return played;
}

// The reference points into record.written, so it lasts only until that vector grows. A name not
// found fails the test and yields the first entry, which needs a record with at least one written
// file.
WrittenFile& Named(LastRun& record, const std::string& name) {
    for (WrittenFile& f : record.written) {
        if (f.name == name) return f;
    }
    ADD_FAILURE() << name << " not in the record";
    return record.written.front();
}

TEST(LastRunRecord, ADamagedRecordIsKnownAsDamagedAndUndoesNothing) {
    // Each record below is sealed with a right checksum: only its own
    // checks can find it damaged.
    struct Case {
        const char* what;
        std::function<void(LastRun&)> damage;
    };
    const int64_t kGiB = int64_t{1} << 30;
    // Each row breaks one rule of a record that was sound. An offset of INT64_MAX - 2 overflows as
    // soon as a range of three bytes or more is added to it, so a bounds check has to hold without
    // that sum. The row that takes one from afterLength relies on the run leaving SHIP.HST at its
    // old length.
    const Case cases[] = {
        {"an offset near 2^63",
         [](LastRun& r) { Named(r, "SHIP.HST").replaced.back().offset = INT64_MAX - 2; }},
        {"a range past the length before",
         [](LastRun& r) {
             WrittenFile& f = Named(r, "SHIP.HST");
             // The range now ends one byte past the old length. With a length of 100 and a range
             // of 4 bytes the offset becomes 97 and the end 101.
             f.replaced.back().offset =
                 f.beforeLength - static_cast<int64_t>(f.replaced.back().bytes.size()) + 1;
         }},
        {"a length before of 1 GiB", [&](LastRun& r) { Named(r, "FARSPAN.HST").beforeLength = kGiB; }},
        {"a length before above the length after", [](LastRun& r) { Named(r, "SHIP.HST").afterLength -= 1; }},
        {"FARSPAN.JNL", [](LastRun& r) { Named(r, "UFO.HST").name = "FARSPAN.JNL"; }},
        {"FARSPAN.LCK", [](LastRun& r) { Named(r, "UFO.HST").name = "FARSPAN.LCK"; }},
        {"FARSPAN.LST", [](LastRun& r) { Named(r, "UFO.HST").name = "FARSPAN.LST"; }},
        {"FARSPAN.LOG", [](LastRun& r) { Named(r, "UFO.HST").name = "FARSPAN.LOG"; }},
        {"PDATA.HST, which no run writes", [](LastRun& r) { Named(r, "UFO.HST").name = "PDATA.HST"; }},
        {"a path", [](LastRun& r) { Named(r, "UFO.HST").name = "../UFO.HST"; }},
        {"another spelling", [](LastRun& r) { Named(r, "UFO.HST").name = "ufo.hst"; }},
        {"one file twice", [](LastRun& r) { r.written.push_back(Named(r, "UFO.HST")); }},
        {"overlapping ranges",
         [](LastRun& r) {
             WrittenFile& f = Named(r, "SHIP.HST");
             // Both ranges now start at the same byte, and as neither is empty they share at least
             // that one. This needs a turn that replaced two or more ranges of SHIP.HST.
             f.replaced[1].offset = f.replaced[0].offset;
         }},
        {"an empty range",
         [](LastRun& r) {
             // Both sides are emptied together, so they still agree in length and the emptiness
             // itself is what has to be refused.
             Named(r, "SHIP.HST").replaced[0].bytes.clear();
             Named(r, "SHIP.HST").replaced[0].after.clear();
         }},
        {"a created file with a length before", [](LastRun& r) { Named(r, "UFO.HST").created = true; }},
        {"a mark of FARSPAN.JNL", [](LastRun& r) { r.run.files[0].name = "FARSPAN.JNL"; }},
        {"pointers off their records", [](LastRun& r) { Named(r, "MESSPNT.TMP").appendedFrom += 3; }},
        {"an appended stretch not at the end", [](LastRun& r) { Named(r, "SHIP.HST").appendedFrom = 0; }},
        {"longer than 64 MiB",
         [](LastRun& r) {
             WrittenFile& f = Named(r, "MESS.TMP");
             // Half of 64 MiB is 33554432 bytes. The bytes before and the bytes after take that
             // much each, so the two fill 64 MiB and the rest of the record goes over it.
             const int64_t n = 64 * 1024 * 1024 / 2;
             // The other fields are kept in order, so that the size is what is wrong: the range
             // from 0 to n lies inside a file of n + 10 bytes, and the appended stretch is empty
             // and sits at the end.
             f.beforeLength = f.afterLength = f.appendedFrom = f.appendedTo = n + 10;
             f.replaced = {ReplacedBytes{0, std::vector<uint8_t>(n, 1), std::vector<uint8_t>(n, 2)}};
         }},
    };
    // The first format, which had no stamp and no bytes after, is held to
    // the same checks.
    const Case firstFormat[] = {
        {"first format: an offset near 2^63",
         [](LastRun& r) { Named(r, "SHIP.HST").replaced.back().offset = INT64_MAX - 2; }},
        {"first format: FARSPAN.JNL", [](LastRun& r) { Named(r, "UFO.HST").name = "FARSPAN.JNL"; }},
        {"first format: a length before of 1 GiB",
         [&](LastRun& r) { Named(r, "FARSPAN.HST").beforeLength = kGiB; }},
        {"first format: a removed file of 1 GiB",
         [&](LastRun& r) {
             // The entry is made to look like a file the run deleted, with no length after and no
             // replaced ranges, and claims an old length of 1 GiB for which it holds no bytes.
             WrittenFile& f = Named(r, "FARSPAN.HST");
             f.removed = true;
             f.afterLength = 0;
             f.beforeLength = kGiB;
             f.replaced.clear();
         }},
    };
    // Joins the two tables by pointer so that one loop runs both; the arrays outlive the list.
    std::vector<const Case*> all;
    for (const Case& c : cases) all.push_back(&c);
    for (const Case& c : firstFormat) all.push_back(&c);
    for (const Case* each : all) {
        const Case& c = *each;
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        Played played = PlayOnce(fs, false);
        LastRun damaged = played.record;
        // The label decides the format: a row whose text starts with "first format" is encoded as
        // format 1. A new row of the second table needs that prefix, or it would be tested in the
        // newer format. The record and its run each hold a format, and both have to agree.
        if (std::string(c.what).rfind("first format", 0) == 0) damaged.format = damaged.run.format = 1;
        c.damage(damaged);
        fs.AddFile(kRecord, EncodeLastRun(damaged));
        EXPECT_EQ(ReadLastRun(Files(fs)).status, LastRunRead::Status::Damaged);
        // Taken after the damaged record is in place, so that putting it there does not count as a
        // change made by the undo.
        const MemorySnapshot state = GameState(fs);
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        EXPECT_EQ(undo.status, 1);
        // The whole console is compared, so the undo may print this one line and nothing else.
        EXPECT_EQ(undo.console, std::vector<std::string>{RecordText::kDamagedUndo});
        EXPECT_TRUE(GameState(fs) == state);
    }
}

TEST(LastRunRecord, EveryByteOfTheRecordCounts) {
    // Any one byte changed, a byte added at the end, or a record cut short
    // is no record; the record as written reads back as it was.
    MemoryFileSystem fs;
    const Played played = PlayOnce(fs, true);
    const std::vector<uint8_t> bytes = fs.Contents(kRecord);
    // Decoding and encoding again gives the same bytes, so no field is lost or altered on the way
    // through LastRun.
    EXPECT_EQ(EncodeLastRun(played.record), bytes);
    ASSERT_TRUE(played.record.run.stamp.has_value());
    EXPECT_EQ(played.record.run.stamp->Turn(), 23);
    EXPECT_EQ(played.record.run.stamp->HostTime(), "01-03-202712:00:00");
    // Seven shares no factor with eight, so the positions 0, 7, 14 and on fall on bytes 0, 7, 6
    // and so on of successive eight-byte groups and meet each place in a group.
    for (size_t at = 0; at < bytes.size(); at += 7) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x10;
        LastRun record;
        EXPECT_FALSE(DecodeLastRun(changed, record)) << at;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    LastRun record;
    EXPECT_FALSE(DecodeLastRun(longer, record));
}

TEST(LastRunRecord, ARecordOfTheFirstFormatIsReadAndUndoneWhole) {
    // Written by hand as the first format wrote it: byte-by-byte digests, no
    // stamp, the bytes before only. It recognises the turn, and the undo
    // puts every file back whole (MESS.TMP too), refusing when any file it
    // wrote has changed since.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "SHIP.HST edited" : "as the run left it");
        MemoryFileSystem fs;
        Played played = PlayOnce(fs, false);
        LastRun old = played.record;
        old.format = 1;
        old.run.format = 1;
        const GameFiles files = Files(fs);
        // The digests of the first format differ from those the run has just recorded, so each
        // mark is taken again in format 1. This has to come before the edit further down: a mark
        // taken afterwards would describe the edited file and the change would go unseen.
        for (FileMark& mark : old.run.files) {
            const StoreResult<FileMark> marked =
                MarkFile(files, std::string(mark.name), Where::GameDirectory, 1);
            ASSERT_TRUE(marked.ok());
            mark = marked.value();
        }
        for (WrittenFile& f : old.written) {
            const StoreResult<FileMark> marked = MarkFile(files, f.name, f.where, 1);
            ASSERT_TRUE(marked.ok());
            // The digest after the run is replaced for the same reason. The files are still as the
            // run left them, so marking them now gives the value the first format would have held.
            f.afterDigest = marked.value().digest;
            for (ReplacedBytes& r : f.replaced) r.after.clear();
        }
        std::vector<uint8_t> bytes = EncodeLastRun(old);
        // The first eight bytes name the format. Without this check the test could pass on a
        // record written in the newer one.
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "FSLAST01");
        fs.AddFile(kRecord, bytes);
        const LastRunRead read = ReadLastRun(files);
        ASSERT_EQ(read.status, LastRunRead::Status::Read);
        EXPECT_EQ(read.record->format, 1);
        // No stamp is passed, so the verdict rests on the files' digests alone and shows that
        // those of format 1 still match.
        EXPECT_EQ(JudgeTurn(files, read, std::nullopt).verdict, TurnJudgement::Verdict::AsLeft);

        if (edited) {
            std::vector<uint8_t> ships = fs.Contents(kGame + "SHIP.HST");
            // Exclusive or with a nonzero value is sure to change the byte.
            ships[ships.size() / 2] ^= 0x55;
            fs.AddFile(kGame + "SHIP.HST", ships);
        }
        // Taken after the edit, so a refused undo has to leave the edited byte in place too.
        const MemorySnapshot state = GameState(fs);
        const MemoryTurn undo = PlayTurn(fs, {}, "GAME", TurnMode::Undo);
        if (edited) {
            EXPECT_EQ(undo.status, 1);
            EXPECT_EQ(undo.console,
                      std::vector<std::string>{"The last run cannot be taken back: SHIP.HST has "
                                               "changed since it. Nothing was changed."});
            EXPECT_TRUE(GameState(fs) == state);
        } else {
            EXPECT_EQ(undo.status, 0) << Joined(undo.console);
            // Equality with the snapshot before the run covers each file's bytes, and also files
            // that should no longer be there or should be back.
            EXPECT_TRUE(GameState(fs) == played.before);
        }
    }
}

TEST(LastRunRecord, TheTurnIsJudgedByTheFilesAndTheHostsStamp) {
    using Verdict = TurnJudgement::Verdict;
    const std::string time = kMemoryRunTime;
    // The line gives the turn's number when the run had a stamp to take it from; the other wording
    // is for a run without one.
    const std::string again = "Turn 23 was processed already (" + time +
                              "): nothing was changed. farspan --again processes it once more.";
    const std::string unnumbered = "This turn was processed already (" + time +
                                   "): nothing was changed. farspan --again processes it once more.";
    struct Case {
        const char* what;
        bool stamped;
        // What happens to the game after the run and before the turn is judged.
        std::function<void(MemoryFileSystem&, const Played&)> between;
        Verdict verdict;
        const char* first;   // the refusal's first line (null: "Turn 23 ..." or "This turn ...")
        const char* second;  // its second line
    };
    // Builds a change of one byte in the named file, either where the run wrote or clear of it.
    // The difference decides the advice: a change outside the run's ranges can be kept by an undo,
    // while one inside them leads to the line about --again. The inner function copies its
    // captures, because name and the flag are gone once edit has returned.
    const auto edit = [](const std::string& name, bool whereTheRunWrote) {
        return [=](MemoryFileSystem& fs, const Played& played) {
            std::vector<uint8_t> bytes = fs.Contents(kGame + name);
            size_t at = bytes.size() / 2;
            if (whereTheRunWrote) {
                for (const WrittenFile& f : played.record.written) {
                    if (f.name != name) continue;
                    const ReplacedBytes& r = f.replaced.front();
                    // Finds the first byte the run really altered, as a range may also hold bytes
                    // that stayed the same. With offset 100, bytes 1 2 3 before and 1 2 9 after,
                    // it stops at 2 and the edit lands on byte 102. The loop has no bound of its
                    // own and relies on the two sides differing somewhere.
                    for (at = 0; r.bytes[at] == r.after[at]; ++at) {
                    }
                    at += static_cast<size_t>(r.offset);
                }
                bytes[at] = static_cast<uint8_t>(bytes[at] ^ 0xAA);
            } else {
                // Starts from the middle and steps past a range that covers it: from 500, a range
                // of 20 bytes at 490 moves the edit to 510. One pass is enough when the ranges
                // come in ascending order. PDATA.HST has no ranges, so its middle byte is taken.
                for (const WrittenFile& f : played.record.written) {
                    for (const ReplacedBytes& r : f.replaced) {
                        if (f.name == name && at >= static_cast<size_t>(r.offset) &&
                            at < static_cast<size_t>(r.offset) + r.bytes.size())
                            at = static_cast<size_t>(r.offset) + r.bytes.size();
                    }
                }
                bytes[at] = static_cast<uint8_t>(bytes[at] ^ 0x55);
            }
            fs.AddFile(kGame + name, bytes);
        };
    };
    const auto nothing = [](MemoryFileSystem&, const Played&) {};
    // Puts back the files as they were before the run but leaves the run's record alone, as a
    // player's backup would meet it. Files the run created are not removed.
    const auto restore = [](MemoryFileSystem& fs, const Played& played) {
        for (const auto& [path, entry] : played.before) {
            if (path != kRecord && entry.kind == EntryKind::Regular) fs.AddFile(path, entry.bytes);
        }
    };
    // The time stays the same and only the turn goes from 23 to 24, so the number alone has to
    // make it another stamp.
    const auto nextTurn = [](MemoryFileSystem& fs, const Played&) {
        fs.AddFile(kGame + "NEXTTURN.HST", Stamp(24));
    };
    // The files come first: when they are as left or as before, the stamp does not matter. Only
    // when they match neither does it decide, with the same stamp giving SameStamp, another one
    // HostHasRun, and none at all FilesChanged.
    const Case cases[] = {
        {"as left", true, nothing, Verdict::AsLeft, nullptr, ""},
        {"as left, no stamp", false, nothing, Verdict::AsLeft, nullptr, ""},
        {"as left, another stamp", true, nextTurn, Verdict::AsLeft, nullptr, ""},
        {"a backup put back", true, restore, Verdict::TakenBack, nullptr, ""},
        {"a backup put back, no stamp", false, restore, Verdict::TakenBack, nullptr, ""},
        {"an edit, the same stamp", true, edit("SHIP.HST", false), Verdict::SameStamp, nullptr,
         "SHIP.HST has changed since the run: farspan --undo takes the run back and keeps that change; then "
         "run "
         "farspan."},
        {"PDATA.HST edited, the same stamp", true, edit("PDATA.HST", false), Verdict::SameStamp, nullptr,
         "PDATA.HST has changed since the run: farspan --undo takes the run back and keeps that change; then "
         "run "
         "farspan."},
        {"an edit where the run wrote, the same stamp", true, edit("SHIP.HST", true), Verdict::SameStamp,
         nullptr,
         "SHIP.HST has changed since the run: farspan --again processes the turn once more with it."},
        {"an edit and another stamp", true,
         [&](MemoryFileSystem& fs, const Played& p) {
             edit("SHIP.HST", false)(fs, p);
             nextTurn(fs, p);
         },
         Verdict::HostHasRun, nullptr, ""},
        {"an edit, no stamp", false, edit("SHIP.HST", false), Verdict::FilesChanged, nullptr, ""},
        {"an edit, the stamp gone", true,
         [&](MemoryFileSystem& fs, const Played& p) {
             edit("SHIP.HST", false)(fs, p);
             // An FsError tests true when there was an error, so false means the file was removed.
             EXPECT_FALSE(fs.Unlink(kGame + "NEXTTURN.HST"));
         },
         Verdict::FilesChanged, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        const Played played = PlayOnce(fs, c.stamped);
        c.between(fs, played);
        const GameFiles files = Files(fs);
        const HostStampRead stamp = ReadHostStamp(files);
        const TurnJudgement judgement = JudgeTurn(files, ReadLastRun(files), stamp.stamp);
        EXPECT_EQ(judgement.verdict, c.verdict);
        // The two lines are compared only for verdicts that refuse the turn; the other rows leave
        // them unchecked.
        if (judgement.Refused()) {
            EXPECT_EQ(judgement.ProcessedAlreadyLine(), c.first ? c.first : c.stamped ? again : unnumbered);
            EXPECT_EQ(judgement.ChangedSinceLine(), c.second);
        }
    }
}

TEST(LastRunRecord, NoRecordOrADamagedOneJudgesTheTurnNew) {
    for (const bool damaged : {false, true}) {
        MemoryFileSystem fs;
        LoadImage(fs, GenerateGame(5).image);
        // A tag and nine zero bytes, 17 in all. The file is there but cannot be decoded, so it has
        // to be told apart from a missing one in both the status and the verdict.
        if (damaged) fs.AddFile(kRecord, {'F', 'S', 'L', 'A', 'S', 'T', '0', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const GameFiles files = Files(fs);
        const LastRunRead read = ReadLastRun(files);
        EXPECT_EQ(read.status, damaged ? LastRunRead::Status::Damaged : LastRunRead::Status::Missing);
        EXPECT_EQ(JudgeTurn(files, read, std::nullopt).verdict,
                  damaged ? TurnJudgement::Verdict::DamagedRecord : TurnJudgement::Verdict::NoRecord);
    }
}

TEST(LastRunRecord, ANextTurnFileIsAStampOnlyAtTwentyBytes) {
    struct Case {
        int length;  // -1: no file
        HostStampRead::Status status;
    };
    const Case cases[] = {
        {-1, HostStampRead::Status::Missing},   {20, HostStampRead::Status::Read},
        {19, HostStampRead::Status::NotAStamp}, {21, HostStampRead::Status::NotAStamp},
        {0, HostStampRead::Status::NotAStamp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MemoryFileSystem fs;
        LoadImage(fs, GenerateGame(5).image);
        std::vector<uint8_t> bytes = Stamp(-2);
        // Cuts the twenty bytes or pads them with x to the length wanted. The -1 of the row
        // without a file is raised to 0 first, since as a size_t it would be a huge length.
        bytes.resize(static_cast<size_t>(std::max(c.length, 0)), 'x');
        // Length 0 still adds an empty file, which is no stamp; only -1 leaves the file out and
        // reads as missing.
        if (c.length >= 0) fs.AddFile(kGame + "NEXTTURN.HST", bytes);
        const HostStampRead read = ReadHostStamp(Files(fs));
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.stamp.has_value(), c.status == HostStampRead::Status::Read);
        if (read.stamp) {
            EXPECT_EQ(read.stamp->Turn(), -2);
        }
    }
}

TEST(LastRunRecord, TheFilesTheRecordNamesAreTheRunsWrittenGameFiles) {
    // Those the run's table says it writes, but its log and this record; the
    // record sizes are the host's layouts.
    std::vector<std::string> table, recorded;
    for (const RunFile& f : kRunFiles) {
        if (f.runWrites && (f.kind == RunFileKind::Record || f.kind == RunFileKind::Message))
            table.push_back(f.name);
    }
    for (const RecordedFile& f : FilesARunMayChange()) recorded.push_back(f.name);
    // Comparing the vectors also compares their order, so a file added to one list has to stand at
    // the same place in the other.
    EXPECT_EQ(recorded, table);
    struct Case {
        const char* file;
        int64_t offset;
        std::string place;
    };
    // Offsets count from 0 and places from 1. SHIP.HST and PDATA.HST have a header of two bytes,
    // so four planet records past it begins planet 5. SHIPXY.HST has none, so the byte before 7
    // whole records is the last of ship 7.
    const Case cases[] = {
        {"SHIP.HST", 0, "the header"},
        {"SHIP.HST", 2, "ship 1"},
        {"SHIP.HST", 2 + sizeof(ShipRecord), "ship 2"},
        {"SHIPXY.HST", sizeof(ShipXyRecord) * 7 - 1, "ship 7"},
        {"PDATA.HST", 2 + sizeof(PlanetRecord) * 4, "planet 5"},
        {"UFO.HST", sizeof(UfoObjectRecord), "UFO record 2"},
        {"FARSPAN.HST", sizeof(FarspanRecord) * 3, "farspan slot 4"},
        {"ALIENSHP.HST", 0, "alien entry 1"},
        {"MESS.TMP", 1234, "byte 1235"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceInFile(c.file, c.offset), c.place) << c.file << " " << c.offset;
}

TEST(Digest, IsOneValueHoweverTheBytesCome) {
    std::vector<uint8_t> bytes(1000);
    // The term i / 11 keeps the pattern from repeating every 256 bytes, as i * 37 alone would in a
    // byte: byte 0 is 0 and byte 256 is 23.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 11);
    const uint64_t whole = DigestWords(bytes.data(), bytes.size());
    // The sizes lie below, at and above eight, so a piece may end anywhere in a group of eight
    // bytes. With 999 the second and last piece is a single byte.
    for (const size_t piece : {1u, 3u, 7u, 8u, 9u, 64u, 999u}) {
        WordDigest digest;
        for (size_t at = 0; at < bytes.size(); at += piece)
            digest.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(digest.Value(), whole) << piece;
    }
    // Each length, and each byte, counts: trailing zeros too.
    std::vector<uint64_t> seen;
    // Eighteen runs of zeros, from no byte to 17, differ in nothing but length, so the length has
    // to enter the digest.
    for (size_t n = 0; n <= 17; ++n) seen.push_back(DigestWords(std::vector<uint8_t>(n, 0).data(), n));
    std::sort(seen.begin(), seen.end());
    // unique finds only neighbours that are equal, hence the sort; it returns the old end when no
    // two digests match.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    for (const size_t at : {0u, 7u, 8u, 500u, 999u}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 1;
        EXPECT_NE(DigestWords(changed.data(), changed.size()), whole) << at;
    }
}

}  // namespace
