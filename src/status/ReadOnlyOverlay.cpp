/*
 * Each path that is opened, renamed or unlinked gets one Image in images_, made by ImageOf and
 * found there from then on. The handles given out by Open share that Image, so a write through one
 * is seen by the others and by Inspect. Inspect and List put the images over what the file system
 * below reports. A path that is gone keeps its Image with exists false, which hides the file still
 * present below.
 */
#include "status/ReadOnlyOverlay.h"

#include <algorithm>

#include "platform/Path.h"

namespace {

using Image = ReadOnlyOverlay::Image;

void Empty(Image& image) {
    image.below.reset();
    image.bytes.Empty();
}

class ImageHandle : public FileHandle {
  public:
    explicit ImageHandle(std::shared_ptr<Image> image) : image_(std::move(image)) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        // A negative offset fails even when n is 0, because this test comes first.
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        if (n == 0) return FsOk();
        // The handle below is null for a new or emptied file, whose bytes then come from memory
        // alone.
        return image_->bytes.Read(image_->below.get(), offset, static_cast<uint8_t*>(buffer), n);
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileMode, "negative offset"};
        image_->bytes.Write(offset, static_cast<const uint8_t*>(buffer), n);
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        size = image_->bytes.length;
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        // A negative length counts as 0.
        image_->bytes.Resize(std::max<int64_t>(length, 0));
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
    // Shared with images_: when Rename puts another Image under the path, a handle already open
    // keeps this one alive.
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
    DropError(base_.Inspect(path, info));
    // A missing path is recorded too, with exists and readOnlyBelow false, so a file can later be
    // created there.
    if (info.kind != EntryKind::Missing) {
        std::unique_ptr<FileHandle> file;
        if (FsError error = base_.Open(path, OpenFor::Read, file)) return error;
        int64_t size = 0;
        if (FsError error = file->Size(size)) return error;
        image->below = std::move(file);
        image->bytes.visible = image->bytes.length = size;
        image->exists = true;
        image->readOnlyBelow = !base_.MayWrite(path);
    }
    // Recorded only once everything has succeeded; after a failed Open or Size the next call tries
    // the file below again.
    images_[path] = image;
    return FsOk();
}

FsError ReadOnlyOverlay::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    std::shared_ptr<Image> image;
    if (FsError error = ImageOf(path, image)) return error;
    if (!image->exists) {
        if (mode == OpenFor::Read || mode == OpenFor::ReadWrite) {
            EntryInfo directory;
            // The directory is looked up below and judged by target, so a link to a directory
            // counts as one.
            DropError(base_.Inspect(DirectoryOfPath(*this, path), directory));
            return {
                directory.target == EntryKind::Directory ? DosError::FileNotFound : DosError::PathNotFound,
                "No such file or directory"};
        }
        EntryInfo directory;
        DropError(base_.Inspect(DirectoryOfPath(*this, path), directory));
        if (directory.target != EntryKind::Directory)
            return {DosError::PathNotFound, "No such file or directory"};
        image->exists = true;
        // A handle left open across Unlink still writes into this Image, so it is emptied again
        // before the name comes back.
        Empty(*image);
    }
    // Tested before the truncation, so a refused open leaves the contents as they were.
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
    // After a rename or a creation the path may not exist below, so an error here is dropped and
    // kind, target and size are set from the Image.
    DropError(base_.Inspect(path, info));
    if (info.kind != EntryKind::SymbolicLink) info.kind = EntryKind::Regular;
    info.target = EntryKind::Regular;
    info.size = found->second->bytes.length;
    return FsOk();
}

FsError ReadOnlyOverlay::List(const std::string& directory, std::vector<std::string>& names) {
    if (FsError error = base_.List(directory, names)) return error;
    const std::string prefix = directory + Separator();
    for (const auto& [path, image] : images_) {
        // Keeps direct children only: with directory "game" and separator "/", "game/a" passes
        // while "game/sub/a" is skipped.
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
    // Copied before the source is emptied; the copy holds its own reference to the handle below,
    // which therefore stays open. The source's readOnlyBelow goes with it, and whatever Image the
    // target had is replaced.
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
    // Cleared so that a file created later under this name can be written.
    image->readOnlyBelow = false;
    Empty(*image);
    return FsOk();
}
