// A file system that reads through to another and keeps every change in
// memory: a file opened for writing is read from below where it is not
// changed, and only the bytes written are held here (a huge file costs no
// more than what is written to it); new files, truncations, renames and
// removals live here too. Nothing ever reaches the file system below, which is only opened for
// reading; a file there that this process may not write is refused for writing here too, as
// the run would be. A dry run of the turn processor on it leaves the game as it was.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

class ReadOnlyOverlay : public FileSystem {
  public:
    explicit ReadOnlyOverlay(FileSystem& below) : below_(below) {}

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError Inspect(const std::string& path, EntryInfo& info) override;
    FsError List(const std::string& directory, std::vector<std::string>& names) override;
    FsError Rename(const std::string& from, const std::string& to) override;
    FsError Unlink(const std::string& path) override;
    FsError SyncDirectory(const std::string&) override { return FsOk(); }
    FsError ReadLink(const std::string& path, std::string& target) override {
        return below_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return below_.CurrentDirectory(); }
    bool MayWrite(const std::string& path) override { return below_.MayWrite(path); }
    char Separator() const override { return below_.Separator(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return below_.RootOf(name, length);
    }

    // A file as the overlay has it: the file below up to belowVisible, the
    // bytes written over it (runs that neither overlap nor touch, by
    // offset), zeros elsewhere, length bytes in all.
    struct Image {
        bool exists = false;
        std::shared_ptr<FileHandle> below;
        int64_t belowVisible = 0;
        int64_t length = 0;
        std::map<int64_t, std::vector<uint8_t>> written;
        bool readOnlyBelow = false;  // the file below may not be written: no open for writing either
    };

  private:
    // The overlay's image of path, read from below at first use.
    FsError ImageOf(const std::string& path, std::shared_ptr<Image>& image);

    FileSystem& below_;
    std::map<std::string, std::shared_ptr<Image>> images_;
};
