// A file system and a file handle that pass every call to the ones below
// them: a layer over another (a cache, an overlay, the transaction) derives
// from them and overrides only the calls it changes.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

// The lower file system is held by reference and must outlive this layer. Each call goes straight
// to base_, not through this object's own overrides, so changing one call in a derived class
// leaves the others as they were.
class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& base) : base_(base) {}
    // A copy would share base_ but carry its own derived state: a copied ListingCache would keep
    // its listings when a rename goes through the other.
    ForwardingFileSystem(const ForwardingFileSystem&) = delete;
    ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

    // The handle comes straight from the lower file system, so its reads and writes bypass this
    // layer. A layer that has to see them overrides this call and wraps the handle.
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        return base_.Open(path, mode, file);
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override { return base_.Inspect(path, info); }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        return base_.List(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override { return base_.Rename(from, to); }
    FsError Unlink(const std::string& path) override { return base_.Unlink(path); }
    FsError SyncDirectory(const std::string& directory) override { return base_.SyncDirectory(directory); }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return base_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
    bool MayWrite(const std::string& path) override { return base_.MayWrite(path); }
    char Separator() const override { return base_.Separator(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return base_.RootOf(name, length);
    }

  protected:
    FileSystem& base_;  // the file system below
};

class ForwardingHandle : public FileHandle {
  public:
    // Takes over the handle, which must not be null: every call dereferences file_ without a
    // check.
    explicit ForwardingHandle(std::unique_ptr<FileHandle> file) : file_(std::move(file)) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        return file_->ReadAt(offset, buffer, n);
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        return file_->WriteAt(offset, buffer, n);
    }
    FsError Size(int64_t& size) override { return file_->Size(size); }
    FsError Resize(int64_t length) override { return file_->Resize(length); }
    FsError Reserve(int64_t offset, int64_t length) override { return file_->Reserve(offset, length); }
    FsError Sync() override { return file_->Sync(); }
    // Gives no result, so a caller learns of a failed write from the other calls, such as Sync.
    void StartWriteback() override { file_->StartWriteback(); }
    FsError TryLock() override { return file_->TryLock(); }
    FsError QueryLock(LockState& state) override { return file_->QueryLock(state); }
    FsError ReadWhole() override { return file_->ReadWhole(); }

  protected:
    // Const, so the handle cannot be swapped or given up early; it is destroyed together with this
    // wrapper.
    const std::unique_ptr<FileHandle> file_;  // the handle below
};
