/*
 * Splits text into command lines, recognises those that start Farspan, takes out their argument
 * and composes new ones; it also answers questions about directories. Words end at blanks and tabs
 * with no quoting, so a caller asks CanBeCarriedOnTheHostLine before handing a path to
 * FarspanLineFrom, which does not check it. Nothing is kept between calls, and the directory
 * questions only look at the file system.
 */
#include "hostio/AuxHostLine.h"

#include <cctype>

#include "platform/Path.h"

namespace {

// The first word of a line, and where it ends: the host splits its lines at
// blanks and tabs.
std::string WordAt(const std::string& line, size_t from, size_t& end) {
    const size_t start = line.find_first_not_of(" \t", from);
    if (start == std::string::npos) {
        end = line.size();
        return "";
    }
    end = line.find_first_of(" \t", start);
    if (end == std::string::npos) end = line.size();
    return line.substr(start, end - start);
}

std::string FirstWord(const std::string& line) {
    size_t end = 0;
    return WordAt(line, 0, end);
}

// Where a word's directory ends: after its last backslash, slash or drive colon.
size_t FileNameStart(const std::string& word) {
    const size_t at = word.find_last_of("\\/:");
    return at == std::string::npos ? 0 : at + 1;
}

// An entry counts only when its target is a regular file, so a directory named PLANET.NM does not.
// Other lookup failures go back to the caller with holds still false.
FsError Holds(FileSystem& fs, const std::string& directory, const char* name, bool& holds) {
    holds = false;
    const EntryLookup found = LookUpEntry(fs, directory, name, NameKind::Dos);
    // A directory that is not there holds nothing.
    if (found.error.dos == DosError::PathNotFound || found.error.dos == DosError::FileNotFound) return FsOk();
    if (found.error) return found.error;
    EntryInfo info;
    if (FsError e = fs.Inspect(JoinPath(directory, found.entry, fs.Separator()), info)) return e;
    holds = info.target == EntryKind::Regular;
    return FsOk();
}

}  // namespace

std::vector<std::string> SplitHostLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line break adds no empty line, but empty lines in between are kept: "A\r\n\r\nB\n"
    // gives "A", "" and "B".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines end in CR LF; one edited on a POSIX machine may end in LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool StartsFarspan(const std::string& line) {
    const std::string word = FirstWord(line);
    std::string name = word.substr(FileNameStart(word));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "FARSPAN.EXE" || name == "FARSPAN";
}

std::string HostLineArgument(const std::string& line) {
    size_t end = 0;
    WordAt(line, 0, end);
    // The start is passed by value, so end can serve as both start and result. A line of one word
    // gives an empty argument.
    return WordAt(line, end, end);
}

std::string FarspanLineFrom(const std::string& line, const std::string& pathText) {
    const std::string word = FirstWord(line);
    // A word with a directory is kept as typed; a bare "farspan" becomes FARSPAN.EXE. Old
    // arguments are dropped.
    const std::string program = FileNameStart(word) > 0 ? word : "FARSPAN.EXE";
    return program + " " + pathText;
}

bool CanBeCarriedOnTheHostLine(const std::string& path) {
    return path.find_first_of(" \t") == std::string::npos;
}

bool NamesTheCurrentDirectory(const std::string& typed) {
    return typed.empty() || typed == "." || typed == "./" || typed == ".\\";
}

FsError IsHostDirectory(FileSystem& fs, const std::string& directory, bool& host) {
    host = false;
    // Either file is enough.
    for (const char* name : {"PLANET.NM", "HULLSPEC.DAT"}) {
        if (FsError e = Holds(fs, directory, name, host)) return e;
        if (host) return FsOk();
    }
    return FsOk();
}

std::string ParentDirectory(FileSystem& fs, const std::string& directory) {
    return JoinPath(directory, "..", fs.Separator());
}

std::string LastComponent(const std::string& directory) {
    // Trailing separators go first, so "C:\GAME\" gives "GAME", while "/" and "C:\" give an empty
    // name.
    std::string path = directory;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

bool SameDirectory(FileSystem& fs, const std::string& a, const std::string& b) {
    EntryInfo first, second;
    if (fs.Inspect(a, first) || fs.Inspect(b, second)) return false;
    if (first.target != EntryKind::Directory || second.target != EntryKind::Directory) return false;
    // Device and inode both zero are taken as no identity; then only identical spelling matches.
    if (first.device != 0 || first.inode != 0)
        return first.device == second.device && first.inode == second.inode;
    return a == b;
}
