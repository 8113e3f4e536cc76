#include "DemoFiles.h"

DemoRecordFile::DemoRecordFile(const std::string& dir, const std::string& name, int64_t header)
    : path_(ResolveDosPath(dir, name)), header_(header) {
    Guard([&] { file_ = std::make_unique<DiskRecordFile>(path_); });
}

void DemoRecordFile::Fail(const FsError& error) const {
    throw DemoError(path_ + ": " + DosErrorText(error.ok() ? DosError::DeviceIo : error.dos));
}

std::string ResolveDosPath(const std::string& baseDirectory, const std::string& dosName) {
    return ResolveTyped(SystemFileSystem(), baseDirectory, dosName).path;
}

bool DirectoryExists(const std::string& baseDirectory, const std::string& dosName) {
    EntryInfo info;
    const std::string path = ResolveDosPath(baseDirectory, dosName);
    return !SystemFileSystem().Inspect(path, info) && info.target == EntryKind::Directory;
}

bool FileExists(const std::string& baseDirectory, const std::string& dosName) {
    EntryInfo info;
    return !SystemFileSystem().Inspect(ResolveDosPath(baseDirectory, dosName), info) &&
           info.kind != EntryKind::Missing;
}

int DeleteFileAt(const std::string& path) {
    return SystemFileSystem().Unlink(path).dos;
}

std::string DemoDirectory(const std::string& given) {
    if (!DirectoryExists(CurrentDirectory(), given)) throw DemoError("no such directory: " + given);
    return ResolveDosPath(CurrentDirectory(), given);
}
