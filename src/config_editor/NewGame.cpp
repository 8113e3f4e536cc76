// Counting the players' farspans before a new game wipes them.
#include "config_editor/NewGame.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/Databases.h"
#include "platform/File.h"
#include "platform/Path.h"

int PlayerFarspansInPlay(const EditorFiles& files, int numberOfFarspans) {
    const char* kName = "FARSPAN.HST";
    const std::string name = files.gamePath + kName;
    if (!FileExists(files.baseDirectory, name)) return 0;
    BinaryFile file;
    int error = file.Open(ResolveDosPath(files.baseDirectory, name), OpenMode::ReadOnly);
    const int slots = std::clamp(numberOfFarspans, 0, kMaxFarspans);
    std::vector<FarspanRecord> records(static_cast<size_t>(slots));
    if (error == DosError::None && slots > 0)
        error = file.ReadAt(0, records.data(), records.size() * sizeof(FarspanRecord));
    if (error != DosError::None) throw EditorFileError{kName, error, std::strerror(errno)};
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const FarspanRecord& r) {
        return r.Owner >= 1 && r.Owner <= 11;
    }));
}
