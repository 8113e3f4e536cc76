// The record's byte layout (little-endian), and the passes over the files
// that fill and use it. Files are read in blocks, never whole, and every
// length read from the record is checked against what is left of it.
#include "store/LastRun.h"

#include <algorithm>
#include <cstring>

#include "store/ByteWriter.h"
#include "store/Journal.h"
#include "store/Transaction.h"

namespace {

constexpr char kMagic[8] = {'F', 'S', 'L', 'A', 'S', 'T', '0', '1'};
constexpr int64_t kBlock = 64 * 1024;
// Equal runs shorter than this between two changes are kept with them
// rather than splitting the bytes replaced.
constexpr int64_t kJoinGap = 16;
// A record longer than this is no record of ours.
constexpr int64_t kLongestRecord = 64 * 1024 * 1024;

class Reader {
  public:
    Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
    bool Bytes(void* data, size_t n) {
        if (n > end_ - at_) return false;
        if (n > 0) std::memcpy(data, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool Vector(std::vector<uint8_t>& v, uint64_t n) {
        if (n > end_ - at_) return false;
        v.assign(bytes_.begin() + static_cast<int64_t>(at_), bytes_.begin() + static_cast<int64_t>(at_ + n));
        at_ += n;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
        return true;
    }
    bool U64(uint64_t& v) {
        uint8_t b[8];
        if (!Bytes(b, 8)) return false;
        v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
        return true;
    }
    bool I64(int64_t& v) {
        uint64_t u = 0;
        if (!U64(u)) return false;
        v = static_cast<int64_t>(u);
        return v >= 0;
    }
    bool Text(std::string& s) {
        uint8_t n = 0;
        std::vector<uint8_t> v;
        if (!U8(n) || !Vector(v, n)) return false;
        s.assign(v.begin(), v.end());
        return true;
    }
    size_t At() const { return at_; }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = 0;
};

void PutMark(ByteWriter& w, const RunMark& mark) {
    w.Text(mark.time);
    w.U8(static_cast<uint8_t>(mark.files.size()));
    for (const FileMark& f : mark.files) {
        w.Text(f.name);
        w.U8(f.exists ? 1 : 0);
        w.I64(f.length);
        w.U64(f.digest);
    }
}

bool GetMark(Reader& r, RunMark& mark) {
    uint8_t count = 0;
    if (!r.Text(mark.time) || !r.U8(count)) return false;
    mark.files.clear();
    for (uint8_t i = 0; i < count; ++i) {
        FileMark f;
        uint8_t exists = 0;
        if (!r.Text(f.name) || !r.U8(exists) || !r.I64(f.length) || !r.U64(f.digest)) return false;
        f.exists = exists != 0;
        mark.files.push_back(std::move(f));
    }
    return true;
}

using File = std::unique_ptr<FileHandle>;

// Opens the file for reading when it is there; file stays null when it is not.
FsError OpenIfThere(const GameFiles& files, const std::string& name, Where where, File& file,
                    int64_t& length) {
    length = 0;
    file.reset();
    EntryInfo info;
    std::string path;
    if (FsError e = files.Find(name, path, where)) return e;
    if (FsError e = files.System().Inspect(path, info)) return e;
    if (info.kind == EntryKind::Missing) return FsOk();
    if (FsError e = files.System().Open(path, OpenFor::Read, file)) return e;
    return file->Size(length);
}

FsError ReadBlock(FileHandle* file, int64_t length, int64_t from, int64_t to, std::vector<uint8_t>& block) {
    const int64_t stop = std::min(to, length);
    block.assign(static_cast<size_t>(std::max<int64_t>(0, stop - from)), 0);
    if (file == nullptr || block.empty()) return FsOk();
    return file->ReadAt(from, block.data(), block.size());
}

// Adds the stretches of [from, from + n) where before and after differ.
void AddReplaced(WrittenFile& file, int64_t from, const uint8_t* before, const uint8_t* after, int64_t n) {
    int64_t p = 0;
    while (p < n) {
        if (before[p] == after[p]) {
            ++p;
            continue;
        }
        int64_t end = p + 1;
        for (int64_t q = end; q < n && q - end < kJoinGap; ++q) {
            if (before[q] != after[q]) end = q + 1;
        }
        ReplacedBytes bytes;
        bytes.offset = from + p;
        bytes.bytes.assign(before + p, before + end);
        file.replaced.push_back(std::move(bytes));
        p = end;
    }
}

}  // namespace

const std::vector<std::string>& FilesTheHostRewrites() {
    static const std::vector<std::string> names = {"SHIP.HST", "SHIPXY.HST",  "PDATA.HST",
                                                   "UFO.HST",  "FARSPAN.HST", "ALIENSHP.HST"};
    return names;
}

std::vector<uint8_t> EncodeLastRun(const LastRun& record) {
    ByteWriter w;
    w.Bytes(kMagic, 8);
    w.U8(record.canBeTakenBack ? 1 : 0);
    PutMark(w, record.run);
    w.U32(static_cast<uint32_t>(record.written.size()));
    for (const WrittenFile& f : record.written) {
        w.Text(f.name);
        w.U8(static_cast<uint8_t>((f.where == Where::CurrentDirectory ? 1 : 0) | (f.created ? 2 : 0) |
                                  (f.removed ? 4 : 0)));
        w.I64(f.beforeLength);
        w.I64(f.afterLength);
        w.U64(f.afterDigest);
        w.U32(static_cast<uint32_t>(f.replaced.size()));
        for (const ReplacedBytes& r : f.replaced) {
            w.I64(r.offset);
            w.U32(static_cast<uint32_t>(r.bytes.size()));
            w.Bytes(r.bytes.data(), r.bytes.size());
        }
    }
    w.U8(record.previous ? 1 : 0);
    if (record.previous) PutMark(w, *record.previous);
    w.U64(DigestBytes(w.out.data(), w.out.size(), kDigestSeed));
    return w.out;
}

bool DecodeLastRun(const std::vector<uint8_t>& bytes, LastRun& record) {
    if (bytes.size() < 8 + 8) return false;
    const size_t checked = bytes.size() - 8;
    Reader r(bytes, checked);
    char magic[8];
    uint8_t flags = 0;
    uint32_t count = 0;
    if (!r.Bytes(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !r.U8(flags) || !GetMark(r, record.run) ||
        !r.U32(count))
        return false;
    record.canBeTakenBack = (flags & 1) != 0;
    record.written.clear();
    for (uint32_t i = 0; i < count; ++i) {
        WrittenFile f;
        uint8_t kind = 0;
        uint32_t pieces = 0;
        if (!r.Text(f.name) || !r.U8(kind) || !r.I64(f.beforeLength) || !r.I64(f.afterLength) ||
            !r.U64(f.afterDigest) || !r.U32(pieces))
            return false;
        f.where = (kind & 1) != 0 ? Where::CurrentDirectory : Where::GameDirectory;
        f.created = (kind & 2) != 0;
        f.removed = (kind & 4) != 0;
        int64_t end = 0;
        for (uint32_t k = 0; k < pieces; ++k) {
            ReplacedBytes piece;
            uint32_t n = 0;
            if (!r.I64(piece.offset) || !r.U32(n) || !r.Vector(piece.bytes, n)) return false;
            // In order, within the old file.
            if (piece.offset < end || piece.offset + static_cast<int64_t>(n) > f.beforeLength) return false;
            end = piece.offset + static_cast<int64_t>(n);
            f.replaced.push_back(std::move(piece));
        }
        record.written.push_back(std::move(f));
    }
    uint8_t hasPrevious = 0;
    if (!r.U8(hasPrevious)) return false;
    record.previous.reset();
    if (hasPrevious != 0) {
        RunMark previous;
        if (!GetMark(r, previous)) return false;
        record.previous = std::move(previous);
    }
    if (r.At() != checked) return false;
    uint64_t checksum = 0;
    for (int i = 7; i >= 0; --i) checksum = (checksum << 8) | bytes[checked + static_cast<size_t>(i)];
    return checksum == DigestBytes(bytes.data(), checked, kDigestSeed);
}

namespace {

// A file error met while reading the game for the record: reading the file,
// or else looking it up or opening it.
bool Failed(StoreFailure* failure, const FsError& error, const std::string& name, bool reading) {
    if (failure != nullptr)
        *failure = reading ? StoreFailure::Reading(error, name) : StoreFailure::Opening(error, name);
    return false;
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
    if (length > kLongestRecord) return read;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (length > 0) {
        if (FsError e = file->ReadAt(0, bytes.data(), bytes.size())) {
            Failed(&read.failure, e, kLastRunFileName, true);
            read.status = LastRunRead::Status::Failed;
            return read;
        }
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

std::string HostStamp::HostTime() const {
    return std::string(bytes.begin(), bytes.begin() + 18);
}

int HostStamp::Turn() const {
    return static_cast<int16_t>(bytes[18] | (bytes[19] << 8));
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

bool MarkFile(const GameFiles& files, const std::string& name, Where where, FileMark& mark,
              StoreFailure* failure) {
    mark = FileMark{};
    mark.name = name;
    File file;
    if (FsError e = OpenIfThere(files, name, where, file, mark.length))
        return Failed(failure, e, name, false);
    mark.exists = file != nullptr;
    // Through a read cache the run reads the file once, here and later alike.
    if (file != nullptr) {
        if (FsError e = file->ReadWhole()) return Failed(failure, e, name, true);
    }
    StreamDigest digest;
    std::vector<uint8_t> block;
    for (int64_t at = 0; at < mark.length; at += kBlock) {
        if (FsError e = ReadBlock(file.get(), mark.length, at, at + kBlock, block))
            return Failed(failure, e, name, true);
        digest.Add(block.data(), block.size());
    }
    mark.digest = digest.Value();
    return true;
}

bool HostFilesAsMarked(const GameFiles& files, const RunMark& mark, StoreFailure* failure) {
    for (const std::string& name : FilesTheHostRewrites()) {
        const auto marked = std::find_if(mark.files.begin(), mark.files.end(),
                                         [&](const FileMark& f) { return f.name == name; });
        if (marked == mark.files.end()) return false;
        FileMark now;
        if (!MarkFile(files, name, Where::GameDirectory, now, failure) || !(now == *marked)) return false;
    }
    return true;
}

bool DescribeRun(const GameFiles& files, const GameFiles& before, const std::vector<std::string>& written,
                 const std::string& time, LastRun& record, StoreFailure& failure) {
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

    for (const std::string& path : written) {
        const std::string directory = DirectoryOfPath(files.System(), path);
        WrittenFile file;
        file.name = PlainFileName(path, separator);
        if (directory == gameDirectory) {
            if (file.name == kLastRunFileName) continue;
        } else if (directory == currentDirectory) {
            file.where = Where::CurrentDirectory;
        } else {
            continue;
        }
        File old, now;
        if (FsError e = OpenIfThere(before, file.name, file.where, old, file.beforeLength))
            return Failed(&failure, e, file.name, false);
        if (FsError e = OpenIfThere(files, file.name, file.where, now, file.afterLength))
            return Failed(&failure, e, file.name, false);
        if (old == nullptr && now == nullptr) continue;
        file.created = old == nullptr;
        file.removed = now == nullptr;
        StreamDigest digest;
        std::vector<uint8_t> oldBlock, newBlock;
        const int64_t common = std::min(file.beforeLength, file.afterLength);
        ReplacedBytes tail;
        tail.offset = common;
        for (int64_t at = 0; at < std::max(file.beforeLength, file.afterLength); at += kBlock) {
            if (FsError e = ReadBlock(old.get(), file.beforeLength, at, at + kBlock, oldBlock))
                return Failed(&failure, e, file.name, true);
            if (FsError e = ReadBlock(now.get(), file.afterLength, at, at + kBlock, newBlock))
                return Failed(&failure, e, file.name, true);
            digest.Add(newBlock.data(), newBlock.size());
            const int64_t same = std::clamp<int64_t>(common - at, 0, kBlock);
            AddReplaced(file, at, oldBlock.data(), newBlock.data(), same);
            // The old bytes past the new end go back whole.
            if (static_cast<int64_t>(oldBlock.size()) > same)
                tail.bytes.insert(tail.bytes.end(), oldBlock.begin() + same, oldBlock.end());
        }
        if (!tail.bytes.empty()) file.replaced.push_back(std::move(tail));
        file.afterDigest = digest.Value();
        if (!file.created && !file.removed && file.replaced.empty() && file.beforeLength == file.afterLength)
            continue;
        record.written.push_back(std::move(file));
    }
    for (const std::string& name : FilesTheHostRewrites()) {
        FileMark mark;
        const auto done = std::find_if(
            record.written.begin(), record.written.end(),
            [&](const WrittenFile& f) { return f.name == name && f.where == Where::GameDirectory; });
        if (done != record.written.end()) {
            mark.name = name;
            mark.exists = !done->removed;
            mark.length = done->afterLength;
            mark.digest = done->afterDigest;
        } else if (!MarkFile(files, name, Where::GameDirectory, mark, &failure)) {
            return false;
        }
        record.run.files.push_back(mark);
    }
    return true;
}

std::string FirstChangedSince(const GameFiles& files, const LastRun& record, StoreFailure* failure) {
    for (const WrittenFile& f : record.written) {
        FileMark now;
        if (!MarkFile(files, f.name, f.where, now, failure)) return f.name;
        if (f.removed ? now.exists
                      : !now.exists || now.length != f.afterLength || now.digest != f.afterDigest)
            return f.name;
    }
    return "";
}

StoreFailure TakeBack(const GameFiles& files, const LastRun& record) {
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
    const auto failed = [](const FsError& e) { return StoreFailure::Writing(e, kLastRunFileName); };
    if (record.previous) {
        // The run before is recognised again, and cannot be taken back.
        LastRun earlier;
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

TurnJudgement JudgeTurn(const GameFiles& files, const LastRunRead& read,
                        const std::optional<HostStamp>& now) {
    (void)now;
    TurnJudgement judgement;
    using Verdict = TurnJudgement::Verdict;
    if (read.status == LastRunRead::Status::Failed) {
        judgement.verdict = Verdict::Failed;
        judgement.failure = read.failure;
        return judgement;
    }
    if (read.status == LastRunRead::Status::Damaged) judgement.verdict = Verdict::DamagedRecord;
    if (!read.record) return judgement;
    const LastRun& record = *read.record;
    judgement.runTime = record.run.time;
    judgement.stamp = record.run.stamp;
    if (HostFilesAsMarked(files, record.run, &judgement.failure)) {
        judgement.verdict = Verdict::AsLeft;
    } else {
        judgement.verdict = judgement.failure ? Verdict::Failed : Verdict::FilesChanged;
    }
    return judgement;
}

UndoCheck CheckUndo(const GameFiles& files, const LastRunRead& read, const std::optional<HostStamp>& now) {
    (void)now;
    UndoCheck check;
    if (read.status == LastRunRead::Status::Failed) {
        check.verdict = UndoCheck::Verdict::Failed;
        check.failure = read.failure;
        return check;
    }
    if (read.status == LastRunRead::Status::Damaged) {
        check.verdict = UndoCheck::Verdict::Damaged;
        check.line = RecordText::kDamagedUndo;
        return check;
    }
    if (!read.record || !read.record->canBeTakenBack) {
        check.line = RecordText::kNoRun;
        return check;
    }
    const std::string changed = FirstChangedSince(files, *read.record, &check.failure);
    if (check.failure) {
        check.verdict = UndoCheck::Verdict::Failed;
    } else if (!changed.empty()) {
        check.verdict = UndoCheck::Verdict::Overwritten;
        check.line = RecordText::ChangedSinceIt(changed);
    } else {
        check.verdict = UndoCheck::Verdict::CanTakeBack;
    }
    return check;
}
