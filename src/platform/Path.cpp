#include "platform/Path.h"

#include <cctype>
#include <vector>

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
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool Exists(FileSystem& fs, const std::string& path) {
    EntryInfo info;
    return !fs.Inspect(path, info) && info.kind != EntryKind::Missing;
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
    return (directory == "/" ? "/" : directory + "/") + name;
}

std::string MatchEntry(FileSystem& fs, const std::string& directory, const std::string& name) {
    if (name == "." || name == "..") return name;
    if (Exists(fs, JoinPath(directory, name))) return name;
    std::vector<std::string> entries;
    if (fs.List(directory.empty() ? "." : directory, entries)) return name;
    std::string best;
    for (const std::string& entry : entries) {
        if (EqualNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best.empty() ? name : best;
}

std::string ResolveDosPath(FileSystem& fs, const std::string& baseDirectory, const std::string& dosName) {
    const bool absolute = !dosName.empty() && (dosName[0] == '/' || dosName[0] == '\\');
    std::string path = absolute ? "/" : (baseDirectory.empty() ? "." : baseDirectory);
    for (const std::string& part : SplitComponents(dosName))
        path = JoinPath(path, MatchEntry(fs, path, part));
    return path;
}

std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName) {
    return ResolveDosPath(SystemFileSystem(), baseDirectory, dosName);
}

bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName) {
    EntryInfo info;
    const std::string path = ResolveDosPath(baseDirectory, dosName);
    return !SystemFileSystem().Inspect(path, info) && info.target == EntryKind::Directory;
}

bool FileExists(const std::string& baseDirectory, const std::string& dosName) {
    return Exists(SystemFileSystem(), ResolveDosPath(baseDirectory, dosName));
}

std::string CurrentDirectory() {
    return SystemFileSystem().CurrentDirectory();
}
