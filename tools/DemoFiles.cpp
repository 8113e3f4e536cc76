/*
 * Opens a demo tool's record file under its resolved DOS-style name and turns failures into
 * DemoErrors that carry the path.
 */
#include "DemoFiles.h"

DemoRecordFile::DemoRecordFile(const std::string& dir, const std::string& name, int64_t header)
    : path_(ResolveDosPath(dir, name)), header_(header) {
    Guard([&] { file_ = std::make_unique<DiskRecordFile>(path_); });
}

void DemoRecordFile::Fail(const FsError& error) const {
    // An error that holds no code is reported as DeviceIo.
    throw DemoError(path_ + ": " + DosErrorText(error.ok() ? DosError::DeviceIo : error.dos));
}

std::string DemoDirectory(const std::string& given) {
    if (!DirectoryExists(CurrentDirectory(), given)) throw DemoError("no such directory: " + given);
    return ResolveDosPath(CurrentDirectory(), given);
}
