#include "status/ReadOnlyOverlay.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/Extents.h"
#include "platform/Path.h"

namespace {

using Image = ReadOnlyOverlay::Image;

// Cuts the image to length bytes.
void CutTo(Image& image, int64_t length) {
    image.length = length;
    image.belowVisible = std::min(image.belowVisible, length);
    auto run = image.written.lower_bound(length);
    image.written.erase(run, image.written.end());
    if (!image.written.empty()) {
        auto& [at, bytes] = *image.written.rbegin();
        if (at + static_cast<int64_t>(bytes.size()) > length) bytes.resize(static_cast<size_t>(length - at));
    }
}

void Empty(Image& image) {
    image.below.reset();
    CutTo(image, 0);
}

class ImageHandle : public FileHandle {
  public:
    explicit ImageHandle(std::shared_ptr<Image> image) : image_(std::move(image)) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        if (n == 0) return FsOk();
        auto* out = static_cast<uint8_t*>(buffer);
        std::memset(out, 0, n);
        const Image& image = *image_;
        const int64_t end = offset + static_cast<int64_t>(n);
        const int64_t fromBelow = std::min(end, image.belowVisible) - offset;
        if (fromBelow > 0 && image.below) {
            if (FsError e = image.below->ReadAt(offset, out, static_cast<size_t>(fromBelow))) return e;
        }
        // The written runs over [offset, end).
        auto run = image.written.upper_bound(offset);
        if (run != image.written.begin()) --run;
        for (; run != image.written.end() && run->first < end; ++run) {
            const int64_t from = std::max(offset, run->first);
            const int64_t to = std::min(end, run->first + static_cast<int64_t>(run->second.size()));
            if (from < to)
                std::memcpy(out + (from - offset), run->second.data() + (from - run->first),
                            static_cast<size_t>(to - from));
        }
        return FsOk();
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        Image& image = *image_;
        const auto* in = static_cast<const uint8_t*>(buffer);
        const int64_t end = offset + static_cast<int64_t>(n);
        image.length = std::max(image.length, end);
        if (n == 0) return FsOk();
        WriteExtent(image.written, offset, in, n);
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        size = image_->length;
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        length = std::max<int64_t>(length, 0);
        if (length < image_->length)
            CutTo(*image_, length);
        else
            image_->length = length;
        return FsOk();
    }
    FsError Reserve(int64_t, int64_t) override { return FsOk(); }
    FsError Sync() override { return FsOk(); }
    FsError TryLock() override { return FsOk(); }
    FsError QueryLock(LockState& state) override {
        state = LockState::Free;
        return FsOk();
    }

  private:
    std::shared_ptr<Image> image_;
};

}  // namespace

FsError ReadOnlyOverlay::ImageOf(const std::string& path, std::shared_ptr<Image>& image) {
    if (auto found = images_.find(path); found != images_.end()) {
        image = found->second;
        return FsOk();
    }
    image = std::make_shared<Image>();
    EntryInfo info;
    IgnoreError(base_.Inspect(path, info));
    if (info.kind != EntryKind::Missing) {
        std::unique_ptr<FileHandle> file;
        if (FsError error = base_.Open(path, OpenFor::Read, file)) return error;
        int64_t size = 0;
        if (FsError error = file->Size(size)) return error;
        image->below = std::move(file);
        image->belowVisible = image->length = size;
        image->exists = true;
        image->readOnlyBelow = !base_.MayWrite(path);
    }
    images_[path] = image;
    return FsOk();
}

FsError ReadOnlyOverlay::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    std::shared_ptr<Image> image;
    if (FsError error = ImageOf(path, image)) return error;
    if (!image->exists) {
        if (mode == OpenFor::Read || mode == OpenFor::ReadWrite) {
            EntryInfo directory;
            IgnoreError(base_.Inspect(DirectoryOfPath(*this, path), directory));
            return {
                directory.target == EntryKind::Directory ? DosError::FileNotFound : DosError::PathNotFound,
                "No such file or directory"};
        }
        EntryInfo directory;
        IgnoreError(base_.Inspect(DirectoryOfPath(*this, path), directory));
        if (directory.target != EntryKind::Directory)
            return {DosError::PathNotFound, "No such file or directory"};
        image->exists = true;
        Empty(*image);
    }
    if (mode != OpenFor::Read && image->readOnlyBelow)
        return {DosError::PermissionDenied, "Permission denied"};
    if (mode == OpenFor::Truncate) Empty(*image);
    file = std::make_unique<ImageHandle>(image);
    return FsOk();
}

FsError ReadOnlyOverlay::Inspect(const std::string& path, EntryInfo& info) {
    const auto found = images_.find(path);
    if (found == images_.end()) return base_.Inspect(path, info);
    info = EntryInfo{};
    if (!found->second->exists) return FsOk();
    IgnoreError(base_.Inspect(path, info));
    if (info.kind != EntryKind::SymbolicLink) info.kind = EntryKind::Regular;
    info.target = EntryKind::Regular;
    info.size = found->second->length;
    return FsOk();
}

FsError ReadOnlyOverlay::List(const std::string& directory, std::vector<std::string>& names) {
    if (FsError error = base_.List(directory, names)) return error;
    const std::string prefix = directory + Separator();
    for (const auto& [path, image] : images_) {
        if (path.rfind(prefix, 0) != 0 || path.find(Separator(), prefix.size()) != std::string::npos)
            continue;
        const std::string name = path.substr(prefix.size());
        const auto listed = std::find(names.begin(), names.end(), name);
        if (image->exists && listed == names.end()) names.push_back(name);
        if (!image->exists && listed != names.end()) names.erase(listed);
    }
    return FsOk();
}

FsError ReadOnlyOverlay::Rename(const std::string& from, const std::string& to) {
    std::shared_ptr<Image> source;
    if (FsError error = ImageOf(from, source)) return error;
    if (!source->exists) return {DosError::FileNotFound, "No such file or directory"};
    auto moved = std::make_shared<Image>(*source);
    images_[to] = moved;
    source->exists = false;
    source->readOnlyBelow = false;
    Empty(*source);
    return FsOk();
}

FsError ReadOnlyOverlay::Unlink(const std::string& path) {
    std::shared_ptr<Image> image;
    if (FsError error = ImageOf(path, image)) return error;
    if (!image->exists) return {DosError::FileNotFound, "No such file or directory"};
    image->exists = false;
    image->readOnlyBelow = false;
    Empty(*image);
    return FsOk();
}
