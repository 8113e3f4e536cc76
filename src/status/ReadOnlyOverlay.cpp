#include "status/ReadOnlyOverlay.h"

#include <algorithm>
#include <cstring>

namespace {

class ImageHandle : public FileHandle {
  public:
    explicit ImageHandle(std::shared_ptr<ReadOnlyOverlay::Image> image) : image_(std::move(image)) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        if (n == 0) return FsOk();
        std::memset(buffer, 0, n);
        const auto& bytes = image_->bytes;
        const auto start = static_cast<size_t>(offset);
        if (start < bytes.size())
            std::memcpy(buffer, bytes.data() + start, std::min(n, bytes.size() - start));
        return FsOk();
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        auto& bytes = image_->bytes;
        const auto start = static_cast<size_t>(offset);
        if (bytes.size() < start + n) bytes.resize(start + n, 0);
        if (n > 0) std::memcpy(bytes.data() + start, buffer, n);
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        size = static_cast<int64_t>(image_->bytes.size());
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        image_->bytes.resize(static_cast<size_t>(std::max<int64_t>(length, 0)), 0);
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
    std::shared_ptr<ReadOnlyOverlay::Image> image_;
};

std::string DirectoryOf(const std::string& path, char separator) {
    const auto at = path.find_last_of(separator);
    if (at == std::string::npos) return ".";
    return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

}  // namespace

FsError ReadOnlyOverlay::ImageOf(const std::string& path, std::shared_ptr<Image>& image) {
    if (auto found = images_.find(path); found != images_.end()) {
        image = found->second;
        return FsOk();
    }
    image = std::make_shared<Image>();
    EntryInfo info;
    below_.Inspect(path, info);
    if (info.kind != EntryKind::Missing) {
        std::unique_ptr<FileHandle> file;
        if (FsError error = below_.Open(path, OpenFor::Read, file)) return error;
        int64_t size = 0;
        if (FsError error = file->Size(size)) return error;
        image->bytes.resize(static_cast<size_t>(size));
        if (size > 0) {
            if (FsError error = file->ReadAt(0, image->bytes.data(), image->bytes.size())) return error;
        }
        image->exists = true;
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
            below_.Inspect(DirectoryOf(path, Separator()), directory);
            return {
                directory.target == EntryKind::Directory ? DosError::FileNotFound : DosError::PathNotFound,
                "No such file or directory"};
        }
        EntryInfo directory;
        below_.Inspect(DirectoryOf(path, Separator()), directory);
        if (directory.target != EntryKind::Directory)
            return {DosError::PathNotFound, "No such file or directory"};
        image->exists = true;
        image->bytes.clear();
    }
    if (mode == OpenFor::Truncate) image->bytes.clear();
    file = std::make_unique<ImageHandle>(image);
    return FsOk();
}

FsError ReadOnlyOverlay::Inspect(const std::string& path, EntryInfo& info) {
    const auto found = images_.find(path);
    if (found == images_.end()) return below_.Inspect(path, info);
    info = EntryInfo{};
    if (!found->second->exists) return FsOk();
    below_.Inspect(path, info);
    if (info.kind != EntryKind::SymbolicLink) info.kind = EntryKind::Regular;
    info.target = EntryKind::Regular;
    info.size = static_cast<int64_t>(found->second->bytes.size());
    return FsOk();
}

FsError ReadOnlyOverlay::List(const std::string& directory, std::vector<std::string>& names) {
    if (FsError error = below_.List(directory, names)) return error;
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
    source->bytes.clear();
    return FsOk();
}

FsError ReadOnlyOverlay::Unlink(const std::string& path) {
    std::shared_ptr<Image> image;
    if (FsError error = ImageOf(path, image)) return error;
    if (!image->exists) return {DosError::FileNotFound, "No such file or directory"};
    image->exists = false;
    image->bytes.clear();
    return FsOk();
}
