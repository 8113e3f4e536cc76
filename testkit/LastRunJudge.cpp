/*
 * Judges an undo driven by arbitrary record bytes, on a game that a real run has just processed in
 * memory. The processed game is built once and kept; each input gets a fresh file system loaded
 * from it, with the record replaced. The record is read and the turn judged before the undo runs,
 * because the undo may change or remove the files they look at. The exit status then decides which
 * rules the two snapshots are held to.
 */
#include "testkit/LastRunJudge.h"

#include <algorithm>

#include "gamewriter/GameGenerator.h"
#include "main/Phases.h"
#include "store/Digest.h"
#include "store/Journal.h"
#include "store/LastRun.h"
#include "testkit/MemoryFileSystem.h"
#include "turn/Driver.h"
#include "turn/Random.h"

namespace {

const std::string kGame = "/w/GAME/";
const std::string kRecord = "/w/GAME/FARSPAN.LST";
// The test disk's room beyond the game: a record that claims a huge file
// meets a full disk, not the machine's memory.
constexpr int64_t kDiskRoom = 8 * 1024 * 1024;

struct Game {
    GameImage image;
    MemorySnapshot after;  // as its run left it, FARSPAN.LST included
};

// The scripted randoms and the constant run time make a run repeatable; the console lines are
// dropped.
int RunFarspan(MemoryFileSystem& fs, const std::vector<float>& randoms, TurnMode mode) {
    ScriptedRandom random(randoms);
    Environment env{"/w", [](const std::string&) {}, &random, 640000, fs};
    env.runTime = "2027-01-03 12:01:10";
    return ProcessTurn(env, "GAME", FarspanPhases(), mode);
}

// A directory has to come before its entries, because adding anything without a parent throws.
// Entries that are neither directories nor regular files are left out.
void Load(MemoryFileSystem& fs, const MemorySnapshot& state) {
    for (const auto& [path, entry] : state) {
        if (entry.kind == EntryKind::Directory) {
            fs.AddDirectory(path);
        } else if (entry.kind == EntryKind::Regular) {
            fs.AddFile(path, entry.bytes, entry.mode);
        }
    }
}

// The judge's game, run once per process; beside and above it files named as
// the game's that no record of it may reach.
const Game& TheGame() {
    static const Game game = [] {
        Game g;
        g.image = GenerateSmallGame(3).image;
        g.image.File("GAME/NEXTTURN.HST") = {'0', '1', '-', '0', '3', '-', '2', '0', '2', '7',
                                             '1', '2', ':', '0', '0', ':', '0', '0', 23,  0};
        // Image paths are relative to /w, so this file lies beside the game directory and the next
        // one below it.
        g.image.File("SHIP.HST") = std::vector<uint8_t>(64, 5);
        g.image.File("GAME/sub/SHIP.HST") = std::vector<uint8_t>(64, 6);
        MemoryFileSystem fs;
        fs.AddDirectory("/w");
        fs.AddDirectory("/w/GAME");
        fs.AddDirectory("/w/GAME/sub");
        for (const auto& [path, entry] : g.image.files) {
            if (!entry.directory) fs.AddFile("/w/" + path, entry.bytes);
        }
        // The status is not looked at, but LastRunSeeds would throw from at() if the run had left
        // no record.
        RunFarspan(fs, g.image.randoms, TurnMode::Process);
        g.after = fs.Snapshot();
        g.after.erase(kGame + "FARSPAN.LOG");
        g.after.erase(kGame + "FARSPAN.LCK");
        return g;
    }();
    return game;
}

std::vector<uint8_t> Sealed(std::vector<uint8_t> body) {
    const bool first = body.size() >= 8 && std::equal(body.begin(), body.begin() + 8, "FSLAST01");
    // The first format is known by its opening 8 bytes and takes the byte digest, anything else
    // the word digest. The length is tested first, so a shorter body is not read past its end.
    const uint64_t sum =
        first ? DigestBytes(body.data(), body.size(), kDigestSeed) : DigestWords(body.data(), body.size());
    // Lowest byte first: a sum of 0x0102 is appended as 02, 01 and six zeros.
    for (int i = 0; i < 8; ++i) body.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    return body;
}

// A further slash puts a path outside, so /w/GAME/sub/SHIP.HST must stay untouched.
bool InGame(const std::string& path) {
    return path.rfind(kGame, 0) == 0 && path.find('/', kGame.size()) == std::string::npos;
}

}  // namespace

std::vector<std::string> JudgeLastRunInput(const uint8_t* data, size_t size) {
    std::vector<std::string> wrong;
    const Game& game = TheGame();
    std::vector<uint8_t> record;
    // An empty input gives an empty record, and data is not read at all.
    if (size > 0) record.assign(data + 1, data + size);
    if (size > 0 && data[0] == 1) record = Sealed(std::move(record));

    MemoryFileSystem fs;
    Load(fs, game.after);
    fs.AddFile(kRecord, record);
    const MemorySnapshot before = fs.Snapshot();
    // The capacity covers the whole disk, so what the game already takes is added to the room
    // allowed.
    int64_t used = 0;
    for (const auto& [path, entry] : before) used += static_cast<int64_t>(entry.bytes.size());
    fs.SetCapacity(used + kDiskRoom);

    const GameFiles files(fs, "/w", "GAME", "GAME\\");
    const LastRunRead read = ReadLastRun(files);
    if (read.status == LastRunRead::Status::Read && EncodeLastRun(*read.record) != record)
        wrong.push_back("a record read back does not encode to its own bytes");
    const HostStampRead stamp = ReadHostStamp(files);
    const TurnJudgement judgement = JudgeTurn(files, read, stamp.stamp);
    if (read.status != LastRunRead::Status::Read && judgement.Refused())
        wrong.push_back("a turn refused without a record");

    // The undo is given no random values.
    const int status = RunFarspan(fs, {}, TurnMode::Undo);
    // The log says what happened; the lock file may stay, empty, as after any run.
    MemorySnapshot after = fs.Snapshot();
    MemorySnapshot unchanged = before;
    for (MemorySnapshot* state : {&after, &unchanged}) {
        state->erase(kGame + "FARSPAN.LOG");
        state->erase(kGame + "FARSPAN.LCK");
    }
    // Any status but 0 means the undo did not complete, so the game must be exactly as before. The
    // later rules are for a completed undo, hence the early return.
    if (status != 0) {
        if (!(after == unchanged))
            wrong.push_back("an undo that ended with status " + std::to_string(status) + " changed the game");
        if (read.status == LastRunRead::Status::Damaged && status != 1)
            wrong.push_back("a damaged record undone with status " + std::to_string(status));
        return wrong;
    }
    if (read.status != LastRunRead::Status::Read) wrong.push_back("an undo completed without a record read");
    for (const auto& [path, entry] : after) {
        const auto was = unchanged.find(path);
        // This finds files changed or created outside the game; the loop after this one finds
        // those removed.
        if (!InGame(path) && (was == unchanged.end() || !(was->second == entry)))
            wrong.push_back(path + " changed outside the game");
        const size_t old = was == unchanged.end() ? 0 : was->second.bytes.size();
        // With a record of 40 bytes, a file of 100 may keep up to 100, and a new file may have at
        // most 40.
        if (entry.bytes.size() > std::max(old, record.size()))
            wrong.push_back(path + " grew past the record's length");
    }
    for (const auto& [path, entry] : unchanged) {
        if (!InGame(path) && !after.count(path)) wrong.push_back(path + " removed outside the game");
    }
    if (after.count(kGame + "FARSPAN.JNL")) wrong.push_back("FARSPAN.JNL left behind");
    if (after.count(kRecord) && ReadLastRun(files).status != LastRunRead::Status::Read)
        wrong.push_back("the undo left a FARSPAN.LST it cannot read");
    return wrong;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> LastRunSeeds() {
    const Game& game = TheGame();
    const std::vector<uint8_t>& record = game.after.at(kRecord).bytes;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    std::vector<uint8_t> raw = {0};
    raw.insert(raw.end(), record.begin(), record.end());
    seeds.emplace_back("record", raw);
    std::vector<uint8_t> body = {1};
    // Without its last 8 bytes, the checksum; mode 1 makes the judge append a new one, so a
    // changed body still gets past it.
    body.insert(body.end(), record.begin(), record.end() - 8);
    seeds.emplace_back("record-body", body);
    LastRun decoded;
    if (DecodeLastRun(record, decoded)) {
        // Both format fields are set before encoding, the record's own and that of the run in it.
        decoded.format = 1;
        decoded.run.format = 1;
        const std::vector<uint8_t> first = EncodeLastRun(decoded);
        std::vector<uint8_t> firstBody = {1};
        firstBody.insert(firstBody.end(), first.begin(), first.end() - 8);
        seeds.emplace_back("first-format-body", firstBody);
    }
    return seeds;
}
