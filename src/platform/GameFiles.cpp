/*
 * Ties file names to the directories of one FileSystem and asks about them or opens them there.
 * The typed text is resolved to a directory once, at construction, while PathOf runs a name
 * through MatchEntry at each call; Exists and Open both build on that path.
 */
#include "platform/GameFiles.h"

#include "platform/Path.h"

GameFiles::GameFiles(FileSystem& fs, std::string currentDirectory, std::string typed, std::string gamePath)
    : fs_(&fs),
      currentDirectory_(std::move(currentDirectory)),
      currentBase_(currentDirectory_.empty() ? "." : currentDirectory_),
      typed_(std::move(typed)),
      gamePath_(std::move(gamePath)),
      directory_(ResolveDosPath(fs, currentDirectory_, typed_)) {}

bool GameFiles::DirectoryExists() const {
    EntryInfo info;
    // The target is tested, not the entry's own kind, so a symbolic link to a directory counts.
    return !fs_->Inspect(directory_, info) && info.target == EntryKind::Directory;
}

std::string GameFiles::DosName(const std::string& name, Where where) const {
    return where == Where::GameDirectory ? gamePath_ + name : name;
}

std::string GameFiles::PathOf(const std::string& name, Where where) const {
    const std::string& directory = DirectoryFor(where);
    return JoinPath(directory, MatchEntry(*fs_, directory, name));
}

bool GameFiles::Exists(const std::string& name, Where where) const {
    EntryInfo info;
    return !fs_->Inspect(PathOf(name, where), info) && info.kind != EntryKind::Missing;
}

FsError GameFiles::Open(const std::string& name, OpenFor mode, std::unique_ptr<FileHandle>& file,
                        Where where) const {
    return fs_->Open(PathOf(name, where), mode, file);
}
