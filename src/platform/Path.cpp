#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Finds the entry of directory dir matching name: the exact spelling when it
// exists, otherwise the first case-insensitive match in name order.
std::string MatchEntry(const std::string& dir, const std::string& name) {
    if (name == "." || name == "..") return name;
    const std::string exact = (dir == "/" ? "/" : dir + "/") + name;
    if (Exists(exact)) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return name;
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (EqualNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best.empty() ? name : best;
}

}  // namespace

std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName) {
    const bool absolute = !dosName.empty() && (dosName[0] == '/' || dosName[0] == '\\');
    std::string path = absolute ? "/" : (baseDirectory.empty() ? "." : baseDirectory);
    for (const std::string& part : SplitComponents(dosName)) {
        std::string entry = MatchEntry(path, part);
        path = (path == "/" ? "/" : path + "/") + entry;
    }
    return path;
}

bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName) {
    struct stat st {};
    const std::string path = ResolveDosPath(baseDirectory, dosName);
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& baseDirectory, const std::string& dosName) {
    return Exists(ResolveDosPath(baseDirectory, dosName));
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
    return buffer.data();
}
