// Counting the players' farspans before a new game wipes them.
#include "config_editor/NewGame.h"

#include <algorithm>
#include <vector>

#include "data/Databases.h"
#include "hostio/GameFacts.h"

int PlayerFarspansInPlay(const GameFiles& files, int numberOfFarspans) {
    const char* kName = "FARSPAN.HST";
    bool exists = false;
    if (const FsError error = files.Exists(kName, exists))
        throw EditorFileError{kName, error.dos, error.system};
    if (!exists) return 0;
    const int slots = std::clamp(numberOfFarspans, 0, kMaxFarspans);
    std::vector<FarspanRecord> records(static_cast<size_t>(slots));
    std::unique_ptr<FileHandle> file;
    FsError error = files.Open(kName, OpenFor::Read, file);
    if (!error && slots > 0) error = file->ReadAt(0, records.data(), records.size() * sizeof(FarspanRecord));
    if (error) throw EditorFileError{kName, error.dos, error.system};
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [](const FarspanRecord& r) { return IsPlayer(r.Owner); }));
}
