// Counting the players' farspans before a new game wipes them, or a lower
// number of farspans leaves them out of the turn.
#include "config_editor/NewGame.h"

#include <algorithm>

#include "data/Databases.h"
#include "hostio/GameFacts.h"
#include "hostio/RecordFile.h"

namespace {

// The first whole records of FARSPAN.HST, up to slots of them; none when
// the file is missing.
std::vector<FarspanRecord> ReadSlots(const GameFiles& files, int slots) {
    const char* kName = "FARSPAN.HST";
    // Turns a failed file call into an EditorFileError naming FARSPAN.HST, so no step below goes
    // on after an error.
    const auto check = [kName](const FsError& error) {
        if (error) throw EditorFileError{kName, error.dos, error.system};
    };
    bool exists = false;
    check(files.Exists(kName, exists));
    // Returning before Open makes a missing file count as no farspans instead of an error.
    if (!exists) return {};
    RecordFile<FarspanRecord> file(kName, OpenFor::Read);
    check(file.Open(files, Where::GameDirectory));
    int64_t length = 0;
    check(file.Size(length));
    const int64_t held = RecordFile<FarspanRecord>::RecordsIn(length);
    // The size is fixed before reading: 43 whole records are cut to 40 when slots is 40, and 12
    // stay 12, so no read goes past the end.
    std::vector<FarspanRecord> records(static_cast<size_t>(std::clamp<int64_t>(held, 0, slots)));
    // Records in the file are numbered from 1, the vector from 0.
    for (size_t i = 0; i < records.size(); ++i) check(file.Read(records[i], static_cast<int>(i) + 1));
    return records;
}

}  // namespace

std::vector<PlayerFarspan> ReadPlayerFarspans(const GameFiles& files) {
    const std::vector<FarspanRecord> records = ReadSlots(files, kMaxFarspans);
    std::vector<PlayerFarspan> farspans;
    // The slot comes from the position in the file, not from the Id: records[0] is slot 1. Records
    // without a player as owner are skipped but still use up their slot number.
    for (size_t n = 0; n < records.size(); ++n)
        if (IsPlayer(records[n].Owner)) farspans.push_back({static_cast<int>(n) + 1, records[n].Id});
    return farspans;
}

std::vector<int> IdsOf(const std::vector<PlayerFarspan>& farspans) {
    // Slots start at 1, so a limit of 0 lets every farspan through.
    return IdsPast(farspans, 0);
}

// The limit itself is still in play: with 30, slot 30 is left out of the list and slot 31 is in
// it. Slots are compared, but Ids are returned.
std::vector<int> IdsPast(const std::vector<PlayerFarspan>& farspans, int numberOfFarspans) {
    std::vector<int> ids;
    for (const PlayerFarspan& farspan : farspans)
        if (farspan.slot > numberOfFarspans) ids.push_back(farspan.id);
    return ids;
}

std::string FarspanNameList(const std::vector<int>& ids) {
    std::string names;
    for (const int id : ids) {
        // A negative Id is shown as 0, which keeps a minus sign out of the name.
        const std::string digits = std::to_string(std::max(id, 0));
        // Pads to two digits at least: 7 gives F07, 12 gives F12 and 100 gives F100.
        names += (names.empty() ? "F" : ", F") + std::string(digits.size() < 2 ? "0" : "") + digits;
    }
    return names;
}

// The count is taken from ids, so it agrees with the names listed. NewGameOverFarspansQuestion
// calls this only when there are farspans.
std::string NewGameQuestionText(const std::vector<int>& ids) {
    const std::string what = ids.size() == 1 ? "1 farspan" : std::to_string(ids.size()) + " farspans";
    return what + " in play (" + FarspanNameList(ids) + ") will be removed. Start a new game?";
}

std::string LeaveFarspansOutText(const std::vector<int>& ids, int numberOfFarspans) {
    // Selects singular or plural in three places, which must agree: one Id with a limit of 30
    // reads "is in a slot past 30" and later "it, though it stays".
    const bool one = ids.size() == 1;
    return (one ? "1 farspan" : std::to_string(ids.size()) + " farspans") + " in play (" +
           FarspanNameList(ids) + ") " + (one ? "is in a slot" : "are in slots") + " past " +
           std::to_string(numberOfFarspans) + ": the turn will no longer process " +
           (one ? "it, though it stays" : "them, though they stay") +
           " in FARSPAN.HST and on the players' maps until the number is raised again. Save anyway?";
}
