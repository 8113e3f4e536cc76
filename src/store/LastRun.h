// FARSPAN.LST: what the last completed run of a game left, written within the
// run's own transaction: when it ran, the host's NEXTTURN.HST as it saw it, the
// length and digest of each file the host changes between turns as the run
// left it (so that the next start can tell the host has not run since), and,
// for the undo, the bytes the run replaced with the bytes it wrote there and
// the files it created. Only changed bytes are kept.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "store/LastRunFile.h"
#include "store/Session.h"
#include "store/StoreFailure.h"

constexpr const char* kNextTurnFileName = "NEXTTURN.HST";

// NEXTTURN.HST, as the host writes it before each turn:
// | offset | size | field                                          |
// | 0      | 18   | host time, "01-03-202712:00:00" (MM-DD-YYYYHH:MM:SS) |
// | 18     | 2    | turn number, int16 little-endian              |
struct HostStamp {
    static constexpr size_t kSize = 20;
    std::array<uint8_t, kSize> bytes{};

    std::string HostTime() const;  // the 18 characters as written
    int Turn() const;
    bool operator==(const HostStamp& other) const { return bytes == other.bytes; }
    bool operator!=(const HostStamp& other) const { return !(*this == other); }
};

// NEXTTURN.HST of the game as it stands.
struct HostStampRead {
    enum class Status {
        Missing,    // no NEXTTURN.HST
        Read,       // stamp holds it
        NotAStamp,  // there, but not 20 bytes long: length says how long
        Failed,     // a file error: failure says which
    };
    Status status = Status::Missing;
    std::optional<HostStamp> stamp;
    int64_t length = 0;
    StoreFailure failure;
};
HostStampRead ReadHostStamp(const GameFiles& files);

// The files the host rewrites when it runs: while all of them are as the last
// run left them, the host has not run since and the turn is processed.
const std::vector<std::string>& FilesTheHostRewrites();

// A file a run may change, as the record knows it: the files of the run's
// table that it writes besides its log and this record, each with the layout
// an undo's refusal names the place by: a header of so many bytes, then
// records of a size, each called by its word and number ("ship 7"); a file
// without records is named by the byte ("byte 1234", counted from 1).
struct RecordedFile {
    const char* name;
    Where where;
    int64_t header;      // bytes before the first record
    int64_t recordSize;  // 0: no records
    const char* record;  // "ship"
    bool messages;       // MESSPNT.TMP or MESS.TMP
};
const std::vector<RecordedFile>& FilesARunMayChange();
// The one of them named so, or null.
const RecordedFile* RecordedFileNamed(const std::string& name, Where where = Where::GameDirectory);
// Where offset lies in the file, as a refusal names it: "ship 7", "the header", "byte 1235".
std::string PlaceInFile(const std::string& name, int64_t offset);

// A file as a run left it.
struct FileMark {
    std::string name;  // DOS name in the game directory: "SHIP.HST"
    bool exists = false;
    int64_t length = 0;
    uint64_t digest = 0;  // of the whole file

    bool operator==(const FileMark& other) const {
        return name == other.name && exists == other.exists && length == other.length &&
               digest == other.digest;
    }
};

// What the next start compares: the run's time and the host's files.
struct RunMark {
    // The digest of the marks: 1 the first format's, 2 today's.
    int format = 2;
    std::string time;                // "2026-12-21 12:34:56", from the run's clock
    std::optional<HostStamp> stamp;  // NEXTTURN.HST as the run saw it, when it was one
    std::vector<FileMark> files;
};

struct ReplacedBytes {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;  // the bytes there before the run
    // The bytes the run wrote there, as many; empty in a record of the first
    // format, which is taken back whole.
    std::vector<uint8_t> after;
};

// One file a run changed, created or removed.
struct WrittenFile {
    std::string name;  // DOS name
    Where where = Where::GameDirectory;
    bool created = false;
    bool removed = false;
    int64_t beforeLength = 0;
    int64_t afterLength = 0;
    uint64_t afterDigest = 0;  // of the whole file as the run left it
    // The stretch the run appended, [appendedFrom, appendedTo): for
    // MESSPNT.TMP its pointers, from the count before the run to the count
    // after it; for any other file [beforeLength, afterLength).
    int64_t appendedFrom = 0;
    int64_t appendedTo = 0;
    uint64_t grownDigest = 0;             // of the appended stretch as the run left it
    std::vector<ReplacedBytes> replaced;  // ascending, not overlapping
};

struct LastRun {
    // 1: the first format, taken back whole; 2: the one written now, whose
    // undo keeps the host's later edits.
    int format = 2;
    RunMark run;
    // False after an undo: the record only recognises the run before it.
    bool canBeTakenBack = false;
    std::vector<WrittenFile> written;
    // The record the run replaced, for the undo to put back (never undoable
    // itself: one level).
    std::optional<RunMark> previous;
};

// In the format record.format names (a first-format record for the tests
// that undo one).
std::vector<uint8_t> EncodeLastRun(const LastRun& record);
// False for anything but a whole, undamaged record.
bool DecodeLastRun(const std::vector<uint8_t>& bytes, LastRun& record);

// FARSPAN.LST of the game as it was read.
struct LastRunRead {
    enum class Status {
        Missing,  // no FARSPAN.LST
        Damaged,  // there, but not a whole record: it recognises nothing
        Read,     // record holds it
        Failed,   // a file error: failure says which
    };
    Status status = Status::Missing;
    std::optional<LastRun> record;
    StoreFailure failure;
};
LastRunRead ReadLastRun(const GameFiles& files);

// The file's mark as it stands (a missing file is marked as missing), its
// digest that of the format given; the file is asked to be read whole. Or
// the file error that kept it from being marked.
StoreResult<FileMark> MarkFile(const GameFiles& files, const std::string& name, Where where, int format = 2);

// The record of a run about to commit: files sees the game through the run's
// transaction, before the game as it stands; the files the run wrote come
// from the session's one description of its changes, which its journal is
// written from too. False after a file error.
bool DescribeRun(const GameFiles& files, const GameFiles& before, Session& session, const std::string& time,
                 LastRun& record, StoreFailure& failure);

// The first file the run wrote that is no longer as it left it (or that
// could not be read); empty when every one is.
std::string FirstChangedSince(const GameFiles& files, const LastRun& record, StoreFailure& failure);

// What the start makes of the turn: whether the last run processed it already.
struct TurnJudgement {
    enum class Verdict {
        NoRecord,       // no FARSPAN.LST: processed
        DamagedRecord,  // FARSPAN.LST damaged: processed as a new turn
        AsLeft,         // the host's files as the run left them: refused
        TakenBack,      // every byte the run changed is as before it: processed
        SameStamp,      // files changed, NEXTTURN.HST as the run saw it: refused
        HostHasRun,     // another NEXTTURN.HST: processed
        FilesChanged,   // files changed, no stamp to tell: processed
        Failed,         // a file error: failure says which
    };
    Verdict verdict = Verdict::NoRecord;
    StoreFailure failure;
    // When refused: the run's time, its stamp when it had one, the first
    // host file that changed since (SameStamp), and whether --undo would
    // take the run back now.
    std::string runTime;
    std::optional<HostStamp> stamp;
    std::string changedFile;
    bool undoWouldSucceed = false;

    bool Refused() const { return verdict == Verdict::AsLeft || verdict == Verdict::SameStamp; }
    // The console's lines of a refused turn: the first, then the second when
    // a watched file changed (else empty).
    std::string ProcessedAlreadyLine() const;
    std::string ChangedSinceLine() const;
};
TurnJudgement JudgeTurn(const GameFiles& files, const LastRunRead& record,
                        const std::optional<HostStamp>& now);

// Whether --undo can take the run back now, and the line that says why not.
struct UndoCheck {
    enum class Verdict {
        CanTakeBack,
        NoRun,        // no record, or one that cannot be taken back
        Damaged,      // a damaged record
        HostHasRun,   // another stamp, or the host's files changed otherwise
        Overwritten,  // a later change where the run wrote (or a created file changed)
        Failed,       // a file error: failure says which
    };
    Verdict verdict = Verdict::NoRun;
    std::string line;  // the refusal's console line
    StoreFailure failure;
    bool CanTakeBack() const { return verdict == Verdict::CanTakeBack; }
};
UndoCheck CheckUndo(const GameFiles& files, const LastRunRead& record, const std::optional<HostStamp>& now);

// Puts back, through files (a transaction), the game as before the run: in
// a record of the first format the bytes, lengths and files whole; in one of
// today's, every byte the run changed where the file still holds what the
// run wrote, keeping every other byte as it is now (the run's message
// pointers taken out of MESSPNT.TMP, MESS.TMP as it is); then the record the
// run replaced (or none). CheckUndo must have found it can. A file error is
// returned as writing the file.
StoreFailure TakeBack(const GameFiles& files, const LastRun& record);

// The texts of the record, the judgement and the undo; the date and time of
// the run, the file and the place go between the parts.
namespace RecordText {
constexpr const char* kDamagedUndo =
    "The record of the last run (FARSPAN.LST) is damaged: nothing can be taken back. Nothing was changed.";
constexpr const char* kDamagedRun = "    ==> FARSPAN.LST is damaged: this turn is processed as a new one";
constexpr const char* kHostHasRun =
    "The host has run since the last farspan run: it cannot be taken back. Nothing was changed.";
constexpr const char* kNoRun = "There is no run to take back.";
// "Turn 23 was processed already (2027-01-03 12:01:10): nothing was changed. farspan --again ..."
std::string TurnProcessedAlready(int turn, const std::string& time);
// "This turn was processed already (2027-01-03 12:01:10): nothing was changed. farspan --again ..."
std::string ProcessedAlready(const std::string& time);
// "SHIP.HST has changed since the run: farspan --undo takes the run back and keeps that change; ..."
std::string ChangedSinceUndo(const std::string& file);
// "SHIP.HST has changed since the run: farspan --again processes the turn once more with it."
std::string ChangedSinceAgain(const std::string& file);
// "The last run cannot be taken back: ship 7 in SHIP.HST has changed where the run wrote it. ..."
std::string OverwrittenWhereWritten(const std::string& place, const std::string& file);
// "The last run cannot be taken back: FARSPAN.HST has changed since it. Nothing was changed."
std::string ChangedSinceIt(const std::string& file);
}  // namespace RecordText
