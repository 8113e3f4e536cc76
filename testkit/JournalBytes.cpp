/*
 * Lets code that reads journals from a file work on a byte vector, and fills a journal entry from
 * two images of a file. For a state, a read-only handle over the caller's vector feeds a block
 * reader, and ReadJournal leaves the answer in the contents. For an entry, the changed ranges are
 * found first, since both digests then skip them.
 */
#include "testkit/JournalBytes.h"

#include <algorithm>
#include <cstring>

namespace {

// A journal held in memory, read as a file.
class BytesHandle : public FileHandle {
  public:
    explicit BytesHandle(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        auto* out = static_cast<uint8_t*>(buffer);
        // Filled with zeros first, so that a read past the end still succeeds: of 10 bytes held, 8
        // asked for at offset 6 give 4 bytes and 4 zeros.
        std::fill(out, out + n, uint8_t{0});
        const auto size = static_cast<int64_t>(bytes_.size());
        if (offset < size) {
            const size_t k = static_cast<size_t>(std::min<int64_t>(size - offset, static_cast<int64_t>(n)));
            std::memcpy(out, bytes_.data() + offset, k);
        }
        return FsOk();
    }
    FsError WriteAt(int64_t, const void*, size_t) override { return {DosError::BadFileNumber, "read only"}; }
    FsError Size(int64_t& size) override {
        size = static_cast<int64_t>(bytes_.size());
        return FsOk();
    }
    FsError Resize(int64_t) override { return {DosError::BadFileNumber, "read only"}; }
    FsError Reserve(int64_t, int64_t) override { return FsOk(); }
    FsError Sync() override { return FsOk(); }
    FsError TryLock() override { return FsOk(); }
    FsError QueryLock(LockState& state) override {
        state = LockState::Free;
        return FsOk();
    }

  private:
    // Borrowed, not copied: the vector has to outlive the handle.
    const std::vector<uint8_t>& bytes_;
};

// The digest of image[0, end) without the bytes of the ranges.
uint64_t DigestOutside(const std::vector<uint8_t>& image, int64_t end,
                       const std::vector<JournalRange>& ranges, int format) {
    JournalDigest digest(format);
    DigestOutsideRanges(digest, image.data(), 0, end, ranges);
    return digest.Value();
}

}  // namespace

JournalState JournalStateOf(const std::vector<uint8_t>& bytes) {
    BytesHandle handle(bytes);
    BlockReader reader(handle, static_cast<int64_t>(bytes.size()));
    JournalContents contents;
    // The error is dropped because the state left in the contents is the whole answer.
    DropError(ReadJournal(reader, contents));
    return contents.state;
}

void DescribeChange(JournalFile& file, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                    int format) {
    file.beforeLength = static_cast<int64_t>(before.size());
    file.afterLength = static_cast<int64_t>(after.size());
    file.ranges.clear();
    AddChangedRanges(file, 0, before.data(), before.size(), after.data(), after.size());
    // One digest spans the whole old file, the other just the length both images share: 100 bytes
    // cut to 60 give [0, 100) and [0, 60).
    file.untouchedDigest = DigestOutside(before, file.beforeLength, file.ranges, format);
    file.keptDigest =
        DigestOutside(before, std::min(file.beforeLength, file.afterLength), file.ranges, format);
}
