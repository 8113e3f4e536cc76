// A copy is either loaded (bytes hold the whole file as it stands now) or
// not, and then every call goes through to the file below. A transfer that
// fails through a loaded copy leaves the file's bytes unknown: the copy is
// dropped and the file is read where it stands from then on.
#include "store/ReadCache.h"

#include <algorithm>
#include <cstring>

namespace {
#ifdef FARSPAN_COUNT_TRANSFERS
// One count for every cache in the process. Count runs before the call below, so a transfer that
// then fails is counted too.
int64_t transfers = 0;
#endif
void Count() {
#ifdef FARSPAN_COUNT_TRANSFERS
    ++transfers;
#endif
}
}  // namespace

#ifdef FARSPAN_COUNT_TRANSFERS
int64_t ReadCache::Transfers() {
    return transfers;
}
#endif

// The map and each open handle of the path hold this through a shared_ptr, so what one handle
// loads, writes or forgets the others see at once, and it outlives its map entry while a handle is
// open.
struct ReadCache::Copy {
    bool loaded = false;
    std::vector<uint8_t> bytes;

    void Forget() {
        loaded = false;
        bytes = {};
    }
};

class ReadCache::Handle : public ForwardingHandle {
  public:
    Handle(std::unique_ptr<FileHandle> file, std::shared_ptr<Copy> copy, int64_t limit)
        : ForwardingHandle(std::move(file)), copy_(std::move(copy)), limit_(limit) {}

    // From a loaded copy, bytes past the end read as zero and are no error: with 10 bytes held, 4
    // read at offset 8 give the last two bytes, then two zeros.
    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (!copy_->loaded || offset < 0) {
            Count();
            return file_->ReadAt(offset, buffer, n);
        }
        auto* out = static_cast<uint8_t*>(buffer);
        std::fill(out, out + n, uint8_t{0});
        const auto size = static_cast<int64_t>(copy_->bytes.size());
        if (offset < size) {
            const int64_t stop = std::min(size, offset + static_cast<int64_t>(n));
            std::memcpy(out, copy_->bytes.data() + offset, static_cast<size_t>(stop - offset));
        }
        return FsOk();
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        Count();
        // The file goes first: the copy takes the new bytes only once the file has them.
        if (FsError e = file_->WriteAt(offset, buffer, n)) {
            copy_->Forget();
            return e;
        }
        if (copy_->loaded && offset >= 0) {
            // A write past the end grows the copy with zeros: 4 bytes at offset 12 of a 10-byte
            // copy make it 16 long, bytes 10 and 11 zero.
            const auto end = static_cast<size_t>(offset) + n;
            if (end > copy_->bytes.size()) copy_->bytes.resize(end, 0);
            std::memcpy(copy_->bytes.data() + offset, buffer, n);
        }
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        if (!copy_->loaded) return file_->Size(size);
        size = static_cast<int64_t>(copy_->bytes.size());
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        if (FsError e = file_->Resize(length)) {
            copy_->Forget();
            return e;
        }
        if (copy_->loaded && length >= 0) copy_->bytes.resize(static_cast<size_t>(length), 0);
        return FsOk();
    }
    // One read of the whole file; a larger one than the limit stays where it is.
    FsError ReadWhole() override {
        if (copy_->loaded) return FsOk();
        int64_t size = 0;
        if (FsError e = file_->Size(size)) return e;
        // Success without a copy: the caller isn't told, and later reads go to the file.
        if (size > limit_) return FsOk();
        // Read into a local buffer, so a failed read leaves the copy unloaded, not half filled.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (size > 0) {
            Count();
            if (FsError e = file_->ReadAt(0, bytes.data(), bytes.size())) return e;
        }
        copy_->bytes = std::move(bytes);
        copy_->loaded = true;
        return FsOk();
    }

  private:
    std::shared_ptr<Copy> copy_;
    int64_t limit_;
};

FsError ReadCache::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    if (mode == OpenFor::Truncate) Drop(path);
    std::unique_ptr<FileHandle> opened;
    if (FsError e = base_.Open(path, mode, opened)) return e;
    // Reached only after a successful open, so a failed one adds no entry. A path new to the map
    // gets a null pointer here, filled next.
    std::shared_ptr<Copy>& copy = copies_[path];
    if (copy == nullptr) copy = std::make_shared<Copy>();
    file = std::make_unique<Handle>(std::move(opened), copy, limit_);
    return FsOk();
}

void ReadCache::Drop(const std::string& path) {
    const auto found = copies_.find(path);
    if (found == copies_.end()) return;
    // Erasing alone would not do: handles still open keep the copy and would go on answering from
    // the old bytes.
    found->second->Forget();
    copies_.erase(found);
}

FsError ReadCache::Rename(const std::string& from, const std::string& to) {
    // Both paths are about to hold something else. Dropping before the call means a failed rename
    // costs only a fresh read.
    Drop(from);
    Drop(to);
    return base_.Rename(from, to);
}

FsError ReadCache::Unlink(const std::string& path) {
    Drop(path);
    return base_.Unlink(path);
}
