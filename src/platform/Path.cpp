/*
 * Finds the native path for a name typed in any letter case, and holds the helpers that join and
 * cut paths. ResolveTyped takes the root off the name, splits the rest and walks down one
 * directory at a time; LookUpEntry tries each part as written, then lists the directory and lets
 * MatchAmong choose. No state is kept between calls, so each lookup asks the file system again.
 */
#include "platform/Path.h"

#include <algorithm>
#include <cctype>

namespace {

std::vector<std::string> SplitComponents(const std::string& name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which a byte above 127 can
        // be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

FsError Inspected(FileSystem& fs, const std::string& path, bool& exists) {
    EntryInfo info;
    const FsError error = fs.Inspect(path, info);
    // Tests the entry's own kind, not its target, so a symbolic link that leads nowhere still
    // exists. After an error exists is false, so look at the error first.
    exists = !error && info.kind != EntryKind::Missing;
    return error;
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name, char separator) {
    // "/", "C:\" and "\\server\share\" end in their separator; "C:" is the
    // current directory of drive C, where "C:\" would be its root.
    const char last = directory.empty() ? '\0' : directory.back();
    if (last == '/' || last == separator || (separator == '\\' && last == ':')) return directory + name;
    return directory + separator + name;
}

std::string LastComponent(const std::string& path, char separator) {
    const size_t at = path.find_last_of(std::string("/") + separator);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string PlainFileName(const std::string& path, char separator) {
    std::string name = LastComponent(path, separator);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string DirectoryOfPath(const FileSystem& fs, const std::string& path) {
    size_t root = 0;
    fs.RootOf(path, root);
    const size_t at = path.find_last_of(std::string("/") + fs.Separator());
    if (at == std::string::npos || at < root) return root > 0 ? path.substr(0, root) : ".";
    return path.substr(0, at);
}

// A name that is not found comes back as it was given, without an error, so the caller can still
// build a path from it.
EntryLookup LookUpEntry(FileSystem& fs, const std::string& directory, const std::string& name,
                        NameKind kind) {
    if (name == "." || name == "..") return {name, {}, {}};
    // A typed name that exists as written needs no listing.
    if (kind == NameKind::Typed) {
        bool exists = false;
        if (const FsError error = Inspected(fs, JoinPath(directory, name, fs.Separator()), exists))
            return {name, {}, error};
        // Returning here also means that other entries differing only in case are not reported as
        // clashing.
        if (exists) return {name, {}, {}};
    }
    std::vector<std::string> entries;
    const FsError listed = fs.List(directory.empty() ? "." : directory, entries);
    // A directory that is not there holds no entries: the name is missing.
    // Any other error of the listing leaves the name unknown.
    if (listed.dos == DosError::PathNotFound || listed.dos == DosError::FileNotFound) return {name, {}, {}};
    if (listed) return {name, {}, listed};
    return MatchAmong(entries, name);
}

EntryLookup MatchAmong(const std::vector<std::string>& entries, const std::string& name) {
    EntryLookup result{name, {}, {}};
    if (name == "." || name == "..") return result;
    std::vector<std::string> matches;
    for (const std::string& entry : entries) {
        if (EqualNoCase(entry, name)) matches.push_back(entry);
    }
    // List promises no order; sorting makes the choice the same each time. For "save.dat" among
    // "Save.dat" and "SAVE.DAT", the result is "SAVE.DAT", and both are listed as clashing.
    std::sort(matches.begin(), matches.end());
    if (matches.empty()) return result;
    const bool exact = std::find(matches.begin(), matches.end(), name) != matches.end();
    result.entry = exact ? name : matches.front();
    if (matches.size() > 1) result.clashing = matches;
    return result;
}

// The walk goes on past errors and missing parts, so the path always covers the whole typed name.
// Only the first error and the first clash are kept.
PathLookup ResolveTyped(FileSystem& fs, const std::string& baseDirectory, const std::string& typed) {
    PathLookup result;
    size_t rootLength = 0;
    const std::string root = fs.RootOf(typed, rootLength);
    // A rooted name ignores the base directory. An empty base becomes "." because JoinPath would
    // put a separator in front of the name and make it a rooted one.
    result.path = rootLength > 0 ? root : (baseDirectory.empty() ? "." : baseDirectory);
    for (const std::string& part : SplitComponents(typed.substr(rootLength))) {
        const EntryLookup found = LookUpEntry(fs, result.path, part, NameKind::Typed);
        if (found.error && result.error.ok()) result.error = found.error;
        if (!found.clashing.empty() && result.clashing.empty()) {
            result.clashDirectory = result.path;
            result.clashing = found.clashing;
        }
        // The next part is looked up under the spelling found on disk, not the typed one.
        result.path = JoinPath(result.path, found.entry, fs.Separator());
    }
    return result;
}

std::string CurrentDirectory() {
    return SystemFileSystem().CurrentDirectory();
}
