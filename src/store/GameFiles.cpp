/*
 * Turns the DOS names of a game's files into native paths and opens or checks them there. The
 * constructor resolves the typed directory once and keeps the path, error or clash it got; later
 * look-ups join names to that stored path. Find does the look-up that Exists and Open build on,
 * while FileClash matches many names against one listing per directory. ListingCache sits below
 * such look-ups and answers repeated listings from memory until a change made through it drops
 * them.
 */
#include "store/GameFiles.h"

#include <map>

#include "platform/Path.h"

// currentBase_ is built from the member currentDirectory_, declared before it and so already set;
// the parameter has been moved from by then.
GameFiles::GameFiles(FileSystem& fs, std::string currentDirectory, std::string typed, std::string gamePath)
    : fs_(&fs),
      currentDirectory_(std::move(currentDirectory)),
      currentBase_(currentDirectory_.empty() ? "." : currentDirectory_),
      typed_(std::move(typed)),
      gamePath_(std::move(gamePath)) {
    const PathLookup found = ResolveTyped(fs, currentDirectory_, typed_);
    directory_ = found.path;
    directoryError_ = found.error;
    if (!found.clashing.empty()) {
        NameClash clash;
        clash.name = typed_;
        for (const std::string& entry : found.clashing)
            clash.paths.push_back(JoinPath(found.clashDirectory, entry, fs.Separator()));
        directoryClash_ = clash;
    }
}

bool GameFiles::DirectoryExists() const {
    EntryInfo info;
    return directoryError_.ok() && !fs_->Inspect(directory_, info) && info.target == EntryKind::Directory;
}

std::string GameFiles::DosName(const std::string& name, Where where) const {
    return where == Where::GameDirectory ? gamePath_ + name : name;
}

FsError GameFiles::Find(const std::string& name, std::string& path, Where where) const {
    const std::string& directory = DirectoryFor(where);
    const EntryLookup found = LookUpEntry(*fs_, directory, name, NameKind::Dos);
    // The path is filled in even when the look-up failed, so callers test the returned error
    // before using it.
    path = JoinPath(directory, found.entry, fs_->Separator());
    return found.error;
}

FsError GameFiles::Exists(const std::string& name, bool& exists, Where where) const {
    // Set first, so that every error return leaves it false.
    exists = false;
    std::string path;
    if (FsError e = Find(name, path, where)) return e;
    EntryInfo info;
    if (FsError e = fs_->Inspect(path, info)) return e;
    exists = info.kind != EntryKind::Missing;
    return FsOk();
}

FsError GameFiles::Open(const std::string& name, OpenFor mode, std::unique_ptr<FileHandle>& file,
                        Where where) const {
    std::string path;
    if (FsError e = Find(name, path, where)) return e;
    return fs_->Open(path, mode, file);
}

GameFiles::ClashCheck GameFiles::FileClash(const std::vector<std::pair<std::string, Where>>& files) const {
    ClashCheck check;
    // Each directory is listed once for all its names.
    std::map<Where, std::vector<std::string>> listed;
    for (const auto& [name, where] : files) {
        const std::string& directory = DirectoryFor(where);
        if (!listed.count(where)) {
            const FsError error = fs_->List(directory, listed[where]);
            // A directory that is not there holds no entries.
            if (error.dos == DosError::PathNotFound || error.dos == DosError::FileNotFound) {
                // The empty list stays in the map, so further names there count as missing without
                // another listing.
                listed[where].clear();
            } else if (error) {
                check.error = error;
                check.name = name;
                check.where = where;
                return check;
            }
        }
        const EntryLookup found = MatchAmong(listed[where], name);
        if (found.clashing.empty()) continue;
        NameClash clash;
        clash.name = name;
        for (const std::string& entry : found.clashing)
            clash.paths.push_back(JoinPath(directory, entry, fs_->Separator()));
        check.clash = clash;
        return check;
    }
    return check;
}

FsError ListingCache::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    // Dropped before the call, so a failed creation costs only a new listing. Other modes keep the
    // listings.
    if (mode == OpenFor::Create || mode == OpenFor::Truncate) listed_.clear();
    return base_.Open(path, mode, file);
}

FsError ListingCache::List(const std::string& directory, std::vector<std::string>& names) {
    // The key is the path as spelled: one directory written two ways is listed twice.
    const auto kept = listed_.find(directory);
    if (kept != listed_.end()) {
        names = kept->second;
        return FsOk();
    }
    // A listing that failed is asked again at the next look-up.
    if (FsError e = base_.List(directory, names)) return e;
    listed_.emplace(directory, names);
    return FsOk();
}

FsError ListingCache::Rename(const std::string& from, const std::string& to) {
    // All listings go, as the two paths may lie in different directories.
    listed_.clear();
    return base_.Rename(from, to);
}

FsError ListingCache::Unlink(const std::string& path) {
    listed_.clear();
    return base_.Unlink(path);
}
