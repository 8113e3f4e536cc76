#include "platform/Entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/File.h"

namespace {

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::Regular;
    if (S_ISDIR(mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

}  // namespace

EntryInfo InspectPath(const std::string& posixPath) {
    EntryInfo info;
    struct stat own {};
    if (::lstat(posixPath.c_str(), &own) != 0) return info;
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
        info.kind = EntryKind::SymbolicLink;
        if (::stat(posixPath.c_str(), &target) != 0) return info;  // a dangling link
        info.target = KindOf(target.st_mode);
    } else {
        info.kind = KindOf(own.st_mode);
        info.target = info.kind;
    }
    info.size = static_cast<int64_t>(target.st_size);
    info.mode = static_cast<uint32_t>(target.st_mode & 07777);
    info.device = static_cast<uint64_t>(target.st_dev);
    info.inode = static_cast<uint64_t>(target.st_ino);
    return info;
}

bool WritableByThisProcess(const std::string& posixPath) {
    return ::faccessat(AT_FDCWD, posixPath.c_str(), W_OK, AT_EACCESS) == 0;
}

ScratchDirectory::ScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fsstatus-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int MakeDirectory(const std::string& posixPath) {
    if (::mkdir(posixPath.c_str(), 0700) != 0) return DosErrorFromErrno(errno);
    return DosError::None;
}

int CopyFileBytes(const std::string& fromPosixPath, const std::string& toPosixPath) {
    BinaryFile from;
    if (const int error = from.Open(fromPosixPath, OpenMode::ReadOnly)) return error;
    const int64_t length = from.Length();
    if (length < 0) return DosError::DeviceIo;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (const int error = from.ReadAt(0, bytes.data(), bytes.size())) return error;
    BinaryFile to;
    if (const int error = to.Open(toPosixPath, OpenMode::CreateTruncate)) return error;
    if (bytes.empty()) return DosError::None;
    return to.WriteAt(0, bytes.data(), bytes.size());
}
