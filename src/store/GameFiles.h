// One game directory: as the host typed it, in the DOS form the log lines
// show (GamePath, e.g. "GAME1\"), and resolved once to a native directory;
// plus the current directory, where PLANET.NM and HULLSPEC.DAT live. Every
// file of a game is named, looked for and opened through it, and through its
// FileSystem, never by rejoining strings. The typed directory is found as
// typed (the exact spelling first, then the one entry differing in case); a
// file is found by its DOS name, whatever the case on disk. Names that match
// several entries are clashes, which the programs check before they change
// anything. A look-up lists the directory: when that listing (or a look at
// the entry) fails, the name is neither found nor missing, and the error is
// handed back as the error it is; only a name no entry matches is missing.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "store/ForwardingFileSystem.h"

// Where a file of the game is looked for.
enum class Where {
    GameDirectory,     // GamePath + name
    CurrentDirectory,  // the name alone, from the current directory
};

// A name that stands for several entries of one directory.
struct NameClash {
    std::string name;                // as looked for (typed, or the DOS name)
    std::vector<std::string> paths;  // the native paths of the entries, in name order
};

class GameFiles {
  public:
    // typed: the game directory as given (empty: the current directory);
    // gamePath: its DOS form for log lines; currentDirectory: a native path,
    // where relative names start.
    GameFiles(FileSystem& fs, std::string currentDirectory, std::string typed, std::string gamePath);

    // The same game directory, as resolved here, through another file system
    // (a transaction over this one): nothing is looked up again.
    GameFiles Through(FileSystem& fs) const {
        GameFiles through = *this;
        through.fs_ = &fs;
        return through;
    }

    FileSystem& System() const { return *fs_; }
    const std::string& Typed() const { return typed_; }
    const std::string& GamePath() const { return gamePath_; }
    const std::string& CurrentDirectory() const { return currentDirectory_; }
    // The native path of the game directory.
    const std::string& Directory() const { return directory_; }
    // False too when the directory could not be looked up.
    bool DirectoryExists() const;
    // The error of looking the typed directory up, component by component.
    const FsError& DirectoryError() const { return directoryError_; }
    // A component of the typed directory that matches several entries and
    // none exactly (the directory then stands for none of them).
    const std::optional<NameClash>& DirectoryClash() const { return directoryClash_; }

    // The name for log lines: GamePath + name in the game directory, the name
    // alone in the current directory.
    std::string DosName(const std::string& name, Where where = Where::GameDirectory) const;
    // The native path of the file (a missing file keeps its name as written),
    // or the error of looking it up.
    FsError Find(const std::string& name, std::string& path, Where where = Where::GameDirectory) const;
    // Whether a directory search finds an entry of that name (any kind), or
    // the error of the search.
    FsError Exists(const std::string& name, bool& exists, Where where = Where::GameDirectory) const;
    // Opens the file found by its DOS name; a failed look-up is the open's error.
    FsError Open(const std::string& name, OpenFor mode, std::unique_ptr<FileHandle>& file,
                 Where where = Where::GameDirectory) const;

    // The first of the files that exists in two or more spellings in its
    // directory: one DOS file with several contents; or the first directory
    // that could not be listed (error, and the first name looked for there).
    struct ClashCheck {
        std::optional<NameClash> clash;
        FsError error;
        std::string name;
        Where where = Where::GameDirectory;
    };
    ClashCheck FileClash(const std::vector<std::pair<std::string, Where>>& files) const;

  private:
    const std::string& DirectoryFor(Where where) const {
        return where == Where::GameDirectory ? directory_ : currentBase_;
    }

    FileSystem* fs_;
    std::string currentDirectory_;
    std::string currentBase_;  // the current directory as names are joined to it
    std::string typed_;
    std::string gamePath_;
    std::string directory_;
    std::optional<NameClash> directoryClash_;
    FsError directoryError_;
};

// A run's file system over the machine's: each directory listed once and
// its names kept, so that the look-ups of a run (every file found by its DOS
// name) list the game directory once instead of at each name. Every creation,
// removal or rename made through it drops every listing kept; everything
// else is the machine's own answer. For a process that holds the game: a
// file another program creates meanwhile is not seen.
class ListingCache : public ForwardingFileSystem {
  public:
    explicit ListingCache(FileSystem& base) : ForwardingFileSystem(base) {}

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override;
    FsError List(const std::string& directory, std::vector<std::string>& names) override;
    FsError Rename(const std::string& from, const std::string& to) override;
    FsError Unlink(const std::string& path) override;

  private:
    std::map<std::string, std::vector<std::string>> listed_;
};
