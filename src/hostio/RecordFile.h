// One host (or add-on) file of fixed-size records, typed by its record and its
// header: open, read record n (or a run of records), write record n, close.
// Nothing is cached here: every read is one positioned read of exactly the
// records asked for from the handle, every write goes to it at once (the
// run's handles keep the file in memory below, see ReadWhole). Failures come
// back as the DOS error number with the system's words; the callers print
// their own lines or boxes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/Result.h"
#include "store/GameFiles.h"

// The header type of a file whose record 1 starts at offset 0.
struct NoHeader {};

// What every record file shares, whatever its record: the file, its name for
// the error lines, and where record 1 starts.
class RecordFileBase {
  public:
    RecordFileBase(const char* fileName, size_t recordSize, int64_t headerSize, OpenFor mode)
        : fileName_(fileName), recordSize_(recordSize), headerSize_(headerSize), mode_(mode) {}
    RecordFileBase(const RecordFileBase&) = delete;
    RecordFileBase& operator=(const RecordFileBase&) = delete;

    // Opens the file of this name in the game directory or the current
    // directory. A failed open leaves the file as it was.
    FsError Open(const GameFiles& files, Where where) { return Open(files, where, mode_); }
    // The same, opened this once as mode says (a file the run opens for
    // writing when present and creates later).
    FsError Open(const GameFiles& files, Where where, OpenFor mode);
    // Takes over a file already open (one named by a native path); it is
    // closed with this one.
    void Adopt(std::unique_ptr<FileHandle> file) { file_ = std::move(file); }
    // Reads the open file whole where the file system below keeps a copy
    // (the run's read cache), so that each record read after it is served
    // from memory; elsewhere each record is read where it stands.
    FsError ReadWhole();
    void Close() { file_.reset(); }
    bool IsOpen() const { return file_ != nullptr; }
    // Length in bytes, or the error of the file's size.
    Result<int64_t, FsError> Length() const;
    FsError Size(int64_t& length) const;
    const char* FileName() const { return fileName_; }

#ifdef FARSPAN_COUNT_TRANSFERS
    // Record transfers made so far (reads and writes), for the benchmark.
    int64_t Transfers() const {
        return transfers_;
    }
#endif

  protected:
    // Record numbers start at 1; anything below lies outside the records and
    // is refused with PathFileAccess (75), a read giving zeros. This layer's
    // refusals (that one, and a file not open) are of kind Refusal.
    FsError ReadRecord(void* record, int n) const;
    // Records first to first + count - 1 in one transfer; a run of no
    // records reads nothing.
    FsError ReadRecordRun(void* records, int first, int count) const;
    FsError WriteRecord(const void* record, int n);
    FsError ReadHeaderBytes(void* header) const;
    FsError WriteHeaderBytes(const void* header);

  private:
    int64_t OffsetOf(int n) const {
        return headerSize_ + (static_cast<int64_t>(n) - 1) * static_cast<int64_t>(recordSize_);
    }
    void Count() const {
#ifdef FARSPAN_COUNT_TRANSFERS
        ++transfers_;
#endif
    }

    const char* fileName_;
    size_t recordSize_;
    int64_t headerSize_;
    OpenFor mode_;
    std::unique_ptr<FileHandle> file_;
#ifdef FARSPAN_COUNT_TRANSFERS
    mutable int64_t transfers_ = 0;
#endif
};

// A file of Records after one Header (NoHeader: record 1 at offset 0). A block
// read whole, such as RACE.NM, is the one record of a file without header.
template <typename Record, typename Header = NoHeader>
class RecordFile : public RecordFileBase {
  public:
    static constexpr int64_t kHeaderSize = std::is_same_v<Header, NoHeader> ? 0 : sizeof(Header);

    explicit RecordFile(const char* fileName, OpenFor mode = OpenFor::Create)
        : RecordFileBase(fileName, sizeof(Record), kHeaderSize, mode) {}

    // Reads record n. Bytes past the end of the file read as zero and the
    // read succeeds.
    FsError Read(Record& record, int n) const { return ReadRecord(&record, n); }
    // Reads count records from record first on into records, in one
    // transfer, as Read would read each.
    FsError ReadRun(Record* records, int first, int count) const {
        return ReadRecordRun(records, first, count);
    }
    // Writes record n, extending the file when needed (61 for a write the
    // system completed only in part).
    FsError Write(const Record& record, int n) { return WriteRecord(&record, n); }

    FsError ReadHeader(Header& header) const requires(!std::is_same_v<Header, NoHeader>) {
        return ReadHeaderBytes(&header);
    }
    FsError WriteHeader(const Header& header) requires(!std::is_same_v<Header, NoHeader>) {
        return WriteHeaderBytes(&header);
    }
    // Whole records a file of this length holds after its header.
    static int64_t RecordsIn(int64_t length) {
        return length < kHeaderSize ? 0 : (length - kHeaderSize) / static_cast<int64_t>(sizeof(Record));
    }
    // Whole records the file holds.
    Result<int64_t, FsError> RecordsHeld() const {
        const Result<int64_t, FsError> length = Length();
        if (!length.ok()) return length.error();
        return RecordsIn(length.value());
    }
};
