// The host's AUXHOST2.INI as the add-on reads it: lines ended by CR LF (or LF
// alone), each split at blanks and tabs into a program and its argument; the
// line that starts farspan is known by its program's file name. The host
// starts its add-ons from its own directory, the one that holds PLANET.NM
// and HULLSPEC.DAT, so the argument is a game directory as seen from there.
#pragma once
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// The lines of the file's text; a last line without an end is a line too.
std::vector<std::string> SplitHostLines(const std::string& text);

// Whether a line of the host's AUXHOST2.INI starts farspan: its first word
// names FARSPAN.EXE or FARSPAN, in any directory and any case
// ("farspan", "c:\vgap\FARSPAN.EXE", "/usr/local/bin/farspan.exe").
bool StartsFarspan(const std::string& line);

// The game directory a line gives farspan: its second word (empty: none, the
// host's own directory).
std::string HostLineArgument(const std::string& line);

// The line that starts farspan for the game directory pathText, made from
// the line that did: a first word with a directory is kept as the host wrote
// it, any other becomes "FARSPAN.EXE"; the argument is pathText.
std::string FarspanLineFrom(const std::string& line, const std::string& pathText);

// Whether the host's AUXHOST2.INI line "FARSPAN.EXE <path>" can carry the
// path: the host splits that line at blanks, so a path with a blank or a tab
// cannot be carried.
bool CanBeCarriedOnTheHostLine(const std::string& path);

// Whether a typed game directory is the current directory itself: empty, or
// "." alone ("./", ".\" too).
bool NamesTheCurrentDirectory(const std::string& typed);

// Whether the native directory holds PLANET.NM or HULLSPEC.DAT (in any case):
// the host's own directory; or the error of listing it (a missing directory
// holds neither).
FsError IsHostDirectory(FileSystem& fs, const std::string& directory, bool& host);

// The native directory above directory, and the last component of directory
// (empty for a root, which has none above it).
std::string ParentDirectory(FileSystem& fs, const std::string& directory);
std::string LastComponent(const std::string& directory);

// Whether two native paths stand for one directory: the same device and
// inode where the system has them, the same path otherwise.
bool SameDirectory(FileSystem& fs, const std::string& a, const std::string& b);
