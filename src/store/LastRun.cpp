// The record's byte layout (little-endian), and the passes over the files
// that fill and use it. The passes read the files in blocks; MarkFile, which
// takes a file's length and digest, first asks for the file whole, so that
// through a run's read cache it is read once for the mark and every later
// read alike (a handle that keeps no copy is read block by block).
// Every length, count and offset read from the record is checked against
// what is left of it and against the files it describes.
//
// Today's record (FSLAST02):
// | field            | size | meaning                                             |
// | magic            | 8    | "FSLAST02"                                          |
// | flags            | 1    | 1: the run can be taken back                        |
// | run mark         |      | see below                                           |
// | written files    | 4    | count, then per file:                               |
// |   name           | 1+n  | DOS name, one of the files a run may change         |
// |   kind           | 1    | 1: in the current directory, 2: created by the run  |
// |   length before  | 8    | never above the length after                        |
// |   length after   | 8    |                                                     |
// |   digest after   | 8    | of the whole file as the run left it                |
// |   appended from  | 8    | where the run's appended stretch begins (MESSPNT.TMP: |
// |   appended to    | 8    |   its pointers; else the lengths before and after) |
// |   digest grown   | 8    | of the appended stretch as the run left it          |
// |   ranges         | 4    | count, then per range, ascending, inside the length before: |
// |     offset       | 8    |                                                     |
// |     length       | 4    | not 0                                               |
// |     before       | n    | the bytes there before the run                      |
// |     after        | n    | the bytes the run wrote there                       |
// | previous         | 1    | 1: the mark of the run before follows               |
// | checksum         | 8    | digest of everything before it                      |
// A run mark: its digest format (1 byte: 1 or 2), the run's time (1+n), the
// stamp (1 byte: 1 when the 20 bytes of NEXTTURN.HST follow), then the count
// of marks (1 byte) and per mark the name (1+n, a file the host rewrites, each
// once), whether it exists (1), its length (8) and digest (8).
//
// The first format (FSLAST01) has no stamp, no digest format, no bytes after
// and no grown digest; its ranges may reach past the length after, and its
// digests and checksum are byte-by-byte ones. It is still read, and undone
// whole.
#include "store/LastRun.h"

#include <algorithm>
#include <cstring>

#include "platform/Path.h"
#include "store/ByteReader.h"
#include "store/ByteWriter.h"
#include "store/Digest.h"
#include "store/Journal.h"
#include "store/Session.h"
#include "store/Transaction.h"

namespace {

constexpr char kMagicFirst[8] = {'F', 'S', 'L', 'A', 'S', 'T', '0', '1'};
constexpr char kMagic[8] = {'F', 'S', 'L', 'A', 'S', 'T', '0', '2'};
constexpr int64_t kBlock = 64 * 1024;
// A record longer than this is no record of ours.
constexpr int64_t kLongestRecord = 64 * 1024 * 1024;
// A message pointer file: its count of messages, then a pointer per message.
constexpr int64_t kPointerCount = 2;
constexpr int64_t kPointerSize = 8;
constexpr const char* kPointerFile = "MESSPNT.TMP";

// The digest of a file's mark in either format.
class MarkDigest {
  public:
    explicit MarkDigest(int format) : format_(format) {}
    void Add(const uint8_t* bytes, size_t n) {
        if (format_ == 1) {
            fnv_.Add(bytes, n);
        } else {
            word_.Add(bytes, n);
        }
    }
    uint64_t Value() const { return format_ == 1 ? fnv_.Value() : word_.Value(); }

  private:
    int format_;
    StreamDigest fnv_;
    WordDigest word_;
};

bool IsHostFile(const std::string& name) {
    const std::vector<std::string>& names = FilesTheHostRewrites();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept. The names are matched exactly against those in a record, so altering one makes
// HostFilesAsMarked return false for records written earlier.
const std::vector<std::string>& FilesTheHostRewrites() {
    static const std::vector<std::string> names = {"SHIP.HST", "SHIPXY.HST",  "PDATA.HST",
                                                   "UFO.HST",  "FARSPAN.HST", "ALIENSHP.HST"};
    return names;
}

const std::vector<RecordedFile>& FilesARunMayChange() {
    // name, where, header, record size, record, messages
    static const std::vector<RecordedFile> files = {
        {"SHIP.HST", Where::GameDirectory, 2, 107, "ship", false},
        {"UFO.HST", Where::GameDirectory, 0, 78, "UFO record", false},
        {"SHIPXY.HST", Where::GameDirectory, 0, 8, "ship", false},
        {"ALIENSHP.HST", Where::GameDirectory, 0, 6, "alien entry", false},
        {"FARSPAN.HST", Where::GameDirectory, 0, 14, "farspan slot", false},
        {"MESSPNT.TMP", Where::GameDirectory, kPointerCount, kPointerSize, "message pointer", true},
        {"MESS.TMP", Where::GameDirectory, 0, 0, "byte", true},
    };
    return files;
}

const RecordedFile* RecordedFileNamed(const std::string& name, Where where) {
    for (const RecordedFile& f : FilesARunMayChange()) {
        if (name == f.name && where == f.where) return &f;
    }
    return nullptr;
}

std::string PlaceInFile(const std::string& name, int64_t offset) {
    // PDATA.HST: the host's planets, after a 2-byte header.
    static const RecordedFile planets = {"PDATA.HST", Where::GameDirectory, 2, 85, "planet", false};
    const RecordedFile* file = name == planets.name ? &planets : RecordedFileNamed(name);
    if (file == nullptr || file->recordSize == 0) return "byte " + std::to_string(offset + 1);
    if (offset < file->header) return "the header";
    return std::string(file->record) + " " + std::to_string((offset - file->header) / file->recordSize + 1);
}

std::string HostStamp::HostTime() const {
    return std::string(bytes.begin(), bytes.begin() + 18);
}

int HostStamp::Turn() const {
    return static_cast<int16_t>(bytes[18] | (bytes[19] << 8));
}

namespace {

void PutMark(ByteWriter& w, const RunMark& mark, int format) {
    if (format != 1) w.U8(static_cast<uint8_t>(mark.format));
    w.Text(mark.time);
    if (format != 1) {
        w.U8(mark.stamp ? 1 : 0);
        if (mark.stamp) w.Bytes(mark.stamp->bytes.data(), mark.stamp->bytes.size());
    }
    w.U8(static_cast<uint8_t>(mark.files.size()));
    for (const FileMark& f : mark.files) {
        w.Text(f.name);
        w.U8(f.exists ? 1 : 0);
        w.I64(f.length);
        w.U64(f.digest);
    }
}

bool GetMark(ByteReader& r, RunMark& mark, int format) {
    mark = RunMark{};
    mark.format = 1;
    if (format != 1) {
        uint8_t digests = 0;
        if (!r.U8(digests) || (digests != 1 && digests != 2)) return false;
        mark.format = digests;
    }
    if (!r.Text(mark.time)) return false;
    if (format != 1) {
        uint8_t hasStamp = 0;
        if (!r.U8(hasStamp) || hasStamp > 1) return false;
        if (hasStamp == 1) {
            HostStamp stamp;
            if (!r.Bytes(stamp.bytes.data(), stamp.bytes.size())) return false;
            mark.stamp = stamp;
        }
    }
    uint8_t count = 0;
    if (!r.U8(count) || count > FilesTheHostRewrites().size()) return false;
    for (uint8_t i = 0; i < count; ++i) {
        FileMark f;
        uint8_t exists = 0;
        if (!r.Text(f.name) || !r.U8(exists) || exists > 1 || !r.I64(f.length) || !r.U64(f.digest))
            return false;
        f.exists = exists != 0;
        if (!IsHostFile(f.name) || (!f.exists && f.length != 0)) return false;
        for (const FileMark& other : mark.files) {
            if (other.name == f.name) return false;
        }
        mark.files.push_back(std::move(f));
    }
    return true;
}

// One file of a record, checked against the files a run may change and
// against its own lengths.
bool GetWrittenFile(ByteReader& r, WrittenFile& f, int format) {
    uint8_t kind = 0;
    uint32_t pieces = 0;
    if (!r.Text(f.name) || !r.U8(kind) || !r.I64(f.beforeLength) || !r.I64(f.afterLength) ||
        !r.U64(f.afterDigest))
        return false;
    if (format != 1 && (!r.I64(f.appendedFrom) || !r.I64(f.appendedTo) || !r.U64(f.grownDigest)))
        return false;
    if (!r.U32(pieces)) return false;
    if (kind > (format == 1 ? 7 : 3)) return false;
    f.where = (kind & 1) != 0 ? Where::CurrentDirectory : Where::GameDirectory;
    f.created = (kind & 2) != 0;
    f.removed = (kind & 4) != 0;
    if (RecordedFileNamed(f.name, f.where) == nullptr) return false;
    if (f.created && (f.removed || f.beforeLength != 0)) return false;
    if (f.removed && f.afterLength != 0) return false;
    // The run never shortens a file it keeps.
    if (!f.removed && f.beforeLength > f.afterLength) return false;
    if (format != 1) {
        if (f.name != kPointerFile) {
            if (f.appendedFrom != f.beforeLength || f.appendedTo != f.afterLength) return false;
        } else if (f.appendedFrom > f.appendedTo || f.appendedTo > f.afterLength ||
                   (f.appendedTo > f.appendedFrom &&
                    (f.appendedFrom < kPointerCount || (f.appendedFrom - kPointerCount) % kPointerSize != 0 ||
                     (f.appendedTo - f.appendedFrom) % kPointerSize != 0))) {
            return false;
        }
    }
    int64_t end = 0;
    for (uint32_t k = 0; k < pieces; ++k) {
        ReplacedBytes piece;
        uint32_t n = 0;
        if (!r.I64(piece.offset) || !r.U32(n) || n == 0) return false;
        // In order, not overlapping, within the file before the run.
        if (piece.offset < end || piece.offset > f.beforeLength || n > f.beforeLength - piece.offset)
            return false;
        if (!r.Vector(piece.bytes, n)) return false;
        if (format != 1 && !r.Vector(piece.after, n)) return false;
        end = piece.offset + static_cast<int64_t>(n);
        f.replaced.push_back(std::move(piece));
    }
    // A removed file comes back whole from the bytes kept, never longer.
    if (f.removed) {
        int64_t kept = 0;
        for (const ReplacedBytes& piece : f.replaced) kept += static_cast<int64_t>(piece.bytes.size());
        if (kept != f.beforeLength) return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeLastRun(const LastRun& record) {
    const int format = record.format == 1 ? 1 : 2;
    ByteWriter w;
    w.Bytes(format == 1 ? kMagicFirst : kMagic, 8);
    w.U8(record.canBeTakenBack ? 1 : 0);
    PutMark(w, record.run, format);
    w.U32(static_cast<uint32_t>(record.written.size()));
    for (const WrittenFile& f : record.written) {
        w.Text(f.name);
        w.U8(static_cast<uint8_t>((f.where == Where::CurrentDirectory ? 1 : 0) | (f.created ? 2 : 0) |
                                  (f.removed ? 4 : 0)));
        w.I64(f.beforeLength);
        w.I64(f.afterLength);
        w.U64(f.afterDigest);
        if (format != 1) {
            w.I64(f.appendedFrom);
            w.I64(f.appendedTo);
            w.U64(f.grownDigest);
        }
        w.U32(static_cast<uint32_t>(f.replaced.size()));
        for (const ReplacedBytes& r : f.replaced) {
            w.I64(r.offset);
            w.U32(static_cast<uint32_t>(r.bytes.size()));
            w.Bytes(r.bytes.data(), r.bytes.size());
            if (format != 1) w.Bytes(r.after.data(), r.after.size());
        }
    }
    w.U8(record.previous ? 1 : 0);
    if (record.previous) PutMark(w, *record.previous, format);
    const uint64_t checksum = format == 1 ? DigestBytes(w.out.data(), w.out.size(), kDigestSeed)
                                          : DigestWords(w.out.data(), w.out.size());
    w.U64(checksum);
    return w.out;
}

bool DecodeLastRun(const std::vector<uint8_t>& bytes, LastRun& record) {
    record = LastRun{};
    if (bytes.size() < 8 + 8 || bytes.size() > static_cast<size_t>(kLongestRecord)) return false;
    const size_t checked = bytes.size() - 8;
    int format = 0;
    if (std::memcmp(bytes.data(), kMagic, 8) == 0) {
        format = 2;
    } else if (std::memcmp(bytes.data(), kMagicFirst, 8) == 0) {
        format = 1;
    } else {
        return false;
    }
    // The checksum first: a record torn or changed anywhere is read no further.
    ByteReader sum(bytes.data() + checked, 8);
    uint64_t checksum = 0;
    sum.U64(checksum);
    if (checksum !=
        (format == 1 ? DigestBytes(bytes.data(), checked, kDigestSeed) : DigestWords(bytes.data(), checked)))
        return false;
    record.format = format;
    ByteReader r(bytes.data() + 8, checked - 8);
    uint8_t flags = 0;
    uint32_t count = 0;
    if (!r.U8(flags) || flags > 1 || !GetMark(r, record.run, format) || !r.U32(count)) return false;
    record.canBeTakenBack = flags == 1;
    for (uint32_t i = 0; i < count; ++i) {
        WrittenFile f;
        if (!GetWrittenFile(r, f, format)) return false;
        for (const WrittenFile& other : record.written) {
            if (other.name == f.name && other.where == f.where) return false;
        }
        record.written.push_back(std::move(f));
    }
    uint8_t hasPrevious = 0;
    if (!r.U8(hasPrevious) || hasPrevious > 1) return false;
    if (hasPrevious == 1) {
        RunMark previous;
        if (!GetMark(r, previous, format)) return false;
        record.previous = std::move(previous);
    }
    return r.Left() == 0;
}

namespace {

using File = std::unique_ptr<FileHandle>;

// Opens the file for reading when it is there; file stays null when it is not.
FsError OpenIfThere(const GameFiles& files, const std::string& name, Where where, File& file,
                    int64_t& length) {
    // Both results are cleared first, so a missing file comes back as success with a null handle
    // and length 0. Callers tell a missing file from a failed one by that.
    length = 0;
    file.reset();
    EntryInfo info;
    std::string path;
    if (FsError e = files.Find(name, path, where)) return e;
    if (FsError e = files.System().Inspect(path, info)) return e;
    // Asking for the kind before opening is what keeps an absent file from being reported as an
    // open error.
    if (info.kind == EntryKind::Missing) return FsOk();
    if (FsError e = files.System().Open(path, OpenFor::Read, file)) return e;
    return file->Size(length);
}

// Reads the part of [from, to) that lies inside the file. With length 70000, the range 65536 to
// 131072 gives 4464 bytes, and a range starting at 131072 gives an empty block without touching
// the file. DescribeRun relies on this to walk two files of different lengths in one loop.
FsError ReadBlock(FileHandle* file, int64_t length, int64_t from, int64_t to, std::vector<uint8_t>& block) {
    const int64_t stop = std::min(to, length);
    block.assign(static_cast<size_t>(std::max<int64_t>(0, stop - from)), 0);
    if (file == nullptr || block.empty()) return FsOk();
    return file->ReadAt(from, block.data(), block.size());
}

// A file error met while reading the game for the record: reading the file,
// or else looking it up or opening it.
bool Failed(StoreFailure* failure, const FsError& error, const std::string& name, bool reading) {
    // The result is false in either case, so that callers can report the error and leave in one
    // return statement. A null failure means the caller does not want the reason.
    if (failure != nullptr)
        *failure = reading ? StoreFailure::Reading(error, name) : StoreFailure::Opening(error, name);
    return false;
}

// Feeds digest the file's bytes [from, to), read in blocks.
FsError DigestStretch(FileHandle* file, int64_t length, int64_t from, int64_t to, WordDigest& digest) {
    std::vector<uint8_t> block;
    for (int64_t at = from; at < to; at += kBlock) {
        if (FsError e = ReadBlock(file, length, at, std::min(to, at + kBlock), block)) return e;
        digest.Add(block.data(), block.size());
    }
    return FsOk();
}

// The count of messages a pointer file holds by its first two bytes (none
// for one shorter, or for a count below zero, as the message writer counts).
FsError PointerCount(FileHandle* file, int64_t length, int64_t& count) {
    count = 0;
    if (file == nullptr || length < kPointerCount) return FsOk();
    uint8_t bytes[kPointerCount];
    if (FsError e = file->ReadAt(0, bytes, sizeof bytes)) return e;
    count = std::max(0, static_cast<int>(static_cast<int16_t>(bytes[0] | (bytes[1] << 8))));
    return FsOk();
}

}  // namespace

LastRunRead ReadLastRun(const GameFiles& files) {
    LastRunRead read;
    File file;
    int64_t length = 0;
    if (FsError e = OpenIfThere(files, kLastRunFileName, Where::GameDirectory, file, length)) {
        Failed(&read.failure, e, kLastRunFileName, false);
        read.status = LastRunRead::Status::Failed;
        return read;
    }
    if (file == nullptr) return read;
    read.status = LastRunRead::Status::Damaged;
    // Judged by its length alone: a longer (or sparse) one is never read.
    if (length > kLongestRecord || length < 16) return read;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> block;
    for (int64_t at = 0; at < length; at += kBlock) {
        if (FsError e = ReadBlock(file.get(), length, at, at + kBlock, block)) {
            Failed(&read.failure, e, kLastRunFileName, true);
            read.status = LastRunRead::Status::Failed;
            return read;
        }
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    LastRun record;
    if (!DecodeLastRun(bytes, record)) return read;
    read.status = LastRunRead::Status::Read;
    read.record = std::move(record);
    return read;
}

HostStampRead ReadHostStamp(const GameFiles& files) {
    HostStampRead read;
    File file;
    if (FsError e = OpenIfThere(files, kNextTurnFileName, Where::GameDirectory, file, read.length)) {
        read.failure = StoreFailure::Opening(e, kNextTurnFileName);
        read.status = HostStampRead::Status::Failed;
        return read;
    }
    if (file == nullptr) return read;
    if (read.length != static_cast<int64_t>(HostStamp::kSize)) {
        read.status = HostStampRead::Status::NotAStamp;
        return read;
    }
    HostStamp stamp;
    if (FsError e = file->ReadAt(0, stamp.bytes.data(), stamp.bytes.size())) {
        read.failure = StoreFailure::Reading(e, kNextTurnFileName);
        read.status = HostStampRead::Status::Failed;
        return read;
    }
    read.status = HostStampRead::Status::Read;
    read.stamp = stamp;
    return read;
}

StoreResult<FileMark> MarkFile(const GameFiles& files, const std::string& name, Where where, int format) {
    FileMark mark;
    mark.name = name;
    File file;
    if (FsError e = OpenIfThere(files, name, where, file, mark.length)) return StoreFailure::Opening(e, name);
    mark.exists = file != nullptr;
    // Through a read cache the run reads the file once, here and later alike.
    if (file != nullptr) {
        if (FsError e = file->ReadWhole()) return StoreFailure::Reading(e, name);
    }
    MarkDigest digest(format);
    std::vector<uint8_t> block;
    for (int64_t at = 0; at < mark.length; at += kBlock) {
        if (FsError e = ReadBlock(file.get(), mark.length, at, at + kBlock, block))
            return StoreFailure::Reading(e, name);
        digest.Add(block.data(), block.size());
    }
    mark.digest = digest.Value();
    return mark;
}

namespace {

// The mark of a file of the game, or false with the failure that kept it.
bool Mark(const GameFiles& files, const std::string& name, Where where, int format, FileMark& mark,
          StoreFailure& failure) {
    StoreResult<FileMark> marked = MarkFile(files, name, where, format);
    if (!marked.ok()) {
        failure = marked.error();
        return false;
    }
    mark = std::move(marked).value();
    return true;
}

}  // namespace

bool DescribeRun(const GameFiles& files, const GameFiles& before, Session& session, const std::string& time,
                 LastRun& record, StoreFailure& failure) {
    const char separator = files.System().Separator();
    std::string inGame, inCurrent;
    if (FsError e = files.Find(kLastRunFileName, inGame)) return Failed(&failure, e, kLastRunFileName, false);
    if (FsError e = files.Find(kLastRunFileName, inCurrent, Where::CurrentDirectory))
        return Failed(&failure, e, kLastRunFileName, false);
    const std::string gameDirectory = DirectoryOfPath(files.System(), inGame);
    const std::string currentDirectory = DirectoryOfPath(files.System(), inCurrent);
    record = LastRun{};
    record.run.time = time;
    record.canBeTakenBack = true;
    failure = StoreFailure{};
    const LastRunRead earlier = ReadLastRun(before);
    if (earlier.status == LastRunRead::Status::Failed) {
        failure = earlier.failure;
        return false;
    }
    if (earlier.record) record.previous = earlier.record->run;
    const HostStampRead stamp = ReadHostStamp(before);
    if (stamp.status == HostStampRead::Status::Failed) {
        failure = stamp.failure;
        return false;
    }
    record.run.stamp = stamp.stamp;

    std::vector<FileChange*> changes;
    if ((failure = session.DescribeWritten(changes))) return false;
    for (FileChange* change : changes) {
        const std::string directory = DirectoryOfPath(files.System(), change->path);
        WrittenFile file;
        file.name = PlainFileName(change->path, separator);
        if (directory == currentDirectory && directory != gameDirectory)
            file.where = Where::CurrentDirectory;
        else if (directory != gameDirectory)
            continue;
        // The log and this record are the run's own, not the game's.
        if (RecordedFileNamed(file.name, file.where) == nullptr) continue;
        if (!change->changed) continue;
        file.created = change->entry.created;
        file.beforeLength = change->entry.beforeLength;
        file.afterLength = change->entry.afterLength;
        if (change->entry.removed || file.afterLength < file.beforeLength) {
            // A file removed or cut short is beyond what the record keeps.
            record.canBeTakenBack = false;
            continue;
        }
        file.appendedFrom = file.beforeLength;
        file.appendedTo = file.afterLength;
        file.afterDigest = change->afterDigest;
        file.grownDigest = change->appendedDigest;
        // The record takes the bytes replaced: the journal has its ranges.
        for (JournalRange& range : change->replaced)
            file.replaced.push_back({range.offset, std::move(range.before), std::move(range.after)});
        change->replaced.clear();
        if (file.name == kPointerFile) {
            File old, now;
            int64_t length = 0;
            if (FsError e = OpenIfThere(before, file.name, file.where, old, length))
                return Failed(&failure, e, file.name, false);
            if (FsError e = OpenIfThere(files, file.name, file.where, now, length))
                return Failed(&failure, e, file.name, false);
            int64_t countBefore = 0, countAfter = 0;
            if (FsError e = PointerCount(old.get(), file.beforeLength, countBefore))
                return Failed(&failure, e, file.name, true);
            if (FsError e = PointerCount(now.get(), file.afterLength, countAfter))
                return Failed(&failure, e, file.name, true);
            file.appendedFrom = kPointerCount + kPointerSize * countBefore;
            file.appendedTo = kPointerCount + kPointerSize * countAfter;
            // Pointers that are not the run's appended ones: nothing to take out.
            if (countAfter < countBefore || file.appendedTo > file.afterLength)
                file.appendedFrom = file.appendedTo = file.afterLength;
            // The pointers appended: a few bytes, read again.
            WordDigest grown;
            if (FsError e =
                    DigestStretch(now.get(), file.afterLength, file.appendedFrom, file.appendedTo, grown))
                return Failed(&failure, e, file.name, true);
            file.grownDigest = grown.Value();
        }
        record.written.push_back(std::move(file));
    }
    for (const std::string& name : FilesTheHostRewrites()) {
        FileMark mark;
        const auto done = std::find_if(
            record.written.begin(), record.written.end(),
            [&](const WrittenFile& f) { return f.name == name && f.where == Where::GameDirectory; });
        if (done != record.written.end()) {
            mark.name = name;
            mark.exists = true;
            mark.length = done->afterLength;
            mark.digest = done->afterDigest;
        } else if (!Mark(files, name, Where::GameDirectory, 2, mark, failure)) {
            return false;
        }
        record.run.files.push_back(mark);
    }
    return true;
}

std::string FirstChangedSince(const GameFiles& files, const LastRun& record, StoreFailure& failure) {
    for (const WrittenFile& f : record.written) {
        FileMark now;
        if (!Mark(files, f.name, f.where, record.format, now, failure)) return f.name;
        if (f.removed ? now.exists
                      : !now.exists || now.length != f.afterLength || now.digest != f.afterDigest)
            return f.name;
    }
    return "";
}

namespace RecordText {
std::string TurnProcessedAlready(int turn, const std::string& time) {
    return "Turn " + std::to_string(turn) + " was processed already (" + time +
           "): nothing was changed. farspan --again processes it once more.";
}
std::string ProcessedAlready(const std::string& time) {
    return "This turn was processed already (" + time +
           "): nothing was changed. farspan --again processes it once more.";
}
std::string ChangedSinceUndo(const std::string& file) {
    return file +
           " has changed since the run: farspan --undo takes the run back and keeps that change; then run "
           "farspan.";
}
std::string ChangedSinceAgain(const std::string& file) {
    return file + " has changed since the run: farspan --again processes the turn once more with it.";
}
std::string OverwrittenWhereWritten(const std::string& place, const std::string& file) {
    return "The last run cannot be taken back: " + place + " in " + file +
           " has changed where the run wrote it. Nothing was changed.";
}
std::string ChangedSinceIt(const std::string& file) {
    return "The last run cannot be taken back: " + file + " has changed since it. Nothing was changed.";
}
}  // namespace RecordText

std::string TurnJudgement::ProcessedAlreadyLine() const {
    if (stamp) return RecordText::TurnProcessedAlready(stamp->Turn(), runTime);
    return RecordText::ProcessedAlready(runTime);
}

std::string TurnJudgement::ChangedSinceLine() const {
    if (changedFile.empty()) return "";
    return undoWouldSucceed ? RecordText::ChangedSinceUndo(changedFile)
                            : RecordText::ChangedSinceAgain(changedFile);
}

namespace {

// Whether every byte the run changed holds again what it held before the
// run, and every file its length before (a file the run created is gone, or
// empty): the run was taken back, by a backup put back say.
bool RunTakenBack(const GameFiles& files, const LastRun& record, StoreFailure& failure) {
    if (record.written.empty()) return false;
    std::vector<uint8_t> now;
    for (const WrittenFile& f : record.written) {
        File file;
        int64_t length = 0;
        if (FsError e = OpenIfThere(files, f.name, f.where, file, length))
            return Failed(&failure, e, f.name, false);
        if (f.created) {
            if (file != nullptr && length != 0) return false;
            continue;
        }
        if (file == nullptr || length != f.beforeLength) return false;
        for (const ReplacedBytes& r : f.replaced) {
            now.resize(r.bytes.size());
            if (FsError e = file->ReadAt(r.offset, now.data(), now.size()))
                return Failed(&failure, e, f.name, true);
            if (now != r.bytes) return false;
        }
    }
    return true;
}

// The first file the host rewrites that is not as the mark says; empty when
// every one is.
std::string FirstHostFileChanged(const GameFiles& files, const RunMark& mark, StoreFailure& failure) {
    for (const std::string& name : FilesTheHostRewrites()) {
        const auto marked = std::find_if(mark.files.begin(), mark.files.end(),
                                         [&](const FileMark& f) { return f.name == name; });
        FileMark now;
        if (!Mark(files, name, Where::GameDirectory, mark.format, now, failure)) return name;
        if (marked == mark.files.end() || !(now == *marked)) return name;
    }
    return "";
}

// One file's undo under today's rule, checked (write false) or made through
// files (write true): refusal says why it cannot be, else stays empty. False
// after a file error.
bool UndoFile(const GameFiles& files, const WrittenFile& f, bool write, std::string& refusal,
              StoreFailure& failure) {
    const RecordedFile* layout = RecordedFileNamed(f.name, f.where);
    const bool pointers = f.name == kPointerFile;
    // The message texts stay, pointed at by nothing once the pointers go.
    if (layout == nullptr || (layout->messages && !pointers)) return true;
    std::string path;
    if (FsError e = files.Find(f.name, path, f.where)) return Failed(&failure, e, f.name, false);
    File file;
    int64_t length = 0;
    if (FsError e = OpenIfThere(files, f.name, f.where, file, length))
        return Failed(&failure, e, f.name, false);
    if (write && file != nullptr) {
        file.reset();
        if (FsError e = files.System().Open(path, OpenFor::ReadWrite, file))
            return Failed(&failure, e, f.name, false);
    }
    const auto changed = [&] {
        refusal = RecordText::ChangedSinceIt(f.name);
        return true;
    };
    const auto overwritten = [&](int64_t at) {
        refusal = RecordText::OverwrittenWhereWritten(PlaceInFile(f.name, at), f.name);
        return true;
    };
    const auto writeFailed = [&](const FsError& e) {
        failure = StoreFailure::Writing(e, f.name);
        return false;
    };
    if (file == nullptr) return changed();
    // The run never shortens a file: one shorter now than before the run has
    // been cut since, and cutting it back would grow it instead.
    if (!f.created && length < f.beforeLength) return changed();

    if (f.created && !pointers) {
        WordDigest digest;
        if (FsError e = DigestStretch(file.get(), length, 0, length, digest))
            return Failed(&failure, e, f.name, true);
        if (length != f.afterLength || digest.Value() != f.afterDigest) return changed();
        if (write) {
            file.reset();
            if (FsError e = files.System().Unlink(path)) return writeFailed(e);
        }
        return true;
    }

    // What the run appended is still there as it left it.
    if (length < f.appendedTo) return pointers ? changed() : overwritten(length);
    if (f.appendedTo > f.appendedFrom) {
        WordDigest grown;
        if (FsError e = DigestStretch(file.get(), length, f.appendedFrom, f.appendedTo, grown))
            return Failed(&failure, e, f.name, true);
        if (grown.Value() != f.grownDigest) return pointers ? changed() : overwritten(f.appendedFrom);
    }
    // Other add-ons' messages after the run's: theirs stay, moved down.
    bool others = false;
    int64_t messages = 0;
    const int64_t runMessages = pointers ? (f.appendedTo - f.appendedFrom) / kPointerSize : 0;
    if (runMessages > 0) {
        if (FsError e = PointerCount(file.get(), length, messages)) return Failed(&failure, e, f.name, true);
        const int64_t countAfter = (f.appendedTo - kPointerCount) / kPointerSize;
        if (messages < countAfter) return changed();
        others = messages > countAfter || length > f.afterLength;
    } else if (length > f.afterLength && f.afterLength > f.beforeLength) {
        // Records appended after the run's would move: no way to keep them.
        return overwritten(f.afterLength);
    }

    // Each byte the run changed: put back where it still holds what the run
    // wrote, left where it already holds what was there before.
    std::vector<uint8_t> now;
    for (const ReplacedBytes& r : f.replaced) {
        const int64_t end = r.offset + static_cast<int64_t>(r.bytes.size());
        now.assign(static_cast<size_t>(std::max<int64_t>(0, std::min(end, length) - r.offset)), 0);
        if (!now.empty()) {
            if (FsError e = file->ReadAt(r.offset, now.data(), now.size()))
                return Failed(&failure, e, f.name, true);
        }
        bool putBack = false;
        for (size_t i = 0; i < r.bytes.size(); ++i) {
            const int64_t at = r.offset + static_cast<int64_t>(i);
            if (r.bytes[i] == r.after[i] || (others && (at < kPointerCount || at >= f.appendedFrom)))
                continue;
            if (i >= now.size()) return overwritten(at);
            if (now[i] == r.after[i]) {
                now[i] = r.bytes[i];
                putBack = true;
            } else if (now[i] != r.bytes[i]) {
                return overwritten(at);
            }
        }
        if (write && putBack) {
            if (FsError e = file->WriteAt(r.offset, now.data(), now.size())) return writeFailed(e);
        }
    }
    if (!write) return true;

    if (!others) {
        if (pointers && f.created) {
            file.reset();
            if (FsError e = files.System().Unlink(path)) return writeFailed(e);
        } else if (f.afterLength > f.beforeLength) {
            if (FsError e = file->Resize(f.beforeLength)) return writeFailed(e);
        }
        return true;
    }
    // The run's pointers come out; those appended after them move down, and
    // the count drops by the run's messages.
    const int64_t left = messages - runMessages;
    uint8_t count[kPointerCount] = {static_cast<uint8_t>(left & 0xff),
                                    static_cast<uint8_t>((left >> 8) & 0xff)};
    if (FsError e = file->WriteAt(0, count, sizeof count)) return writeFailed(e);
    const int64_t runBytes = f.appendedTo - f.appendedFrom;
    std::vector<uint8_t> block;
    for (int64_t at = f.appendedTo; at < length; at += kBlock) {
        if (FsError e = ReadBlock(file.get(), length, at, at + kBlock, block))
            return Failed(&failure, e, f.name, true);
        if (FsError e = file->WriteAt(at - runBytes, block.data(), block.size())) return writeFailed(e);
    }
    if (FsError e = file->Resize(length - runBytes)) return writeFailed(e);
    return true;
}

// The first format's undo: every file as it was before the run, whole.
StoreFailure TakeBackWhole(const GameFiles& files, const LastRun& record) {
    FileSystem& fs = files.System();
    for (const WrittenFile& f : record.written) {
        const auto failed = [&](const FsError& e) { return StoreFailure::Writing(e, f.name); };
        std::string path;
        if (FsError e = files.Find(f.name, path, f.where)) return failed(e);
        if (f.created) {
            if (FsError e = fs.Unlink(path)) return failed(e);
            continue;
        }
        File file;
        if (FsError e = fs.Open(path, f.removed ? OpenFor::Create : OpenFor::ReadWrite, file))
            return failed(e);
        for (const ReplacedBytes& r : f.replaced) {
            if (FsError e = file->WriteAt(r.offset, r.bytes.data(), r.bytes.size())) return failed(e);
        }
        if (FsError e = file->Resize(f.beforeLength)) return failed(e);
    }
    return {};
}

}  // namespace

TurnJudgement JudgeTurn(const GameFiles& files, const LastRunRead& read,
                        const std::optional<HostStamp>& now) {
    TurnJudgement judgement;
    using Verdict = TurnJudgement::Verdict;
    const auto failed = [&](const StoreFailure& failure) {
        judgement.verdict = Verdict::Failed;
        judgement.failure = failure;
        return judgement;
    };
    if (read.status == LastRunRead::Status::Failed) return failed(read.failure);
    if (read.status == LastRunRead::Status::Damaged) judgement.verdict = Verdict::DamagedRecord;
    if (!read.record) return judgement;
    const LastRun& record = *read.record;
    judgement.runTime = record.run.time;
    judgement.stamp = record.run.stamp;
    StoreFailure failure;
    const std::string changed = FirstHostFileChanged(files, record.run, failure);
    if (failure) return failed(failure);
    if (changed.empty()) {
        judgement.verdict = Verdict::AsLeft;
        return judgement;
    }
    const bool takenBack = RunTakenBack(files, record, failure);
    if (failure) return failed(failure);
    if (takenBack) {
        judgement.verdict = Verdict::TakenBack;
    } else if (record.run.stamp && now) {
        judgement.verdict = *record.run.stamp == *now ? Verdict::SameStamp : Verdict::HostHasRun;
    } else {
        judgement.verdict = Verdict::FilesChanged;
    }
    if (judgement.verdict == Verdict::SameStamp) {
        judgement.changedFile = changed;
        const UndoCheck undo = CheckUndo(files, read, now);
        if (undo.verdict == UndoCheck::Verdict::Failed) return failed(undo.failure);
        judgement.undoWouldSucceed = undo.CanTakeBack();
    }
    return judgement;
}

UndoCheck CheckUndo(const GameFiles& files, const LastRunRead& read, const std::optional<HostStamp>& now) {
    UndoCheck check;
    using Verdict = UndoCheck::Verdict;
    const auto failed = [&](const StoreFailure& failure) {
        check.verdict = Verdict::Failed;
        check.failure = failure;
        return check;
    };
    if (read.status == LastRunRead::Status::Failed) return failed(read.failure);
    if (read.status == LastRunRead::Status::Damaged) {
        check.verdict = Verdict::Damaged;
        check.line = RecordText::kDamagedUndo;
        return check;
    }
    if (!read.record || !read.record->canBeTakenBack) {
        check.line = RecordText::kNoRun;
        return check;
    }
    const LastRun& record = *read.record;
    StoreFailure failure;
    if (record.format == 1) {
        // Taken back whole: every file it wrote as it left it.
        const std::string changed = FirstChangedSince(files, record, failure);
        if (failure) return failed(failure);
        if (!changed.empty()) {
            check.verdict = Verdict::Overwritten;
            check.line = RecordText::ChangedSinceIt(changed);
            return check;
        }
        check.verdict = Verdict::CanTakeBack;
        return check;
    }
    bool hostHasRun = false;
    if (record.run.stamp && now) {
        hostHasRun = *record.run.stamp != *now;
    } else {
        // No stamp to tell: a file the host rewrites and the run left alone
        // has changed, unless the whole run was taken back.
        const bool takenBack = RunTakenBack(files, record, failure);
        if (failure) return failed(failure);
        for (const FileMark& mark : record.run.files) {
            if (takenBack || hostHasRun) break;
            const bool written = std::any_of(
                record.written.begin(), record.written.end(),
                [&](const WrittenFile& f) { return f.name == mark.name && f.where == Where::GameDirectory; });
            if (written) continue;
            FileMark here;
            if (!Mark(files, mark.name, Where::GameDirectory, record.run.format, here, failure))
                return failed(failure);
            hostHasRun = !(here == mark);
        }
    }
    if (hostHasRun) {
        check.verdict = Verdict::HostHasRun;
        check.line = RecordText::kHostHasRun;
        return check;
    }
    for (const WrittenFile& f : record.written) {
        std::string refusal;
        if (!UndoFile(files, f, false, refusal, failure)) return failed(failure);
        if (!refusal.empty()) {
            check.verdict = Verdict::Overwritten;
            check.line = refusal;
            return check;
        }
    }
    check.verdict = Verdict::CanTakeBack;
    return check;
}

StoreFailure TakeBack(const GameFiles& files, const LastRun& record) {
    FileSystem& fs = files.System();
    if (record.format == 1) {
        if (StoreFailure failed = TakeBackWhole(files, record)) return failed;
    } else {
        // Checked first through the same files, so that a refusal changes nothing.
        for (const bool write : {false, true}) {
            for (const WrittenFile& f : record.written) {
                std::string refusal;
                StoreFailure failure;
                if (!UndoFile(files, f, write, refusal, failure)) {
                    if (failure.access != StoreFailure::Access::Writing)
                        failure.access = StoreFailure::Access::Writing;
                    return failure;
                }
                if (!refusal.empty())
                    return StoreFailure::Writing(
                        FsError{DosError::PermissionDenied, refusal, FsErrorKind::Refusal}, f.name);
            }
        }
    }
    const auto failed = [](const FsError& e) { return StoreFailure::Writing(e, kLastRunFileName); };
    if (record.previous) {
        // The run before is recognised again, and cannot be taken back.
        LastRun earlier;
        earlier.format = record.format;
        earlier.run = *record.previous;
        const std::vector<uint8_t> bytes = EncodeLastRun(earlier);
        File file;
        if (FsError e = files.Open(kLastRunFileName, OpenFor::Truncate, file)) return failed(e);
        if (FsError e = file->WriteAt(0, bytes.data(), bytes.size())) return failed(e);
    } else {
        bool exists = false;
        std::string path;
        if (FsError e = files.Exists(kLastRunFileName, exists)) return failed(e);
        if (FsError e = files.Find(kLastRunFileName, path)) return failed(e);
        if (exists) {
            if (FsError e = fs.Unlink(path)) return failed(e);
        }
    }
    return {};
}
