// A file system that reads through to another and keeps every change in
// memory: a file opened for writing is read from below where it is not
// changed, and only the bytes written are held here (a huge file costs no
// more than what is written to it); new files, truncations, renames and
// removals live here too. Nothing ever reaches the file system below, which is only opened for
// reading; a file there that this process may not write is refused for writing here too, as
// the run would be. A dry run of the turn processor on it leaves the game as it was.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Extents.h"
#include "platform/FileSystem.h"
#include "store/ForwardingFileSystem.h"

class ReadOnlyOverlay : public ForwardingFileSystem {
  public:
    explicit ReadOnlyOverlay(FileSystem& below) : ForwardingFileSystem(below) {}

    // Links, the current directory, whether a file may be written and the
    // names' rules are those below.
    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError Inspect(const std::string& path, EntryInfo& info) override;
    FsError List(const std::string& directory, std::vector<std::string>& names) override;
    FsError Rename(const std::string& from, const std::string& to) override;
    FsError Unlink(const std::string& path) override;
    FsError SyncDirectory(const std::string&) override { return FsOk(); }

    // A file as the overlay has it: its image over the file below.
    struct Image {
        bool exists = false;
        std::shared_ptr<FileHandle> below;
        ExtentImage bytes;
        bool readOnlyBelow = false;  // the file below may not be written: no open for writing either
    };

  private:
    // The overlay's image of path, read from below at first use.
    FsError ImageOf(const std::string& path, std::shared_ptr<Image>& image);

    std::map<std::string, std::shared_ptr<Image>> images_;
};
