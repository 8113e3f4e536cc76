#include "DemoFiles.h"

DemoRecordFile::DemoRecordFile(const std::string& dir, const std::string& name, int64_t header)
    : path_(ResolveDosPath(dir, name)), header_(header) {
    Check(file_.Open(path_, OpenMode::ReadWriteCreate));
}

void DemoRecordFile::Check(int error) const {
    if (error != DosError::None) throw DemoError(path_ + ": " + DosErrorText(error));
}

std::string DemoDirectory(const std::string& given) {
    if (!DirectoryExists(CurrentDirectory(), given)) throw DemoError("no such directory: " + given);
    return ResolveDosPath(CurrentDirectory(), given);
}
