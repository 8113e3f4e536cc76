// The redo journal of a transaction: for each file it changes, the native
// path, the lengths before and after, the changed ranges with their bytes
// before and after, and digests of the bytes it leaves alone. A checksum closes
// the list (the journal is prepared); a commit record with a checksum of its
// own closes the journal, and a journal whose commit record is durable is the
// run's commit point. Anything less is no commitment: a torn journal reads as
// torn, never as another journal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

struct JournalRange {
    int64_t offset = 0;
    std::vector<uint8_t> after;   // the bytes the run leaves there
    std::vector<uint8_t> before;  // the bytes it found; shorter than after where the file was shorter
};

struct JournalFile {
    std::string path;      // native path, as the run opened it
    bool created = false;  // it did not exist before the run
    bool removed = false;  // the run removes it
    int64_t beforeLength = 0;
    int64_t afterLength = 0;
    uint64_t untouchedDigest = 0;  // bytes before the run outside the ranges, over [0, beforeLength)
    uint64_t keptDigest = 0;       // the same over [0, min(beforeLength, afterLength))
    std::vector<JournalRange> ranges;
};

struct Journal {
    std::vector<JournalFile> files;
    bool undo = false;  // the journal of an undo (farspan --undo), not of a run
};

enum class JournalState {
    Torn,       // empty, cut or damaged before its list was whole: nothing was prepared
    Prepared,   // the list is whole, the commit record is not: the run had not committed
    Committed,  // the commit record is whole: the run is to be completed
};

// A 64-bit digest of bytes (FNV-1a with a final mix), continued from seed.
uint64_t DigestBytes(const uint8_t* bytes, size_t n, uint64_t seed);
constexpr uint64_t kDigestSeed = 0xcbf29ce484222325ull;

// The digest of bytes fed in pieces: the same whatever the pieces, so that a
// file can be read in blocks of any size.
class StreamDigest {
  public:
    void Add(const uint8_t* bytes, size_t n);
    uint64_t Value() const;  // the digest of everything added so far

  private:
    uint64_t h_ = kDigestSeed;
};

// Feeds a digest the bytes of image[from, to) (bytes holds image[from]
// first) that lie outside every range.
void DigestOutsideRanges(StreamDigest& digest, const uint8_t* bytes, int64_t from, int64_t to,
                         const std::vector<JournalRange>& ranges);

// The list with its closing checksum, and the commit record that follows it.
std::vector<uint8_t> EncodeJournalList(const Journal& journal);
std::vector<uint8_t> EncodeCommitRecord(const std::vector<uint8_t>& list);
JournalState DecodeJournal(const std::vector<uint8_t>& bytes, Journal& journal);

// Adds the ranges of one stretch of a file, [offset, offset + afterN): after
// holds the run's bytes there and before the first beforeN bytes found there
// (fewer where the old file ends: file.beforeLength must be set). The
// stretches must come in ascending order; the digests are left to the caller.
void AddChangedRanges(JournalFile& file, int64_t offset, const uint8_t* before, size_t beforeN,
                      const uint8_t* after, size_t afterN);

// Whether a file's present bytes are those the journal's run left at some
// instant: before it, after it, or anywhere on the way from one to the other.
// exists: whether the file is there at all.
bool IsOnTheWay(const JournalFile& file, bool exists, const std::vector<uint8_t>& present);

// Brings an open file to the journal's after image (not for a removed file): every range written, the
// length set, the file synced. syncs is raised for the sync.
FsError CompleteFile(FileHandle& handle, const JournalFile& file, int& syncs);
