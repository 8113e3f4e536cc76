#include "store/GameFiles.h"

#include <map>

#include "platform/Path.h"

GameFiles::GameFiles(FileSystem& fs, std::string currentDirectory, std::string typed, std::string gamePath)
    : fs_(&fs),
      currentDirectory_(std::move(currentDirectory)),
      currentBase_(currentDirectory_.empty() ? "." : currentDirectory_),
      typed_(std::move(typed)),
      gamePath_(std::move(gamePath)) {
    const PathLookup found = ResolveTyped(fs, currentDirectory_, typed_);
    directory_ = found.path;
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
    return !fs_->Inspect(directory_, info) && info.target == EntryKind::Directory;
}

std::string GameFiles::DosName(const std::string& name, Where where) const {
    return where == Where::GameDirectory ? gamePath_ + name : name;
}

std::string GameFiles::PathOf(const std::string& name, Where where) const {
    const std::string& directory = DirectoryFor(where);
    return JoinPath(directory, LookUpEntry(*fs_, directory, name, NameKind::Dos).entry, fs_->Separator());
}

bool GameFiles::Exists(const std::string& name, Where where) const {
    EntryInfo info;
    return !fs_->Inspect(PathOf(name, where), info) && info.kind != EntryKind::Missing;
}

FsError GameFiles::Open(const std::string& name, OpenFor mode, std::unique_ptr<FileHandle>& file,
                        Where where) const {
    return fs_->Open(PathOf(name, where), mode, file);
}

std::optional<NameClash> GameFiles::FileClash(const std::vector<std::pair<std::string, Where>>& files) const {
    // Each directory is listed once for all its names.
    std::map<Where, std::vector<std::string>> listed;
    for (const auto& [name, where] : files) {
        const std::string& directory = DirectoryFor(where);
        if (!listed.count(where) && fs_->List(directory, listed[where])) listed[where].clear();
        const EntryLookup found = MatchAmong(listed[where], name);
        if (found.clashing.empty()) continue;
        NameClash clash;
        clash.name = name;
        for (const std::string& entry : found.clashing)
            clash.paths.push_back(JoinPath(directory, entry, fs_->Separator()));
        return clash;
    }
    return std::nullopt;
}

bool CanBeCarriedOnTheHostLine(const std::string& path) {
    return path.find_first_of(" \t") == std::string::npos;
}
