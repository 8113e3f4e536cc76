// DOS-style names on a POSIX file system: "\" and "/" both separate components,
// and each component is matched case-insensitively against what is on disk.
// Every look-up goes through a FileSystem (its Inspect and List), so it works
// alike on the machine's disk and on a test file system.
#pragma once
#include <string>

#include "platform/FileSystem.h"

// Resolves a DOS-style name to a native path. A relative name is taken from
// baseDirectory (a native path). Each existing component is matched
// case-insensitively (an exact-case match wins); components that do not exist
// are kept as written, so a file created under that name gets it.
std::string ResolveDosPath(FileSystem& fs, const std::string& baseDirectory, const std::string& dosName);

// The entry of directory (a native path) that name stands for: the exact
// spelling when it exists, otherwise the first case-insensitive match in name
// order, otherwise name itself.
std::string MatchEntry(FileSystem& fs, const std::string& directory, const std::string& name);

// directory joined with one entry name.
std::string JoinPath(const std::string& directory, const std::string& name);

// The same on the machine's own file system (tools and tests).
std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName);

// True when the name (resolved as above) is an existing directory.
bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName);

// True when a directory search for the name finds an entry (file or directory).
bool FileExists(const std::string& baseDirectory, const std::string& dosName);

// The process's current working directory, as the system reports it.
std::string CurrentDirectory();
