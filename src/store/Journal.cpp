// The journal's byte layout (little-endian) and the checks recovery makes with
// it. Every length read from a journal is checked against what is left of it,
// so a damaged journal is torn, never a cause to read out of bounds.
#include "store/Journal.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'L', '0', '1'};
// The same list, of an undo.
constexpr char kUndoListMagic[8] = {'F', 'S', 'J', 'R', 'N', 'U', '0', '1'};
constexpr char kCommitMagic[8] = {'F', 'S', 'C', 'O', 'M', 'M', 'I', 'T'};
constexpr size_t kCommitSize = 8 + 8 + 8;
// Equal runs shorter than this between two changes are written again rather
// than splitting the range.
constexpr int64_t kJoinGap = 16;
// Ranges at most this many bytes apart are written to the file as one.
constexpr int64_t kCoalesceGap = 4096;

class Writer {
  public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + n);
    }
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    std::vector<uint8_t> out;
};

class Reader {
  public:
    Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
    bool Bytes(void* data, size_t n) {
        if (n > end_ - at_) return Fail();
        if (n > 0) std::memcpy(data, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool Vector(std::vector<uint8_t>& v, uint32_t n) {
        if (n > end_ - at_) return Fail();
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
        return true;
    }
    size_t At() const { return at_; }
    bool ok() const { return ok_; }

  private:
    bool Fail() {
        ok_ = false;
        return false;
    }
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = 0;
    bool ok_ = true;
};

bool DecodeList(const std::vector<uint8_t>& bytes, Journal& journal, size_t& listEnd) {
    Reader r(bytes, bytes.size());
    char magic[8];
    if (!r.Bytes(magic, 8)) return false;
    journal.undo = std::memcmp(magic, kUndoListMagic, 8) == 0;
    if (!journal.undo && std::memcmp(magic, kListMagic, 8) != 0) return false;
    uint32_t count = 0;
    if (!r.U32(count)) return false;
    journal.files.clear();
    for (uint32_t i = 0; i < count; ++i) {
        JournalFile file;
        uint32_t pathLength = 0;
        uint8_t flags = 0;
        uint32_t ranges = 0;
        std::vector<uint8_t> path;
        if (!r.U32(pathLength) || !r.Vector(path, pathLength) || !r.U8(flags) || !r.I64(file.beforeLength) ||
            !r.I64(file.afterLength) || !r.U64(file.untouchedDigest) || !r.U64(file.keptDigest) ||
            !r.U32(ranges))
            return false;
        if (file.beforeLength < 0 || file.afterLength < 0) return false;
        file.path.assign(path.begin(), path.end());
        file.created = (flags & 1) != 0;
        file.removed = (flags & 2) != 0;
        for (uint32_t k = 0; k < ranges; ++k) {
            JournalRange range;
            uint32_t afterLength = 0, beforeLength = 0;
            if (!r.I64(range.offset) || !r.U32(afterLength) || !r.U32(beforeLength) ||
                !r.Vector(range.after, afterLength) || !r.Vector(range.before, beforeLength))
                return false;
            if (range.offset < 0 || beforeLength > afterLength ||
                range.offset + static_cast<int64_t>(afterLength) > file.afterLength)
                return false;
            file.ranges.push_back(std::move(range));
        }
        journal.files.push_back(std::move(file));
    }
    const size_t checked = r.At();
    uint64_t checksum = 0;
    if (!r.U64(checksum) || checksum != DigestBytes(bytes.data(), checked, kDigestSeed)) return false;
    listEnd = r.At();
    return true;
}

bool InRange(const std::vector<JournalRange>& ranges, int64_t p, const JournalRange** found) {
    // Ranges are in ascending order and do not overlap.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), p,
                               [](int64_t v, const JournalRange& range) { return v < range.offset; });
    if (it == ranges.begin()) return false;
    --it;
    if (p >= it->offset + static_cast<int64_t>(it->after.size())) return false;
    *found = &*it;
    return true;
}

// The digest of image[0, end) without the bytes of the ranges.
uint64_t DigestOutside(const std::vector<uint8_t>& image, int64_t end,
                       const std::vector<JournalRange>& ranges) {
    StreamDigest digest;
    DigestOutsideRanges(digest, image.data(), 0, end, ranges);
    return digest.Value();
}

}  // namespace

uint64_t DigestBytes(const uint8_t* bytes, size_t n, uint64_t seed) {
    uint64_t h = seed;
    for (size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    // A final mix, so that digests of different lengths spread apart.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void StreamDigest::Add(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h_ ^= bytes[i];
        h_ *= 0x100000001b3ull;
    }
}

uint64_t StreamDigest::Value() const {
    uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void DigestOutsideRanges(StreamDigest& digest, const uint8_t* bytes, int64_t from, int64_t to,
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

std::vector<uint8_t> EncodeJournalList(const Journal& journal) {
    Writer w;
    w.Bytes(journal.undo ? kUndoListMagic : kListMagic, 8);
    w.U32(static_cast<uint32_t>(journal.files.size()));
    for (const JournalFile& file : journal.files) {
        w.U32(static_cast<uint32_t>(file.path.size()));
        w.Bytes(file.path.data(), file.path.size());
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
    w.U64(DigestBytes(w.out.data(), w.out.size(), kDigestSeed));
    return w.out;
}

std::vector<uint8_t> EncodeCommitRecord(const std::vector<uint8_t>& list) {
    Writer w;
    w.Bytes(kCommitMagic, 8);
    w.U64(list.size());
    w.U64(DigestBytes(list.data(), list.size(), ~kDigestSeed));
    return w.out;
}

JournalState DecodeJournal(const std::vector<uint8_t>& bytes, Journal& journal) {
    size_t listEnd = 0;
    if (!DecodeList(bytes, journal, listEnd)) {
        journal.files.clear();
        return JournalState::Torn;
    }
    if (bytes.size() - listEnd != kCommitSize) return JournalState::Prepared;
    const std::vector<uint8_t> list(bytes.begin(), bytes.begin() + static_cast<int64_t>(listEnd));
    const std::vector<uint8_t> expected = EncodeCommitRecord(list);
    if (!std::equal(expected.begin(), expected.end(), bytes.begin() + static_cast<int64_t>(listEnd)))
        return JournalState::Prepared;
    return JournalState::Committed;
}

void AddChangedRanges(JournalFile& file, int64_t offset, const uint8_t* before, size_t beforeN,
                      const uint8_t* after, size_t afterN) {
    const auto n = static_cast<int64_t>(afterN);
    const auto known = static_cast<int64_t>(beforeN);
    // Bytes past the old end always count as changed: a range must say what
    // the file is to hold there.
    auto differs = [&](int64_t i) {
        return i >= known || offset + i >= file.beforeLength ||
               before[static_cast<size_t>(i)] != after[static_cast<size_t>(i)];
    };
    int64_t p = 0;
    while (p < n) {
        if (!differs(p)) {
            ++p;
            continue;
        }
        int64_t end = p + 1;
        int64_t equalRun = 0;
        for (int64_t q = end; q < n && equalRun < kJoinGap; ++q) {
            if (differs(q)) {
                end = q + 1;
                equalRun = 0;
            } else {
                ++equalRun;
            }
        }
        JournalRange range;
        range.offset = offset + p;
        range.after.assign(after + p, after + end);
        const int64_t beforeEnd = std::min(end, std::min(known, file.beforeLength - offset));
        if (beforeEnd > p) range.before.assign(before + p, before + beforeEnd);
        file.ranges.push_back(std::move(range));
        p = end;
    }
}

bool IsOnTheWay(const JournalFile& file, bool exists, const std::vector<uint8_t>& present) {
    if (!exists) return file.created || file.removed;  // not created yet, or removed already
    if (file.removed) {
        return static_cast<int64_t>(present.size()) == file.beforeLength &&
               DigestOutside(present, file.beforeLength, file.ranges) == file.untouchedDigest;
    }
    const auto length = static_cast<int64_t>(present.size());
    const int64_t low = std::min(file.beforeLength, file.afterLength);
    const int64_t high = std::max(file.beforeLength, file.afterLength);
    if (length < low || length > high) return false;
    if (length >= file.beforeLength) {
        if (DigestOutside(present, file.beforeLength, file.ranges) != file.untouchedDigest) return false;
    } else {
        // Shorter than before: only the final cut makes it so.
        if (length != file.afterLength) return false;
        if (DigestOutside(present, length, file.ranges) != file.keptDigest) return false;
    }
    for (int64_t p = 0; p < length; ++p) {
        const uint8_t byte = present[static_cast<size_t>(p)];
        const JournalRange* range = nullptr;
        if (InRange(file.ranges, p, &range)) {
            const auto i = static_cast<size_t>(p - range->offset);
            if (byte == range->after[i]) continue;
            if (i < range->before.size() ? byte == range->before[i] : byte == 0) continue;
            return false;
        }
        if (p >= file.beforeLength && byte != 0) return false;
    }
    return true;
}

FsError CompleteFile(FileHandle& handle, const JournalFile& file, int& syncs) {
    // Ranges close together go out as one write: the bytes between them are
    // the file's own, read back from it and written unchanged.
    std::vector<uint8_t> run;
    for (size_t i = 0; i < file.ranges.size();) {
        const JournalRange& first = file.ranges[i];
        int64_t end = first.offset + static_cast<int64_t>(first.after.size());
        size_t last = i + 1;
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
            if (range.offset > at) {
                if (FsError e = handle.ReadAt(at, run.data() + (at - first.offset),
                                              static_cast<size_t>(range.offset - at)))
                    return e;
            }
            std::copy(range.after.begin(), range.after.end(), run.begin() + (range.offset - first.offset));
            at = range.offset + static_cast<int64_t>(range.after.size());
        }
        if (FsError e = handle.WriteAt(first.offset, run.data(), run.size())) return e;
        i = last;
    }
    int64_t length = 0;
    if (FsError e = handle.Size(length)) return e;
    if (length != file.afterLength) {
        if (FsError e = handle.Resize(file.afterLength)) return e;
    }
    ++syncs;
    return handle.Sync();
}
