// Journals written by hand, each with valid checksums: names that are not
// plain file names in the journal's directory, lengths, offsets and flags no
// run writes, and the older journal that named files by native path; a list
// whose commit record is cut, decided by the files; an applied journal, and
// one whose removal fails. Recovery never writes outside the game directory,
// and writes nothing at all from a damaged journal.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "store/Journal.h"
#include "store/Recovery.h"
#include "support/TransactionFixture.h"
#include "testkit/JournalBytes.h"

namespace {

// Whether a journal waits, its status look made without an error.
bool Awaits(FileSystem& fs, const std::string& journal) {
    bool awaits = false;
    EXPECT_FALSE(InterruptedRunAwaits(fs, journal, awaits));
    return awaits;
}

// The game, and beside it and below it files a hostile journal might aim at.
void SetUpWithVictims(MemoryFileSystem& fs) {
    SetUpGame(fs);
    fs.AddDirectory("/game/sub");
    fs.AddDirectory("/other");
    fs.AddFile("/VICTIM", Bytes(64, 0x71));
    fs.AddFile("/game/sub/VICTIM", Bytes(64, 0x72));
    fs.AddFile("/other/VICTIM", Bytes(64, 0x73));
    fs.AddFile("/other/SHIP.HST", Bytes(64, 0x74));
}

std::vector<uint8_t> Contents(const MemoryFileSystem& fs, const std::string& path) {
    return fs.Exists(path) ? fs.Contents(path) : std::vector<uint8_t>{};
}

// One entry changing a file of name from what it holds to after.
JournalFile Change(const MemoryFileSystem& fs, const std::string& name, const std::string& path,
                   const std::vector<uint8_t>& after, int format = kJournalFormat) {
    JournalFile file;
    file.name = name;
    file.created = !fs.Exists(path);
    DescribeChange(file, Contents(fs, path), after, format);
    return file;
}

std::vector<uint8_t> ShipsAfter(const MemoryFileSystem& fs) {
    std::vector<uint8_t> ships = fs.Contents("/game/SHIP.HST");
    std::fill(ships.begin() + 2 + 107 * 3, ships.begin() + 2 + 107 * 4, uint8_t{0xA1});
    return ships;
}

std::vector<uint8_t> UfosAfter(const MemoryFileSystem& fs) {
    std::vector<uint8_t> ufos = fs.Contents("/game/UFO.HST");
    ufos.insert(ufos.end(), 78 * 2, 0xA2);
    return ufos;
}

// The run of the small game: a ship rewritten, two UFO records added, a
// message file created.
// Its digests those of the format given (a journal of format 1 is made of
// one of format 2 by OldList).
Journal RunJournal(const MemoryFileSystem& fs, int format = kJournalFormat) {
    Journal journal;
    journal.format = std::max(format, 2);
    journal.files.push_back(Change(fs, "SHIP.HST", "/game/SHIP.HST", ShipsAfter(fs), format));
    journal.files.push_back(Change(fs, "UFO.HST", "/game/UFO.HST", UfosAfter(fs), format));
    journal.files.push_back(Change(fs, "MESS.TMP", "/game/MESS.TMP", Bytes(25, 0xA3), format));
    return journal;
}

// The list without its checksum, sealed again with one: the journal a
// hostile hand writes is as whole as the run's own.
std::vector<uint8_t> Seal(std::vector<uint8_t> body) {
    return SealJournalList(std::move(body));
}

std::vector<uint8_t> Body(const Journal& journal) {
    std::vector<uint8_t> list = EncodeJournalList(journal);
    list.resize(list.size() - 8);
    return list;
}

std::vector<uint8_t> Committed(const std::vector<uint8_t>& list) {
    std::vector<uint8_t> out = list;
    const std::vector<uint8_t> record = EncodeCommitRecord(list);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// The journal of the older kind: native paths, no kind byte.
std::vector<uint8_t> OldList(const Journal& journal) {
    std::vector<uint8_t> body = Body(journal);
    const char magic[8] = {'F', 'S', 'J', 'R', 'N', 'L', '0', '1'};
    std::memcpy(body.data(), magic, 8);
    body.erase(body.begin() + 8);  // the kind
    return Seal(body);
}

TEST(Journal, ANameThatIsNotAPlainFileNameInTheGameDirectoryMakesTheJournalDamaged) {
    // Each journal holds the run's own entries and one more, aimed at a file
    // the name would reach; it is committed, and the files are as before.
    const char* const names[] = {"../VICTIM", "/VICTIM", "sub/VICTIM", "sub\\VICTIM", "..\\VICTIM",
                                 "../other/VICTIM", "C:VICTIM", "C:\\VICTIM", "VICTIM:stream",
                                 "\\\\server\\share\\VICTIM", ".", "..", "", "CON", "con", "NUL.HST",
                                 "Aux.txt", "prn", "COM1", "com9.dat", "LPT1", "Lpt5.X", "CON .TXT",
                                 "COM\xC2\xB9", "CONOUT$", "SHIP.HST.", "SHIP.HST ",
                                 "A\x01"
                                 "B",
                                 "A|B", "A*B",
                                 // Two entries for one file, in two spellings.
                                 "SHIP.HST", "ship.hst"};
    std::string tooLong(256, 'A');
    std::vector<std::string> all(std::begin(names), std::end(names));
    all.push_back(tooLong);
    for (const std::string& name : all) {
        for (bool commit : {true, false}) {
            MemoryFileSystem fs;
            SetUpWithVictims(fs);
            Journal journal = RunJournal(fs);
            journal.files.push_back(Change(fs, name, "/VICTIM", Bytes(64, 0x55)));
            const std::vector<uint8_t> list = EncodeJournalList(journal);
            fs.AddFile(kJournal, commit ? Committed(list) : list);
            const MemorySnapshot before = fs.Snapshot();
            const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Damaged) << "'" << name << "' " << commit;
            EXPECT_STREQ(r.Line(), "An interrupted run could not be recovered: its journal is damaged.");
            EXPECT_TRUE(r.Stops());
            EXPECT_EQ(fs.Snapshot(), before) << "'" << name << "' " << commit;
        }
    }
    // The same names are plain names where they should be.
    for (const char* plain : {"SHIP.HST", "ship.hst", "CONFIG.SYS", "COM10", "NULL", "LPT", "A.B.C"})
        EXPECT_TRUE(IsPlainFileName(plain)) << plain;
}

TEST(Journal, LengthsOffsetsAndFlagsNoRunWritesMakeItDamagedOrTornAndNothingOutsideChanges) {
    // Each case changes the run's journal and seals it again; torn ones are
    // undone (the journal goes, nothing else changes), damaged ones write nothing.
    using Outcome = RecoveryResult::Outcome;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* what;
        std::function<void(Journal&)> edit;                // before it is encoded
        std::function<void(std::vector<uint8_t>&)> patch;  // then on the body, before the seal
        Outcome expected;
    };
    // The offset of entry 0's flags byte: magic, kind, count, name length, name.
    constexpr size_t kFlags = 8 + 1 + 4 + 4 + 8;
    const Case cases[] = {
        {"a range at an offset near the largest", [](Journal& j) { j.files[0].ranges[0].offset = kMax - 2; },
         nullptr, Outcome::Damaged},
        {"that offset in a file claiming the largest length",
         [](Journal& j) {
             j.files[0].afterLength = kMax;
             j.files[0].ranges[0].offset = kMax - 2;
         },
         nullptr, Outcome::Damaged},
        {"a range past the new length", [](Journal& j) { j.files[0].afterLength = 100; }, nullptr,
         Outcome::Damaged},
        {"ranges out of order",
         [](Journal& j) {
             j.files[0].ranges.push_back({0, {1}, {2}});
         },
         nullptr, Outcome::Damaged},
        {"an empty range",
         [](Journal& j) {
             j.files[0].ranges.push_back({j.files[0].afterLength, {}, {}});
         },
         nullptr, Outcome::Damaged},
        {"before bytes past the old length", [](Journal& j) { j.files[1].ranges.back().before.push_back(6); },
         nullptr, Outcome::Damaged},
        {"a negative length", [](Journal& j) { j.files[0].beforeLength = -1; }, nullptr, Outcome::Damaged},
        {"created and removed",
         [](Journal& j) {
             j.files[2].removed = true;
             j.files[2].ranges.clear();
             j.files[2].afterLength = 0;
         },
         nullptr, Outcome::Damaged},
        {"created with old bytes", [](Journal& j) { j.files[2].beforeLength = 5; }, nullptr,
         Outcome::Damaged},
        {"removed with ranges", [](Journal& j) { j.files[0].removed = true; }, nullptr, Outcome::Damaged},
        {"an unknown flag", nullptr, [](std::vector<uint8_t>& b) { b[kFlags] |= 4; }, Outcome::Damaged},
        {"an unknown kind", nullptr, [](std::vector<uint8_t>& b) { b[8] = 9; }, Outcome::Damaged},
        {"more files than any run", nullptr, [](std::vector<uint8_t>& b) { b[12] = 0x7f; }, Outcome::Damaged},
        {"a name longer than the journal", nullptr,
         [](std::vector<uint8_t>& b) { std::fill(b.begin() + 13, b.begin() + 17, uint8_t{0xff}); },
         Outcome::Undone},
        {"a range longer than the journal", nullptr,
         [](std::vector<uint8_t>& b) {
             // Entry 0's first range: its after length.
             const size_t at = kFlags + 1 + 32 + 4 + 8;
             std::fill(b.begin() + static_cast<int64_t>(at), b.begin() + static_cast<int64_t>(at) + 4,
                       uint8_t{0xf0});
         },
         Outcome::Undone},
        {"four billion ranges", nullptr,
         [](std::vector<uint8_t>& b) {
             const size_t at = kFlags + 1 + 32;
             std::fill(b.begin() + static_cast<int64_t>(at), b.begin() + static_cast<int64_t>(at) + 4,
                       uint8_t{0xff});
         },
         Outcome::Undone},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        Journal journal = RunJournal(fs);
        if (c.edit) c.edit(journal);
        std::vector<uint8_t> body = Body(journal);
        if (c.patch) c.patch(body);
        fs.AddFile(kJournal, Committed(Seal(body)));
        MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, c.expected) << c.what;
        if (c.expected == Outcome::Undone) before.erase(kJournal);
        EXPECT_EQ(fs.Snapshot(), before) << c.what;
    }
}

TEST(Journal, TheOlderJournalRecoversWhenEveryPathLiesInItsOwnDirectoryHoweverItIsSpelled) {
    // The run that wrote an older journal may have spelled the game directory
    // otherwise than this start does: a path whose words lead into the
    // journal's own directory counts, one that leads anywhere else is damage.
    // Nothing outside the game directory is looked at to decide it, so a
    // link's name for the directory is another directory.
    using Outcome = RecoveryResult::Outcome;
    struct Case {
        const char* what;
        const char* ships;  // the path of SHIP.HST's entry
        Outcome expected;
    };
    const Case cases[] = {
        {"every path in the game directory", "/game/SHIP.HST", Outcome::Completed},
        {"one path in another directory", "/other/SHIP.HST", Outcome::Damaged},
        {"one path through .. back into the game directory", "/game/sub/../SHIP.HST", Outcome::Completed},
        {"one path through .", "/game/./SHIP.HST", Outcome::Completed},
        {"one path with doubled separators", "//game//SHIP.HST", Outcome::Completed},
        {"one path through a link to the game directory", "/alias/SHIP.HST", Outcome::Damaged},
        {"one path through a link to another directory", "/elsewhere/SHIP.HST", Outcome::Damaged},
        {"one path through .. above the root", "/../game/SHIP.HST", Outcome::Completed},
        {"one relative path", "game/SHIP.HST", Outcome::Damaged},
        {"one path through .. out of the game directory", "/game/../other/SHIP.HST", Outcome::Damaged},
        {"one path below the game directory", "/game/sub/VICTIM", Outcome::Damaged},
        {"one path without a directory", "SHIP.HST", Outcome::Damaged},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        fs.AddSymbolicLink("/alias", "/game");
        fs.AddSymbolicLink("/elsewhere", "/other");
        Journal journal = RunJournal(fs, 1);
        for (JournalFile& file : journal.files) file.name = "/game/" + file.name;
        journal.files[0].name = c.ships;
        MemoryFileSystem reference;
        SetUpWithVictims(reference);
        reference.AddSymbolicLink("/alias", "/game");
        reference.AddSymbolicLink("/elsewhere", "/other");
        Write(reference, "/game/SHIP.HST", 0, ShipsAfter(fs));
        Write(reference, "/game/UFO.HST", 0, UfosAfter(fs));
        Write(reference, "/game/MESS.TMP", 0, Bytes(25, 0xA3), OpenFor::Create);
        fs.AddFile(kJournal, Committed(OldList(journal)));
        const MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, c.expected) << c.what;
        EXPECT_EQ(fs.Snapshot(), c.expected == Outcome::Completed ? reference.Snapshot() : before) << c.what;
    }
}

TEST(Journal, AListWhoseCommitRecordIsCutIsDecidedByTheFiles) {
    // The commit record cut to nothing, one byte, half and one byte short,
    // over the files untouched, half applied, applied, and changed otherwise.
    using Outcome = RecoveryResult::Outcome;
    struct State {
        const char* what;
        std::function<void(MemoryFileSystem&)> make;
        Outcome expected;  // with the commit record cut
    };
    const State states[] = {
        {"untouched, the message file created empty",
         [](MemoryFileSystem& f) { f.AddFile("/game/MESS.TMP", {}); }, Outcome::Undone},
        {"untouched, the message file not created yet", [](MemoryFileSystem&) {}, Outcome::Undone},
        {"half applied",
         [](MemoryFileSystem& f) {
             f.AddFile("/game/MESS.TMP", {});
             Write(f, "/game/SHIP.HST", 0, ShipsAfter(f));
         },
         Outcome::Completed},
        {"applied",
         [](MemoryFileSystem& f) {
             const std::vector<uint8_t> ufos = UfosAfter(f);
             Write(f, "/game/SHIP.HST", 0, ShipsAfter(f));
             Write(f, "/game/UFO.HST", 0, ufos);
             f.AddFile("/game/MESS.TMP", Bytes(25, 0xA3));
         },
         Outcome::Completed},
        {"a ship the run never wrote changed",
         [](MemoryFileSystem& f) { Write(f, "/game/SHIP.HST", 2 + 107 * 9, Bytes(1, 0x5A)); },
         Outcome::Damaged},
    };
    MemoryFileSystem game;
    SetUpGame(game);
    const std::vector<uint8_t> list = EncodeJournalList(RunJournal(game));
    const std::vector<uint8_t> whole = Committed(list);
    MemoryFileSystem reference;
    SetUpGame(reference);
    Write(reference, "/game/SHIP.HST", 0, ShipsAfter(game));
    Write(reference, "/game/UFO.HST", 0, UfosAfter(game));
    reference.AddFile("/game/MESS.TMP", Bytes(25, 0xA3));
    for (const State& s : states) {
        for (size_t keep : {size_t{0}, size_t{1}, size_t{12}, kCommitRecordSize - 1, kCommitRecordSize}) {
            MemoryFileSystem fs;
            SetUpGame(fs);
            MemorySnapshot untouched = fs.Snapshot();
            s.make(fs);
            fs.AddFile(kJournal,
                       std::vector<uint8_t>(whole.begin(),
                                            whole.begin() + static_cast<int64_t>(list.size() + keep)));
            const MemorySnapshot found = fs.Snapshot();
            const std::string what = std::string(s.what) + ", commit record of " + std::to_string(keep);
            const bool committed = keep == kCommitRecordSize;
            const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
            // Committed, the files as before are on the way too.
            Outcome expected = s.expected;
            if (committed)
                expected = s.expected == Outcome::Damaged ? Outcome::FilesChanged : Outcome::Completed;
            EXPECT_EQ(r.outcome, expected) << what;
            if (expected == Outcome::Undone) {
                EXPECT_EQ(fs.Snapshot(), untouched) << what;
            }
            if (expected == Outcome::Completed) {
                EXPECT_EQ(fs.Snapshot(), reference.Snapshot()) << what;
            }
            if (r.Stops()) {
                EXPECT_EQ(fs.Snapshot(), found) << what;
            }
        }
    }
}

TEST(Journal, AnAppliedJournalIsRemovedWithoutLookingAtTheFiles) {
    // The host has changed the files since; the applied record says they were complete.
    MemoryFileSystem game;
    SetUpGame(game);
    const std::vector<uint8_t> list = EncodeJournalList(RunJournal(game));
    std::vector<uint8_t> applied = Committed(list);
    const std::vector<uint8_t> record = EncodeAppliedRecord(list);
    applied.insert(applied.end(), record.begin(), record.end());
    using Outcome = RecoveryResult::Outcome;
    struct Case {
        const char* what;
        size_t cut;  // bytes cut off the end
        Outcome expected;
    };
    const Case cases[] = {
        {"applied", 0, Outcome::Nothing},
        {"the applied record cut", 5, Outcome::FilesChanged},
        {"a byte more than a run writes", 0, Outcome::Damaged},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        Write(fs, "/game/SHIP.HST", 2 + 107 * 9, Bytes(1, 0x5A));
        std::vector<uint8_t> bytes(applied.begin(), applied.end() - static_cast<int64_t>(c.cut));
        if (c.expected == Outcome::Damaged) bytes.push_back(0);
        fs.AddFile(kJournal, bytes);
        EXPECT_TRUE(Awaits(fs, kJournal) == (c.expected != Outcome::Nothing)) << c.what;
        MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, c.expected) << c.what;
        if (c.expected == Outcome::Nothing) {
            EXPECT_EQ(r.Line(), nullptr) << c.what;
        }
        if (c.expected == Outcome::Nothing) before.erase(kJournal);
        EXPECT_EQ(fs.Snapshot(), before) << c.what;
    }
}

TEST(Journal, ACompletedRecoveryWhoseJournalCannotBeRemovedMarksItApplied) {
    // The removal fails (an append-only directory); then the marking too.
    MemoryFileSystem game;
    SetUpGame(game);
    const std::vector<uint8_t> journal = Committed(EncodeJournalList(RunJournal(game)));
    const FsError denied{DosError::PermissionDenied, "Permission denied"};
    // The marking's write: the last write but its resize.
    MemoryFileSystem probe;
    SetUpGame(probe);
    probe.AddFile(kJournal, journal);
    probe.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
    RecoverInterruptedRun(probe, kJournal);
    const int64_t markingWrite = probe.Count(MemoryFileSystem::Operation::Write) - 1;
    for (bool markingFails : {false, true}) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.AddFile(kJournal, journal);
        fs.FailAt(MemoryFileSystem::Operation::Unlink, 1, denied);
        if (markingFails)
            fs.FailAt(MemoryFileSystem::Operation::Write, markingWrite, {DosError::DeviceIo, "I/O"});
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        fs.ClearFaults();
        ASSERT_TRUE(fs.Exists(kJournal));
        EXPECT_EQ(fs.Contents("/game/SHIP.HST"), ShipsAfter(game)) << markingFails;
        if (markingFails) {
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::NotRemoved);
            EXPECT_STREQ(r.Line(),
                         "The turn is complete, but FARSPAN.JNL could not be removed: remove it "
                         "before the next host run.");
            EXPECT_EQ(r.failure.error.dos, DosError::PermissionDenied);
            EXPECT_EQ(r.failure.fileName, "FARSPAN.JNL");
            EXPECT_EQ(JournalStateOf(fs.Contents(kJournal)), JournalState::Committed);
        } else {
            EXPECT_EQ(r.outcome, RecoveryResult::Outcome::Completed);
            EXPECT_EQ(JournalStateOf(fs.Contents(kJournal)), JournalState::Applied);
            EXPECT_FALSE(Awaits(fs, kJournal));
            // The host runs; the next start removes the journal and says nothing.
            Write(fs, "/game/SHIP.HST", 2 + 107 * 9, Bytes(1, 0x5A));
            const MemorySnapshot hosted = fs.Snapshot();
            EXPECT_EQ(RecoverInterruptedRun(fs, kJournal).outcome, RecoveryResult::Outcome::Nothing);
            MemorySnapshot expected = hosted;
            expected.erase(kJournal);
            EXPECT_EQ(fs.Snapshot(), expected);
        }
    }
}

}  // namespace

namespace {

TEST(Journal, AnUndosJournalSaysSoInItsLinesInEitherFormat) {
    // An undo's journal, of today's kind and of the older one, completed; and damaged.
    struct Case {
        const char* what;
        bool older;
        bool hostile;
        const char* line;
    };
    const Case cases[] = {
        {"today's, whole", false, false,
         "Recovered an interrupted undo: it had completed; the last run is taken back."},
        {"the older, whole", true, false,
         "Recovered an interrupted undo: it had completed; the last run is taken back."},
        {"today's, a name above the game", false, true,
         "An interrupted undo could not be recovered: its journal is damaged."},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        Journal journal = RunJournal(fs, c.older ? 1 : kJournalFormat);
        journal.kind = JournalKind::Undo;
        if (c.hostile) journal.files[0].name = "../VICTIM";
        std::vector<uint8_t> list = EncodeJournalList(journal);
        if (c.older) {
            for (JournalFile& file : journal.files) file.name = "/game/" + file.name;
            std::vector<uint8_t> body = Body(journal);
            const char magic[8] = {'F', 'S', 'J', 'R', 'N', 'U', '0', '1'};
            std::memcpy(body.data(), magic, 8);
            body.erase(body.begin() + 8);
            list = Seal(body);
        }
        fs.AddFile(kJournal, Committed(list));
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.kind, JournalKind::Undo) << c.what;
        EXPECT_STREQ(r.Line(), c.line) << c.what;
    }
}

}  // namespace

namespace {

TEST(Journal, AJournalThatCreatesAFileAnotherSpellingNamesIsDamaged) {
    // The run's journal creates MESS.TMP; the game holds a file of another
    // spelling of it (another add-on's mess.tmp): no run creates a second
    // spelling, so the journal is not a run's and nothing is written. The same
    // journal completes where no spelling of MESS.TMP is there.
    using Outcome = RecoveryResult::Outcome;
    struct Case {
        const char* there;  // the file of the game directory before recovery, or none
        Outcome expected;
    };
    const Case cases[] = {
        {nullptr, Outcome::Completed},
        {"/game/mess.tmp", Outcome::Damaged},
        {"/game/Mess.Tmp", Outcome::Damaged},
        {"/game/MESS.TMP.OLD", Outcome::Completed},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        const Journal journal = RunJournal(fs);
        ASSERT_TRUE(journal.files[2].created);
        if (c.there != nullptr) fs.AddFile(c.there, Bytes(7, 0x55));
        fs.AddFile(kJournal, Committed(EncodeJournalList(journal)));
        const MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        const std::string what = c.there != nullptr ? c.there : "no other spelling";
        EXPECT_EQ(r.outcome, c.expected) << what;
        if (c.expected == Outcome::Damaged) {
            EXPECT_EQ(fs.Snapshot(), before) << what;
        } else {
            EXPECT_EQ(fs.Contents("/game/MESS.TMP"), Bytes(25, 0xA3)) << what;
            EXPECT_FALSE(fs.Exists(kJournal)) << what;
        }
    }
}

TEST(Journal, AJournalThatIsALinkOrNoRegularFileIsNeitherReadNorWrittenThrough) {
    // A journal in the place of FARSPAN.JNL as a link (to a committed
    // journal elsewhere, or to nothing), a directory or a FIFO: recovery
    // stops with the remedy, the link and its target stay as they are, and no
    // game file changes.
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&)> put;
    };
    const Case cases[] = {
        {"a link to a committed journal",
         [](MemoryFileSystem& fs) {
             fs.AddFile("/other/FARSPAN.JNL", Committed(EncodeJournalList(RunJournal(fs))));
             fs.AddSymbolicLink(kJournal, "/other/FARSPAN.JNL");
         }},
        {"a link to nothing",
         [](MemoryFileSystem& fs) { fs.AddSymbolicLink(kJournal, "/nowhere/FARSPAN.JNL"); }},
        {"a directory", [](MemoryFileSystem& fs) { fs.AddDirectory(kJournal); }},
        {"a FIFO", [](MemoryFileSystem& fs) { fs.AddFifo(kJournal); }},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        c.put(fs);
        const MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, RecoveryResult::Outcome::NotAFile) << c.what;
        EXPECT_TRUE(r.Stops()) << c.what;
        EXPECT_EQ(r.failure.fileName, "FARSPAN.JNL") << c.what;
        EXPECT_EQ(r.failure.error.dos, DosError::PathFileAccess) << c.what;
        EXPECT_STREQ(r.Line(),
                     "FARSPAN.JNL is a symbolic link or not a regular file, no journal farspan or fsconfig "
                     "writes: nothing was written. Move it away, then run farspan again.")
            << c.what;
        EXPECT_EQ(fs.Snapshot(), before) << c.what;
    }
}

TEST(Journal, AJournalOfEachFormatARunWroteIsRecoveredByItsOwnDigests) {
    // The run's journal in each format (1: native paths; 2: plain names, byte
    // digests; 3: word digests), committed, over the files as before and over
    // a ship the run never wrote changed since; and journals whose digests are
    // another format's than their magic says. Expected: completed to the run's
    // files, or nothing written.
    using Outcome = RecoveryResult::Outcome;
    struct Case {
        int format;         // the list's
        int digests;        // the format its digests are taken in
        bool changedSince;  // a ship the run never wrote changed
        Outcome expected;
    };
    const Case cases[] = {
        {1, 1, false, Outcome::Completed},    {2, 2, false, Outcome::Completed},
        {3, 3, false, Outcome::Completed},    {1, 1, true, Outcome::FilesChanged},
        {2, 2, true, Outcome::FilesChanged},  {3, 3, true, Outcome::FilesChanged},
        {2, 3, false, Outcome::FilesChanged}, {3, 2, false, Outcome::FilesChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.digests) + " " +
                     std::to_string(c.changedSince));
        MemoryFileSystem fs;
        SetUpWithVictims(fs);
        Journal journal = RunJournal(fs, c.digests);
        journal.format = std::max(c.format, 2);
        std::vector<uint8_t> list = EncodeJournalList(journal);
        if (c.format == 1) {
            for (JournalFile& file : journal.files) file.name = "/game/" + file.name;
            list = OldList(journal);
        }
        const std::vector<uint8_t> committed = Committed(list);
        ASSERT_EQ(JournalStateOf(committed), JournalState::Committed);
        fs.AddFile(kJournal, committed);
        if (c.changedSince) Write(fs, "/game/SHIP.HST", 2 + 107 * 9, Bytes(1, 0x5A));
        MemoryFileSystem reference;
        SetUpWithVictims(reference);
        Write(reference, "/game/SHIP.HST", 0, ShipsAfter(fs));
        Write(reference, "/game/UFO.HST", 0, UfosAfter(fs));
        Write(reference, "/game/MESS.TMP", 0, Bytes(25, 0xA3), OpenFor::Create);
        const MemorySnapshot before = fs.Snapshot();
        const RecoveryResult r = RecoverInterruptedRun(fs, kJournal);
        EXPECT_EQ(r.outcome, c.expected);
        EXPECT_EQ(fs.Snapshot(), c.expected == Outcome::Completed ? reference.Snapshot() : before);
    }
}

}  // namespace
