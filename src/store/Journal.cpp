// The journal's byte layout (little-endian), and its reading: in blocks, every
// length checked against what is left of the journal and against overflow, so
// that no journal, however damaged, is a cause to read out of bounds or to
// hold more than its entries' facts.
#include "store/Journal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "store/ByteReader.h"
#include "store/ByteWriter.h"

namespace {

// The list's magic: 03 digests words; 02 names files by plain name and says
// the run's kind; 01, an older journal, named them by native path.
constexpr char kListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'L', '0', '3'};
constexpr char kPlainNameListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kOldListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'L', '0', '1'};
constexpr char kOldUndoListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'U', '0', '1'};
constexpr char kCommitMagic[8] = {'F', 'S', 'C', 'O', 'M', 'M', 'I', 'T'};
constexpr char kAppliedMagic[8] = {'F', 'S', 'A', 'P', 'P', 'L', 'I', 'D'};
constexpr uint64_t kAppliedSeed = 0x9e3779b97f4a7c15ull;
constexpr size_t kBlock = kJournalBlock;
// The longest name (an older journal's native path) held in memory.
constexpr size_t kMaxHeldName = 32 * 1024;
// Ranges at most this many bytes apart are written to the file as one.
constexpr int64_t kCoalesceGap = 4096;

// Reads the list in order, feeding every byte to the digests the checksum
// and the commit and applied records are made of.
class ListReader {
  public:
    explicit ListReader(BlockReader& journal) : journal_(journal) {}

    // The magic, read before the digests can be chosen: they start with it.
    bool Magic(char (&magic)[8]) {
        if (journal_.Length() < 8) return Fail();
        if (!journal_.Read(0, magic, 8, error_)) return Fail();
        at_ = 8;
        return true;
    }
    void Start(int format, const char (&magic)[8]) {
        list_ = JournalDigest(format, kDigestSeed);
        commit_ = JournalDigest(format, ~kDigestSeed);
        applied_ = JournalDigest(format, kAppliedSeed);
        Feed(reinterpret_cast<const uint8_t*>(magic), 8);
    }

    bool Bytes(void* out, size_t n) {
        if (failed_) return false;
        if (n > static_cast<uint64_t>(journal_.Length() - at_)) return Fail();
        if (n == 0) return true;
        if (!journal_.Read(at_, out, n, error_)) return Fail();
        Feed(static_cast<const uint8_t*>(out), n);
        at_ += static_cast<int64_t>(n);
        return true;
    }
    // Reads n bytes, keeping at most the first keep of them in held.
    bool Keep(uint64_t n, size_t keep, std::string& held) {
        if (failed_) return false;
        if (n > static_cast<uint64_t>(journal_.Length() - at_)) return Fail();
        held.clear();
        while (n > 0) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(n, kBlock));
            block_.resize(piece);
            if (!Bytes(block_.data(), piece)) return false;
            if (held.size() < keep)
                held.append(reinterpret_cast<const char*>(block_.data()),
                            std::min(piece, keep - held.size()));
            n -= piece;
        }
        return true;
    }
    bool Skip(uint64_t n) {
        std::string none;
        return Keep(n, 0, none);
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        return Bytes(b, 4) && ByteReader(b, 4).U32(v);
    }
    bool U64(uint64_t& v) {
        uint8_t b[8];
        return Bytes(b, 8) && ByteReader(b, 8).U64(v);
    }
    // Signed as the journal writes it: a negative length is read, and found not to fit.
    bool I64(int64_t& v) {
        uint64_t u = 0;
        if (!U64(u)) return false;
        v = static_cast<int64_t>(u);
        return true;
    }

    int64_t At() const { return at_; }
    uint64_t ListDigest() const { return list_.Value(); }
    uint64_t CommitDigest() const { return commit_.Value(); }
    uint64_t AppliedDigest() const { return applied_.Value(); }
    // Past the checksum only the commit and applied records' digests go on.
    void EndList() { listEnded_ = true; }
    const FsError& Error() const { return error_; }

  private:
    bool Fail() {
        failed_ = true;
        return false;
    }
    void Feed(const uint8_t* bytes, size_t n) {
        // The stored checksum is not part of the list's own digest but is part of the other two,
        // matching EncodeCommitRecord and EncodeAppliedRecord, which digest the encoded list with
        // its checksum at the end.
        if (!listEnded_) list_.Add(bytes, n);
        commit_.Add(bytes, n);
        applied_.Add(bytes, n);
    }

    BlockReader& journal_;
    int64_t at_ = 0;
    bool failed_ = false;
    bool listEnded_ = false;
    FsError error_;
    JournalDigest list_;
    JournalDigest commit_;
    JournalDigest applied_;
    std::vector<uint8_t> block_;
};

// A record that closes the list: its magic, the list's length, a digest of the list.
std::vector<uint8_t> ClosingRecord(const char* magic, uint64_t listLength, uint64_t digest) {
    // Three fields of 8 bytes make the 24 of kCommitRecordSize and kAppliedRecordSize; the
    // reader's buffer and its comparisons rest on that size.
    ByteWriter w;
    w.Bytes(magic, 8);
    w.U64(listLength);
    w.U64(digest);
    return w.out;
}

// Whether range k of an entry is one a run writes: inside the file's new
// length, after the one before it, its before bytes exactly those below the
// old length.
bool RangeFits(const JournalEntry& file, int64_t offset, uint32_t afterLength, uint32_t beforeLength,
               int64_t previousEnd) {
    // previousEnd starts at 0, so this also refuses a negative offset. The length is tested before
    // it is subtracted, which keeps the difference from going negative, and subtracting avoids the
    // overflow that offset + afterLength could have.
    if (offset < previousEnd || afterLength == 0 || afterLength > file.afterLength ||
        offset > file.afterLength - static_cast<int64_t>(afterLength))
        return false;
    // With an old length of 100, a range at 90 with 20 new bytes must carry exactly 10 old ones; a
    // range at 100 or beyond must carry none.
    const int64_t below = std::clamp<int64_t>(file.beforeLength - offset, 0, afterLength);
    return beforeLength == below;
}

bool EntryFits(const JournalEntry& file) {
    // Bit 1 is created and bit 2 removed; any other bit, or both together, does not fit.
    if ((file.flags & ~3u) != 0 || (file.created && file.removed)) return false;
    if (file.beforeLength < 0 || file.afterLength < 0) return false;
    if (file.created && file.beforeLength != 0) return false;
    // A removed file has no new content, so it can have neither a new length nor ranges.
    if (file.removed && (file.afterLength != 0 || file.rangeCount != 0)) return false;
    return !file.nameTooLong;
}

// The format a list's magic names (0: none of ours).
int FormatOf(const char* magic) {
    if (std::memcmp(magic, kListMagic, 8) == 0) return 3;
    if (std::memcmp(magic, kPlainNameListMagic, 8) == 0) return 2;
    if (std::memcmp(magic, kOldListMagic, 8) == 0 || std::memcmp(magic, kOldUndoListMagic, 8) == 0) return 1;
    return 0;
}

int FormatOfList(const std::vector<uint8_t>& list) {
    return list.size() >= 8 ? FormatOf(reinterpret_cast<const char*>(list.data())) : kJournalFormat;
}

uint64_t ListDigest(const std::vector<uint8_t>& list, size_t n, uint64_t seed) {
    JournalDigest digest(FormatOfList(list), seed);
    digest.Add(list.data(), n);
    return digest.Value();
}

}  // namespace

uint64_t DigestBytes(const uint8_t* bytes, size_t n, uint64_t seed) {
    StreamDigest digest(seed);
    digest.Add(bytes, n);
    return digest.Value();
}

void StreamDigest::Add(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h_ ^= bytes[i];
        h_ *= 0x100000001b3ull;
    }
}

uint64_t StreamDigest::Value() const {
    // A final mix, so that digests of different lengths spread apart.
    uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void DigestOutsideRanges(JournalDigest& digest, const uint8_t* bytes, int64_t from, int64_t to,
                         const std::vector<JournalRange>& ranges) {
    // Ranges are in ascending order and do not overlap: start at the first
    // one that ends past from.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), from, [](int64_t v, const JournalRange& range) {
        return v < range.offset + static_cast<int64_t>(range.after.size());
    });
    int64_t at = from;
    for (; it != ranges.end() && it->offset < to; ++it) {
        if (it->offset > at) digest.Add(bytes + (at - from), static_cast<size_t>(it->offset - at));
        at = std::max(at, it->offset + static_cast<int64_t>(it->after.size()));
    }
    if (to > at) digest.Add(bytes + (at - from), static_cast<size_t>(to - at));
}

bool IsPlainFileName(const std::string& name) {
    // The length is counted in bytes, not characters.
    if (name.empty() || name.size() > kMaxJournalName || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // The test for control characters comes first because strchr would also find a zero byte,
        // at the end of its list. Bytes from 0x80 up pass, so UTF-8 names are accepted.
        if (u < 0x20 || u == 0x7f || std::strchr("<>:\"/\\|?*", c) != nullptr) return false;
    }
    // Windows drops a final dot or blank: the name would be another file's.
    if (name.back() == '.' || name.back() == ' ') return false;
    // A device name stands for the device whatever its extension, and blanks
    // before the extension are dropped.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    // Makes the comparison blind to case: "nul .txt" has been cut to "nul" by now and becomes
    // "NUL", which is refused.
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices) {
        if (base == device) return false;
    }
    // Only a single digit after the prefix makes a device, so COM1 is refused while COM10 and COMA
    // are plain names.
    if (base.size() >= 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0)) {
        const std::string number = base.substr(3);
        // COM0 to COM9, and the superscript digits Windows also takes (UTF-8).
        if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return false;
        if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3") return false;
    }
    return true;
}

std::vector<uint8_t> EncodeJournalList(const Journal& journal) {
    // The list is held once at its length, the checksum's eight bytes
    // included, never grown by doubling: it can be the run's largest buffer.
    size_t length = 8 + 1 + 4 + 8;
    for (const JournalFile& file : journal.files) {
        length += 4 + file.name.size() + 1 + 4 * 8 + 4;
        for (const JournalRange& range : file.ranges)
            length += 8 + 4 + 4 + range.after.size() + range.before.size();
    }
    ByteWriter w;
    w.out.reserve(length);
    w.Bytes(journal.format == 2 ? kPlainNameListMagic : kListMagic, 8);
    w.U8(static_cast<uint8_t>(journal.kind));
    w.U32(static_cast<uint32_t>(journal.files.size()));
    for (const JournalFile& file : journal.files) {
        w.U32(static_cast<uint32_t>(file.name.size()));
        w.Bytes(file.name.data(), file.name.size());
        w.U8(static_cast<uint8_t>((file.created ? 1 : 0) | (file.removed ? 2 : 0)));
        w.I64(file.beforeLength);
        w.I64(file.afterLength);
        w.U64(file.untouchedDigest);
        w.U64(file.keptDigest);
        w.U32(static_cast<uint32_t>(file.ranges.size()));
        for (const JournalRange& range : file.ranges) {
            w.I64(range.offset);
            w.U32(static_cast<uint32_t>(range.after.size()));
            w.U32(static_cast<uint32_t>(range.before.size()));
            w.Bytes(range.after.data(), range.after.size());
            w.Bytes(range.before.data(), range.before.size());
        }
    }
    return SealJournalList(std::move(w.out));
}

std::vector<uint8_t> SealJournalList(std::vector<uint8_t> body) {
    ByteWriter w;
    w.out = std::move(body);
    w.U64(ListDigest(w.out, w.out.size(), kDigestSeed));
    return w.out;
}

std::vector<uint8_t> EncodeCommitRecord(const std::vector<uint8_t>& list) {
    return ClosingRecord(kCommitMagic, list.size(), ListDigest(list, list.size(), ~kDigestSeed));
}

std::vector<uint8_t> EncodeAppliedRecord(const std::vector<uint8_t>& list) {
    return ClosingRecord(kAppliedMagic, list.size(), ListDigest(list, list.size(), kAppliedSeed));
}

bool BlockReader::Read(int64_t offset, void* out, size_t n, FsError& error) {
    // n is held against the length first, so the subtraction cannot go negative; comparing offset
    // with the difference avoids overflowing offset + n.
    if (offset < 0 || n > static_cast<uint64_t>(length_) || offset > length_ - static_cast<int64_t>(n)) {
        error = {DosError::InputPastEnd, "Past the end of the journal"};
        return false;
    }
    if (n == 0) return true;
    // A read of a block or more goes straight to the caller's buffer and leaves the window as it
    // is, still valid for later small reads.
    if (n >= kBlock) {
        error = file_.ReadAt(offset, out, n);
        return error.ok();
    }
    const auto windowEnd = windowAt_ + static_cast<int64_t>(window_.size());
    // The window starts out empty, so the first small read always fills it.
    if (offset < windowAt_ || offset + static_cast<int64_t>(n) > windowEnd) {
        const auto size =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kBlock), length_ - offset));
        // The new window begins at offset and holds a whole block, or less at the journal's end.
        // As n is below a block and within the length, the window always covers the read that
        // caused it.
        window_.resize(size);
        windowAt_ = offset;
        error = file_.ReadAt(offset, window_.data(), size);
        if (!error.ok()) {
            // Emptied so that no later read is served from bytes that were never properly read.
            window_.clear();
            return false;
        }
    }
    std::memcpy(out, window_.data() + (offset - windowAt_), n);
    return true;
}

FsError ReadJournal(BlockReader& journal, JournalContents& contents) {
    contents = JournalContents{};
    if (journal.Length() > kMaxJournalLength) {
        contents.state = JournalState::Damaged;
        return FsOk();
    }
    ListReader r(journal);
    // A list that does not read whole is torn; one whose checksum holds but
    // whose facts no run writes is damaged.
    // A torn list keeps its kind once that is read: an undone save is told as one.
    JournalKind seen = JournalKind::Run;
    auto torn = [&]() -> FsError {
        const FsError error = r.Error();
        contents = JournalContents{};
        contents.kind = seen;
        return error;
    };
    char magic[8];
    if (!r.Magic(magic)) return torn();
    const int format = FormatOf(magic);
    if (format == 0) return torn();
    r.Start(format, magic);
    uint8_t kind = static_cast<uint8_t>(JournalKind::Run);
    contents.format = format;
    contents.pathsNative = format == 1;
    if (std::memcmp(magic, kOldUndoListMagic, 8) == 0) kind = static_cast<uint8_t>(JournalKind::Undo);
    if (!contents.pathsNative && !r.U8(kind)) return torn();
    if (kind >= static_cast<uint8_t>(JournalKind::Run) && kind <= static_cast<uint8_t>(JournalKind::Undo))
        seen = static_cast<JournalKind>(kind);
    uint32_t count = 0;
    if (!r.U32(count)) return torn();
    if (count > kMaxJournalFiles) {
        contents = JournalContents{};
        contents.state = JournalState::Damaged;
        return FsOk();
    }
    bool fits =
        kind >= static_cast<uint8_t>(JournalKind::Run) && kind <= static_cast<uint8_t>(JournalKind::Undo);
    for (uint32_t i = 0; i < count; ++i) {
        JournalEntry file;
        uint32_t nameLength = 0;
        if (!r.U32(nameLength)) return torn();
        const size_t keep = contents.pathsNative ? kMaxHeldName : kMaxJournalName + 1;
        if (!r.Keep(nameLength, keep, file.name)) return torn();
        file.nameTooLong = nameLength > file.name.size();
        if (!r.U8(file.flags) || !r.I64(file.beforeLength) || !r.I64(file.afterLength) ||
            !r.U64(file.untouchedDigest) || !r.U64(file.keptDigest) || !r.U32(file.rangeCount))
            return torn();
        file.created = (file.flags & 1) != 0;
        file.removed = (file.flags & 2) != 0;
        fits = fits && EntryFits(file);
        file.rangesAt = r.At();
        int64_t previousEnd = 0;
        for (uint32_t k = 0; k < file.rangeCount; ++k) {
            int64_t offset = 0;
            uint32_t afterLength = 0, beforeLength = 0;
            if (!r.I64(offset) || !r.U32(afterLength) || !r.U32(beforeLength) ||
                !r.Skip(uint64_t{afterLength} + beforeLength))
                return torn();
            if (fits && !RangeFits(file, offset, afterLength, beforeLength, previousEnd)) fits = false;
            if (fits) previousEnd = offset + afterLength;
        }
        contents.files.push_back(std::move(file));
    }
    const uint64_t checksum = r.ListDigest();
    r.EndList();
    uint64_t stored = 0;
    if (!r.U64(stored) || stored != checksum) return torn();
    contents.listLength = r.At();
    contents.kind = static_cast<JournalKind>(kind);
    if (!fits) {
        contents.state = JournalState::Damaged;
        return FsOk();
    }

    // After the list: nothing, or the commit record (whole or cut), then the
    // applied record (whole or cut). More is no journal a run writes.
    const int64_t tail = journal.Length() - contents.listLength;
    if (tail > static_cast<int64_t>(kCommitRecordSize + kAppliedRecordSize)) {
        contents.state = JournalState::Damaged;
        return FsOk();
    }
    const auto listLength = static_cast<uint64_t>(contents.listLength);
    const std::vector<uint8_t> commit = ClosingRecord(kCommitMagic, listLength, r.CommitDigest());
    const std::vector<uint8_t> applied = ClosingRecord(kAppliedMagic, listLength, r.AppliedDigest());
    uint8_t found[kCommitRecordSize + kAppliedRecordSize];
    FsError error;
    if (!journal.Read(contents.listLength, found, static_cast<size_t>(tail), error)) return error;
    contents.commitRecord = commit;
    contents.appliedRecord = applied;
    if (tail < static_cast<int64_t>(kCommitRecordSize) || !std::equal(commit.begin(), commit.end(), found)) {
        contents.state = JournalState::Prepared;
    } else if (tail == static_cast<int64_t>(kCommitRecordSize + kAppliedRecordSize) &&
               std::equal(applied.begin(), applied.end(), found + kCommitRecordSize)) {
        contents.state = JournalState::Applied;
    } else {
        contents.state = JournalState::Committed;  // an applied record cut short changes nothing
    }
    return FsOk();
}

bool RangeCursor::Next(JournalRangeAt& range, FsError& error) {
    if (left_ == 0) return false;
    uint8_t b[16];
    if (!journal_.Read(at_, b, sizeof b, error)) return false;
    ByteReader r(b, sizeof b);
    uint64_t offset = 0;
    r.U64(offset);
    r.U32(range.afterLength);
    r.U32(range.beforeLength);
    range.offset = static_cast<int64_t>(offset);
    range.afterAt = at_ + 16;
    range.beforeAt = range.afterAt + range.afterLength;
    at_ = range.beforeAt + range.beforeLength;
    if (at_ > journal_.Length()) {
        error = {DosError::InputPastEnd, "Past the end of the journal"};
        return false;
    }
    --left_;
    return true;
}

bool LooksApplied(BlockReader& journal) {
    constexpr auto kTail = static_cast<int64_t>(kCommitRecordSize + kAppliedRecordSize);
    if (journal.Length() < kTail + 8 || journal.Length() > kMaxJournalLength) return false;
    uint8_t b[kTail];
    FsError error;
    if (!journal.Read(journal.Length() - kTail, b, sizeof b, error)) return false;
    const auto listLength = static_cast<uint64_t>(journal.Length() - kTail);
    uint64_t committed = 0, applied = 0;
    ByteReader(b + 8, 8).U64(committed);
    ByteReader(b + 32, 8).U64(applied);
    return std::memcmp(b, kCommitMagic, 8) == 0 && committed == listLength &&
           std::memcmp(b + 24, kAppliedMagic, 8) == 0 && applied == listLength;
}

void AddChangedRanges(JournalFile& file, int64_t offset, const uint8_t* before, size_t beforeN,
                      const uint8_t* after, size_t afterN) {
    const auto known = static_cast<int64_t>(beforeN);
    // Bytes past the old end always count as changed: a range must say what
    // the file is to hold there.
    auto differs = [&](int64_t i) {
        return i >= known || offset + i >= file.beforeLength ||
               before[static_cast<size_t>(i)] != after[static_cast<size_t>(i)];
    };
    ForEachChangedRun(static_cast<int64_t>(afterN), differs, [&](int64_t p, int64_t end) {
        JournalRange range;
        range.offset = offset + p;
        range.after.assign(after + p, after + end);
        const int64_t beforeEnd = std::min(end, std::min(known, file.beforeLength - offset));
        if (beforeEnd > p) range.before.assign(before + p, before + beforeEnd);
        file.ranges.push_back(std::move(range));
    });
}

FsError WriteJournalRanges(FileHandle& handle, const JournalFile& file) {
    // Ranges close together go out as one write: the bytes between them are
    // the file's own, read back from it and written unchanged.
    std::vector<uint8_t> run;
    for (size_t i = 0; i < file.ranges.size();) {
        const JournalRange& first = file.ranges[i];
        int64_t end = first.offset + static_cast<int64_t>(first.after.size());
        size_t last = i + 1;
        // The second test keeps ranges that overlap or go backwards from being joined. With [0,
        // 10), [1000, 1010) and [9000, 9010), the first two go out as one write of 1010 bytes and
        // the third, 7990 bytes further on, by itself.
        while (last < file.ranges.size() && file.ranges[last].offset - end <= kCoalesceGap &&
               file.ranges[last].offset >= end) {
            end = file.ranges[last].offset + static_cast<int64_t>(file.ranges[last].after.size());
            ++last;
        }
        if (last == i + 1) {
            if (FsError e = handle.WriteAt(first.offset, first.after.data(), first.after.size())) return e;
            i = last;
            continue;
        }
        run.assign(static_cast<size_t>(end - first.offset), 0);
        int64_t at = first.offset;
        for (size_t k = i; k < last; ++k) {
            const JournalRange& range = file.ranges[k];
            // Only the gaps are read from the file, before the joined write goes out; the ranges
            // themselves come from the journal.
            if (range.offset > at) {
                if (FsError e = handle.ReadAt(at, run.data() + (at - first.offset),
                                              static_cast<size_t>(range.offset - at)))
                    return e;
            }
            std::copy(range.after.begin(), range.after.end(), run.begin() + (range.offset - first.offset));
            at = range.offset + static_cast<int64_t>(range.after.size());
        }
        // A failure here or above returns at once, with earlier writes already in the file;
        // writing the same ranges again gives the same bytes.
        if (FsError e = handle.WriteAt(first.offset, run.data(), run.size())) return e;
        i = last;
    }
    return FsOk();
}

bool MarkJournalApplied(FileSystem& fs, const std::string& journalPath, int64_t listLength,
                        const std::vector<uint8_t>& commitRecord, const std::vector<uint8_t>& appliedRecord,
                        int& syncs) {
    if (commitRecord.empty()) return false;
    std::unique_ptr<FileHandle> journal;
    if (fs.Open(journalPath, OpenFor::ReadWrite, journal)) return false;
    std::vector<uint8_t> records = commitRecord;
    records.insert(records.end(), appliedRecord.begin(), appliedRecord.end());
    if (journal->WriteAt(listLength, records.data(), records.size())) return false;
    if (journal->Resize(listLength + static_cast<int64_t>(records.size()))) return false;
    ++syncs;
    return !journal->Sync();
}

StoreFailure ApplyJournal(FileSystem& fs, JournalToApply& journal, int& syncs) {
    // Every file written first, its writeback started, then each synced: the
    // disk takes all the writes at once and the syncs wait for less.
    struct Written {
        FileHandle* handle;
        std::unique_ptr<FileHandle> opened;  // a file opened here, closed after its sync
        std::string name;
    };
    std::vector<Written> written;
    written.reserve(journal.Files());
    for (size_t i = 0; i < journal.Files(); ++i) {
        const FileToApply file = journal.File(i);
        const auto failed = [&](const FsError& e) { return StoreFailure::Writing(e, file.name); };
        if (file.removed) {
            if (file.open != nullptr) file.open->reset();
            const FsError e = fs.Unlink(file.path);
            if (e && e.dos != DosError::FileNotFound) return failed(e);
            continue;
        }
        std::unique_ptr<FileHandle> opened;
        FileHandle* handle = file.open != nullptr ? file.open->get() : nullptr;
        if (handle == nullptr) {
            if (FsError e = fs.Open(file.path, file.created ? OpenFor::Create : OpenFor::ReadWrite, opened))
                return failed(e);
            handle = opened.get();
        }
        if (StoreFailure f = journal.WriteRanges(i, *handle)) return f;
        int64_t length = 0;
        if (FsError e = handle->Size(length)) return failed(e);
        if (length != file.afterLength) {
            if (FsError e = handle->Resize(file.afterLength)) return failed(e);
        }
        handle->StartWriteback();
        written.push_back({handle, std::move(opened), file.name});
    }
    for (Written& file : written) {
        ++syncs;
        if (FsError e = file.handle->Sync()) return StoreFailure::Writing(e, file.name);
        file.opened.reset();
    }
    return {};
}
