#include "DemoFiles.h"

DemoRecordFile::DemoRecordFile(const std::string& dir, const std::string& name, int64_t header)
    : path_(ResolveDosPath(dir, name)), header_(header) {
    Guard([&] { file_ = std::make_unique<DiskRecordFile>(path_); });
}

void DemoRecordFile::Fail(int systemError) const {
    const int dos = systemError == 0 ? DosError::DeviceIo : DosErrorFromErrno(systemError);
    throw DemoError(path_ + ": " + DosErrorText(dos));
}

std::string DemoDirectory(const std::string& given) {
    if (!DirectoryExists(CurrentDirectory(), given)) throw DemoError("no such directory: " + given);
    return ResolveDosPath(CurrentDirectory(), given);
}
