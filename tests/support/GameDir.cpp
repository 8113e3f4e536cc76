/*
 * Gives a test a real game directory, runs the turn processor on it in this process and reads back
 * what the run left. Record puts and gets share one open file, held in open_ and chosen by
 * FileFor; whole-game writes, runs and message reads close it first. Run collects the console and
 * error lines through callbacks and takes the log from disk afterwards. The Make functions at the
 * end return plain records that a fixture may alter before putting them.
 */
#include "support/GameDir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "gamewriter/GameImage.h"
#include "main/Phases.h"
#include "messages/MessageWriter.h"
#include "turn/Random.h"

namespace fsys = std::filesystem;

// dir_ is declared before root_, so the temporary directory exists by the time its path is copied;
// keep that order in the class.
GameDir::GameDir() : root_(dir_.String()) {
    fsys::create_directory(GamePath());
    // The host always has these two in the current directory, and its own
    // files of a game in the game directory (empty: no ships, no planets).
    WriteBytes(InRoot("PLANET.NM"), {});
    WriteBytes(InRoot("HULLSPEC.DAT"), {});
    for (const char* name : {"SHIP.HST", "SHIPXY.HST", "PDATA.HST", "XYPLAN.DAT"})
        WriteBytes(InGame(name), {});
}

GameDir::~GameDir() {
    CloseFiles();
}

// Returns the file already open if it still serves, else opens the path anew. Puts to ship 1 and
// ship 2 share one open, but alternating between SHIP.HST and SHIPXY.HST, as GameBuilder::Ship
// does, reopens at every step. The reference is good only until the next call that closes or
// switches the file.
DiskRecordFile& GameDir::FileFor(const std::string& path, DiskRecordFile::WhenMissing missing) const {
    // A file kept open for reading only is opened again for a put: it may
    // have been made writable since.
    const bool forPut = missing == DiskRecordFile::WhenMissing::Create;
    if (!open_ || open_->Path() != path || !open_->StillAtPath() || (forPut && !open_->Writable())) {
        // Dropping the old file first means two are never open at once, and if opening the new one
        // throws, open_ is left empty instead of holding the wrong file.
        open_.reset();
        open_ = std::make_unique<DiskRecordFile>(path, missing);
    }
    return *open_;
}

// Copies the struct's bytes as they lie in memory, so its layout has to be the file's layout.
void GameDir::WriteConfig(const FarspanConfig& config) {
    CloseFiles();
    const auto* p = reinterpret_cast<const uint8_t*>(&config);
    WriteBytes(InGame("FSCONFIG.HST"), std::vector<uint8_t>(p, p + sizeof config));
}

void GameDir::Write(const GameImage& image) const {
    CloseFiles();
    image.Materialise(root_);
}

// A missing file reads as no bytes, just like an empty one; callers that must tell them apart ask
// Exists first.
std::vector<uint8_t> GameDir::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void GameDir::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool GameDir::Exists(const std::string& path) {
    return fsys::exists(path);
}

bool GameDir::Listed(const std::string& directory, const std::string& name) {
    // With the error code, a directory that cannot be opened yields an empty listing, and so
    // false, instead of an exception.
    std::error_code ec;
    for (const auto& entry : fsys::directory_iterator(directory, ec))
        if (entry.path().filename().string() == name) return true;
    return false;
}

std::vector<std::string> GameDir::SplitLines(const std::vector<uint8_t>& bytes) {
    return SplitCrLfLines(bytes);
}

TurnResult GameDir::Run(const std::vector<float>& randoms, const std::string* commandLine, bool again) const {
    CloseFiles();
    TurnResult result;
    ScriptedRandom random(randoms);
    // The callbacks hold references to result, which outlives the ProcessTurn call below.
    Environment env{root_, [&](const std::string& line) { result.console.push_back(line); }, &random, 123456};
    env.runTime = kTestRunTime;
    env.errorLine = [&](const std::string& line) { result.errors.push_back(line); };
    const std::string line = commandLine ? *commandLine : GamePath();
    result.exitStatus = ProcessTurn(env, line, FarspanPhases(), again ? TurnMode::Again : TurnMode::Process);
    // With a command line of the test's own, the game directory may be another one, so no log is
    // read and result.log stays empty. Otherwise the log is returned as it stands after the run,
    // even if an earlier run wrote it.
    const std::string logPath = commandLine ? "" : InGame("FARSPAN.LOG");
    if (!logPath.empty() && Exists(logPath)) result.log = SplitLines(ReadBytes(logPath));
    return result;
}

std::vector<GameDir::Message> GameDir::Messages() const {
    CloseFiles();
    std::vector<Message> out;
    if (!Exists(InGame("MESSPNT.TMP"))) return out;
    const auto pnt = ReadBytes(InGame("MESSPNT.TMP"));
    const auto mess = ReadBytes(InGame("MESS.TMP"));
    if (pnt.size() < 2) return out;
    const int count = static_cast<int16_t>(pnt[0] | (pnt[1] << 8));
    for (int k = 0; k < count; ++k) {
        const size_t at = 2 + 8 * static_cast<size_t>(k);
        // A pointer file shorter than its count promises ends the list here, keeping the messages
        // already read.
        if (at + 8 > pnt.size()) break;
        const int recipient = static_cast<int16_t>(pnt[at] | (pnt[at + 1] << 8));
        // The four bytes are joined unsigned, low byte first, and converted at the end, so a high
        // top byte is not shifted into a sign bit.
        uint32_t startBits = 0;
        for (size_t i = 0; i < 4; ++i) startBits |= static_cast<uint32_t>(pnt[at + 2 + i]) << (8 * i);
        const auto start = static_cast<int32_t>(startBits);
        const int length = static_cast<int16_t>(pnt[at + 6] | (pnt[at + 7] << 8));
        std::string stored;
        // Starts count from 1: start 6 with length 7 takes indexes 5 to 11. Text running past the
        // end of MESS.TMP is cut short there.
        for (int i = 0; i < length && start - 1 + i < static_cast<int64_t>(mess.size()); ++i)
            stored += static_cast<char>(mess[static_cast<size_t>(start - 1 + i)]);
        out.push_back({recipient, DecodeMessageText(stored)});
    }
    return out;
}

ShipRecord MakeShip(int id, int owner, int x, int y, const std::string& code, int mission) {
    ShipRecord s{};
    s.Id = id;
    s.Owner = owner;
    s.FriendlyCode = code;
    s.X = x;
    s.Y = y;
    s.Mission = mission;
    s.Name = "Ship " + std::to_string(id);
    return s;
}

ShipRecord CarryingBuildCost(ShipRecord s, const FarspanConfig& config) {
    // Sets each kind instead of adding to it, so cargo already aboard does not raise the amount.
    for (Cargo kind : kCargoKinds) s.Cargo[kind] = CostOf(config, kind);
    return s;
}

FarspanRecord MakeFarspan(int id, int owner, int x, int y, int damage, int ufoRecord, int timesUsed) {
    FarspanRecord f{};
    f.Id = id;
    f.Owner = owner;
    f.X = x;
    f.Y = y;
    f.Damage = damage;
    f.UfoRecord = ufoRecord;
    f.TimesUsed = timesUsed;
    return f;
}

AlienShipRecord MakeAlienEntry(int shipId, int x, int y) {
    AlienShipRecord e{};
    e.ShipId = shipId;
    e.TargetX = x;
    e.TargetY = y;
    return e;
}

// One range serves planets and ships alike; a fixture that wants them to differ, or another name,
// changes the returned record.
UfoObjectRecord MakeFarspanUfo(int x, int y, int range) {
    UfoObjectRecord u{};
    u.Color = 11;
    u.Name = "Farspan";
    u.Info1 = "";
    u.Info2 = "";
    u.X = x;
    u.Y = y;
    u.PlanetRange = range;
    u.ShipRange = range;
    u.Radius = 5;
    u.ParentId = 101;
    return u;
}
