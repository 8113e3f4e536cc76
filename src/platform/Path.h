// Names on a POSIX file system found the way a host means them: "\" and "/"
// both separate components, a component the host typed is found in any case
// (the exact spelling first), and a DOS file name stands for every entry that
// differs from it in case only. Every look-up goes through a FileSystem (its
// Inspect and List), so it works alike on the machine's disk and on a test
// file system.
#pragma once
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// How a name is matched against a directory's entries.
enum class NameKind {
    // As the host typed it: the exact spelling wins, then the one entry that
    // differs in case only; several such entries and none exact clash.
    Typed,
    // A DOS file name (SHIP.HST): every entry that differs from it in case
    // only is the same DOS file, so two of them clash even beside the exact
    // spelling.
    Dos,
};

struct EntryLookup {
    // The entry to use: the match, or the name as written when nothing
    // matches (a file created under it gets that name). Among clashing
    // entries, the exact spelling or else the first in name order.
    std::string entry;
    // Two or more entries the name cannot choose between, in name order.
    std::vector<std::string> clashing;
    // The directory could not be listed (or the name looked at): the name is
    // then neither found nor missing, and entry is only the name as written.
    FsError error;
};

EntryLookup LookUpEntry(FileSystem& fs, const std::string& directory, const std::string& name, NameKind kind);
// The same for a DOS name among a directory's entries already listed.
EntryLookup MatchAmong(const std::vector<std::string>& entries, const std::string& name);

// A name resolved component by component from a base directory.
struct PathLookup {
    std::string path;  // the native path (missing components kept as written)
    // The first directory where a component clashed, and the entries there.
    std::string clashDirectory;
    std::vector<std::string> clashing;
    // The first listing or status error on the way (the path is then only
    // the name as written from there on).
    FsError error;
};

// Resolves a typed name to a native path. A relative name is taken from
// baseDirectory (a native path); each component is looked up as Typed.
PathLookup ResolveTyped(FileSystem& fs, const std::string& baseDirectory, const std::string& typed);

// directory joined with one entry name by the file system's separator, so
// that a path shown to the host has one kind of separator ("Z:\tmp\game1\SHIP.HST").
std::string JoinPath(const std::string& directory, const std::string& name, char separator);

// The last component of a native path, as written ("/" and the file
// system's separator both end a component).
std::string LastComponent(const std::string& path, char separator);
// The plain upper-case name of a native path's last component, as the log
// lines name files.
std::string PlainFileName(const std::string& path, char separator);
// The directory part of a native path (a root stays a root: "C:\\", "/";
// a bare name lies in ".").
std::string DirectoryOfPath(const FileSystem& fs, const std::string& path);

// The process's current working directory, as the system reports it.
std::string CurrentDirectory();
