// The redo journal of a transaction: what kind of run wrote it, and for each
// file it changes, the file's plain name in the journal's own directory, the
// lengths before and after, the changed ranges with their bytes before and
// after, and digests of the bytes it leaves alone. A checksum closes the list
// (the journal is prepared); a commit record with a checksum of its own
// follows, and a journal whose commit record is durable is the run's commit
// point; an applied record after it says every file is complete and only the
// journal's removal is left. A journal is read in blocks of fixed size and
// trusted in nothing: a torn one reads as torn, one that reads whole but says
// what no run writes (a name that is not a plain file name, a length past the
// journal's end) as damaged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/Digest.h"
#include "store/StoreFailure.h"

// What wrote a journal; recovery names it in its line. New kinds take the next numbers.
enum class JournalKind : uint8_t {
    Run = 1,   // a turn of farspan
    Save = 2,  // a save of fsconfig
    Undo = 3,  // farspan --undo taking the last run back
};

struct JournalRange {
    int64_t offset = 0;
    std::vector<uint8_t> after;   // the bytes the run leaves there
    std::vector<uint8_t> before;  // the bytes it found; shorter than after where the file was shorter
};

struct JournalFile {
    std::string name;      // plain name, as found on disk in the journal's directory
    bool created = false;  // it did not exist before the run
    bool removed = false;  // the run removes it
    int64_t beforeLength = 0;
    int64_t afterLength = 0;
    uint64_t untouchedDigest = 0;  // bytes before the run outside the ranges, over [0, beforeLength)
    uint64_t keptDigest = 0;       // the same over [0, min(beforeLength, afterLength))
    std::vector<JournalRange> ranges;
};

// The journal's formats: 1 named files by native path and held no kind, 2
// names them by plain name and holds the kind, 3 (written now) digests eight
// bytes at a time (store/Digest.h) where 1 and 2 digest byte by byte.
constexpr int kJournalFormat = 3;

struct Journal {
    JournalKind kind = JournalKind::Run;
    int format = kJournalFormat;  // 2 or 3: the older one for the tests that recover it
    std::vector<JournalFile> files;
};

// The most files one journal names: far more than any run changes.
constexpr uint32_t kMaxJournalFiles = 4096;
// The longest journal any run writes, and more: a longer one is damaged by
// its length alone, and is not read.
constexpr int64_t kMaxJournalLength = int64_t{64} << 20;
// The longest name a journal holds.
constexpr size_t kMaxJournalName = 255;

// Whether name is a plain file name that names a file in a directory and
// nothing else on any system: not empty, no separator, drive or colon, not
// "." or "..", no character Windows refuses or drops at the end, and no
// Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, in any case, with
// or without an extension).
bool IsPlainFileName(const std::string& name);

// A 64-bit digest of bytes (FNV-1a with a final mix), continued from seed.
uint64_t DigestBytes(const uint8_t* bytes, size_t n, uint64_t seed);
constexpr uint64_t kDigestSeed = 0xcbf29ce484222325ull;

// The digest of bytes fed in pieces: the same whatever the pieces, so that a
// file can be read in blocks of any size.
class StreamDigest {
  public:
    explicit StreamDigest(uint64_t seed = kDigestSeed) : h_(seed) {}
    void Add(const uint8_t* bytes, size_t n);
    uint64_t Value() const;  // the digest of everything added so far

  private:
    uint64_t h_;
};

// The digest a journal of the given format takes, of its list, its records
// and the bytes a run leaves alone: the word digest from format 3 on, the
// byte-by-byte one before it; the same whatever the pieces.
class JournalDigest {
  public:
    explicit JournalDigest(int format = kJournalFormat, uint64_t seed = kDigestSeed)
        : words_(format >= 3), bytes_(seed), word_(seed) {}
    void Add(const uint8_t* bytes, size_t n) {
        if (words_) {
            word_.Add(bytes, n);
        } else {
            bytes_.Add(bytes, n);
        }
    }
    uint64_t Value() const { return words_ ? word_.Value() : bytes_.Value(); }

  private:
    bool words_;
    StreamDigest bytes_;
    WordDigest word_;
};

// Feeds a digest the bytes of image[from, to) (bytes holds image[from]
// first) that lie outside every range.
void DigestOutsideRanges(JournalDigest& digest, const uint8_t* bytes, int64_t from, int64_t to,
                         const std::vector<JournalRange>& ranges);

// The list with its closing checksum, the commit record that follows it, and
// the applied record that may follow that; each in the format of the list.
std::vector<uint8_t> EncodeJournalList(const Journal& journal);
std::vector<uint8_t> EncodeCommitRecord(const std::vector<uint8_t>& list);
std::vector<uint8_t> EncodeAppliedRecord(const std::vector<uint8_t>& list);
// A list's body (from its magic on) closed with the checksum its magic's
// format takes: for journals written by hand.
std::vector<uint8_t> SealJournalList(std::vector<uint8_t> body);
constexpr size_t kCommitRecordSize = 24;
constexpr size_t kAppliedRecordSize = 24;

// Equal runs shorter than this between two changed bytes are kept with them
// rather than splitting the run.
constexpr int64_t kJoinGap = 16;

// Calls changed(from, to) for each run of changed bytes among [0, n), in
// order: each begins and ends with a byte for which differs(i) holds, and
// keeps the equal runs shorter than kJoinGap inside it.
template <class Differs, class Changed>
void ForEachChangedRun(int64_t n, Differs differs, Changed changed) {
    for (int64_t p = 0; p < n;) {
        if (!differs(p)) {
            ++p;
            continue;
        }
        int64_t end = p + 1;
        for (int64_t q = end; q < n && q - end < kJoinGap; ++q) {
            if (differs(q)) end = q + 1;
        }
        changed(p, end);
        p = end;
    }
}

// Adds the ranges of one stretch of a file, [offset, offset + afterN): after
// holds the run's bytes there and before the first beforeN bytes found there
// (fewer where the old file ends: file.beforeLength must be set). The
// stretches must come in ascending order; the digests are left to the caller.
void AddChangedRanges(JournalFile& file, int64_t offset, const uint8_t* before, size_t beforeN,
                      const uint8_t* after, size_t afterN);

// Writes a file's ranges into the open file; ranges a few KiB apart go out as
// one write, the file's own bytes between them read back and written unchanged.
FsError WriteJournalRanges(FileHandle& handle, const JournalFile& file);

// Marks a complete journal that could not be removed applied, so that the next
// start removes it without looking at the files (which the host will have
// changed by then): the commit and applied records written after the list, the
// journal synced (syncs is raised for it). False when that fails too, or when
// nothing was committed (no commit record): the journal then stays as it is.
bool MarkJournalApplied(FileSystem& fs, const std::string& journalPath, int64_t listLength,
                        const std::vector<uint8_t>& commitRecord, const std::vector<uint8_t>& appliedRecord,
                        int& syncs);

// ---- Applying a journal: the commit after its commit point and recovery of a
// committed journal bring the files to its after images through one
// function; only where the ranges' bytes come from differs.

// One file of a journal being applied.
struct FileToApply {
    std::string path;  // native path, in the journal's directory
    std::string name;  // its plain upper-case name, for a failure
    bool created = false;
    bool removed = false;
    int64_t afterLength = 0;
    // The caller's handle of the file, open for writing (the commit's; closed
    // here before a removal); null: the file is opened here and closed after it.
    std::unique_ptr<FileHandle>* open = nullptr;
};

// A journal's files, in its order, and their ranges' bytes.
class JournalToApply {
  public:
    virtual ~JournalToApply() = default;
    virtual size_t Files() const = 0;
    virtual FileToApply File(size_t i) = 0;
    // Writes the ranges of file i into its open handle. A failure names the
    // file (writing it) or the journal (reading it).
    virtual StoreFailure WriteRanges(size_t i, FileHandle& handle) = 0;
};

// Brings every file to the journal's after image, in the journal's order: a
// removed file is removed (one that is gone already counts), any other is
// opened (created when the journal created it), its ranges written, its length
// set and its writeback started; then each written file is synced, in the
// same order; syncs is raised for each sync. The first failure stops it where
// it is, the journal is the caller's to keep.
StoreFailure ApplyJournal(FileSystem& fs, JournalToApply& journal, int& syncs);

// ---- Reading a journal from disk, in blocks.

enum class JournalState {
    Torn,       // empty, cut or damaged before its list was whole: nothing was prepared
    Damaged,    // it reads whole but holds what no run writes: nothing can be decided from it
    Prepared,   // the list is whole, the commit record is not: the files decide
    Committed,  // the commit record is whole: the run is to be completed
    Applied,    // the applied record is whole: every file is complete, only the removal is left
};

// One file of a journal on disk: its facts, and where its ranges lie in the journal.
struct JournalEntry {
    std::string name;  // as the journal holds it: a plain name (older journals: a native path)
    bool nameTooLong = false;
    uint8_t flags = 0;
    bool created = false;
    bool removed = false;
    int64_t beforeLength = 0;
    int64_t afterLength = 0;
    uint64_t untouchedDigest = 0;
    uint64_t keptDigest = 0;
    uint32_t rangeCount = 0;
    int64_t rangesAt = 0;  // the journal offset of its first range record
};

// A range of an entry: its place in the file and where its bytes lie in the journal.
struct JournalRangeAt {
    int64_t offset = 0;
    uint32_t afterLength = 0;
    uint32_t beforeLength = 0;
    int64_t afterAt = 0;
    int64_t beforeAt = 0;
    int64_t End() const { return offset + afterLength; }
};

// Journals and the files they name are read in blocks of this size.
constexpr size_t kJournalBlock = 64 * 1024;

// Reads a file through a window of fixed size: near reads are served from
// memory, so a journal's small records cost no call each.
class BlockReader {
  public:
    BlockReader(FileHandle& file, int64_t length) : file_(file), length_(length) {}
    int64_t Length() const { return length_; }
    // Reads n bytes at offset; false (with error) when they pass the end or the read fails.
    bool Read(int64_t offset, void* out, size_t n, FsError& error);

  private:
    FileHandle& file_;
    int64_t length_;
    std::vector<uint8_t> window_;
    int64_t windowAt_ = 0;
};

struct JournalContents {
    JournalState state = JournalState::Torn;
    JournalKind kind = JournalKind::Run;
    int format = kJournalFormat;  // of its list, once its magic is read
    bool pathsNative = false;     // an older journal: its entries name files by native path
    std::vector<JournalEntry> files;
    int64_t listLength = 0;              // where the commit record starts
    std::vector<uint8_t> commitRecord;   // the list's commit record, as it is to read
    std::vector<uint8_t> appliedRecord;  // and its applied record
};

// Reads and checks the whole journal in blocks: its structure, checksums and
// every length, count and offset against its own length and against
// overflow. Holds at most the entries' facts, never the ranges' bytes. A read
// error is returned as such; a journal longer than kMaxJournalLength is
// damaged, unread.
FsError ReadJournal(BlockReader& journal, JournalContents& contents);

// The ranges of one entry, in order, read from the journal.
class RangeCursor {
  public:
    RangeCursor(BlockReader& journal, const JournalEntry& entry)
        : journal_(journal), at_(entry.rangesAt), left_(entry.rangeCount) {}
    // The next range; false when there is none left (or a read failed: error).
    bool Next(JournalRangeAt& range, FsError& error);

  private:
    BlockReader& journal_;
    int64_t at_;
    uint32_t left_;
};

// Whether a journal is, by a cheap look at its end (the commit and applied
// records and the list length they hold), applied: for the readers' notices,
// which read no more of it.
bool LooksApplied(BlockReader& journal);
