/*
 * Plays the host's part between two turn runs: it stamps the game with a turn and its time, then
 * changes the planet file. StepHost works out the turn from the last stamp and hands it to
 * StepHostTo, which writes the new stamp before it touches PDATA.HST. The first file error ends
 * the step, and whatever was written by then stays.
 */
#include "gamewriter/HostStep.h"

#include <vector>

#include "hostio/GameFacts.h"
#include "hostio/Records.h"

namespace {

constexpr int64_t kPlanetHeader = 2;
// The host's own part of a planet record, past its friendly code: a little-
// endian counter there (what the planet has mined) grows by one each run.
constexpr int64_t kMinedAt = 7;

bool LeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

FsError GrowPlanets(const GameFiles& game) {
    std::unique_ptr<FileHandle> file;
    if (const FsError e = game.Open("PDATA.HST", OpenFor::ReadWrite, file)) return e;
    int64_t size = 0;
    if (const FsError e = file->Size(size)) return e;
    // The division drops a last record that is cut short.
    const int64_t held = size > kPlanetHeader ? (size - kPlanetHeader) / int64_t{sizeof(PlanetRecord)} : 0;
    // Owners are all read before the first write, so an error in this pass leaves PDATA.HST
    // unchanged.
    std::vector<int64_t> grown;
    for (int64_t n = 1; n <= held && n <= kMaxPlanets; ++n) {
        PlanetRecord planet{};
        const int64_t at = kPlanetHeader + (n - 1) * int64_t{sizeof(PlanetRecord)};
        if (const FsError e = file->ReadAt(at, &planet, sizeof planet)) return e;
        if (planet.Owner > 0) grown.push_back(at);
    }
    if (grown.empty()) grown.push_back(kPlanetHeader);
    for (const int64_t at : grown) {
        uint8_t mined[4] = {};
        if (const FsError e = file->ReadAt(at + kMinedAt, mined, sizeof mined)) return e;
        // Carries from the lowest byte up: FF 00 00 00 becomes 00 01 00 00, and four FF bytes wrap
        // to zero.
        for (uint8_t& byte : mined)
            if (++byte != 0) break;
        if (const FsError e = file->WriteAt(at + kMinedAt, mined, sizeof mined)) return e;
    }
    return FsOk();
}

}  // namespace

std::string HostTimeOfTurn(int turn) {
    // A turn below 1 counts as day 1; turn 366 passes the 365 days of 2027 and gives 1 January
    // 2028.
    int year = 2027, day = turn < 1 ? 1 : turn;
    while (day > (LeapYear(year) ? 366 : 365)) day -= LeapYear(year++) ? 366 : 365;
    const int lengths[] = {31, LeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (day > lengths[month]) day -= lengths[month++];
    return HostTimeText(year, month + 1, day, 12, 0, 0);
}

FsError WriteHostStamp(const GameFiles& game, int turn) {
    const HostStamp stamp = MakeHostStamp(HostTimeOfTurn(turn), turn);
    std::unique_ptr<FileHandle> file;
    if (const FsError e = game.Open(kNextTurnFileName, OpenFor::Truncate, file)) return e;
    return file->WriteAt(0, stamp.bytes.data(), stamp.bytes.size());
}

FsError StepHostTo(const GameFiles& game, int turn) {
    if (const FsError e = WriteHostStamp(game, turn)) return e;
    return GrowPlanets(game);
}

FsError StepHost(const GameFiles& game, int* turn) {
    const HostStampRead last = ReadHostStamp(game);
    if (last.status == HostStampRead::Status::Failed) return last.failure.error;
    const int next = last.stamp ? last.stamp->Turn() + 1 : 1;
    // Set before the step runs, so the caller learns the turn even when the step fails.
    if (turn != nullptr) *turn = next;
    return StepHostTo(game, next);
}
