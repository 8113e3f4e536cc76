// DOS-style names on a POSIX file system: "\" and "/" both separate components,
// and each component is matched case-insensitively against what is on disk.
#pragma once
#include <string>

// Resolves a DOS-style name to a POSIX path. A relative name is taken from
// baseDirectory (a POSIX path). Each existing component is matched
// case-insensitively (an exact-case match wins); components that do not exist
// are kept as written, so a file created under that name gets it.
std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName);

// True when the name (resolved as above) is an existing directory.
bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName);

// True when a directory search for the name finds an entry (file or directory).
bool FileExists(const std::string& baseDirectory, const std::string& dosName);

// The process's current working directory, as the system reports it.
std::string CurrentDirectory();
