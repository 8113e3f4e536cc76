/*
 * Runs recovery on a small game in memory with arbitrary journal bytes, and reports each way it
 * broke its promises. The input is turned into a journal, a snapshot is taken, recovery runs
 * through a layer that notes forbidden names, and a second snapshot is compared with the first in
 * the light of the outcome recovery claims. The seeds come from the same game: a transaction is
 * killed at one change after another and the journals left behind are collected, so their contents
 * fit the files the judge sets up.
 */
#include "testkit/JournalJudge.h"

#include <cstring>
#include <set>

#include "store/Journal.h"
#include "store/Recovery.h"
#include "store/Transaction.h"
#include "testkit/JournalBytes.h"
#include "testkit/MemoryFileSystem.h"

namespace {

const std::string kGame = "/w/game";
const std::string kJournalPath = "/w/game/FARSPAN.JNL";
// The test disk's room: a journal that claims a huge file meets a full disk.
constexpr int64_t kDiskRoom = 8 * 1024 * 1024;

// A repeatable pattern, so that a seed and a length name the same bytes wherever they are asked
// for. The i / 97 term keeps it from repeating every 256 bytes. With seed 1, byte 0 is 31 and byte
// 97 is 31 + 679 + 1 = 711, cut to 199.
std::vector<uint8_t> Filled(size_t n, int seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<size_t>(seed) * 31 + i * 7 + i / 97);
    return bytes;
}

// The game, and the files no journal of it may reach: above it, beside it,
// and in a directory below it.
void SetUpGame(MemoryFileSystem& fs) {
    // Parents come first, as AddDirectory throws when the parent is not there yet.
    fs.AddDirectory("/w");
    fs.AddDirectory(kGame);
    fs.AddDirectory(kGame + "/sub");
    fs.AddDirectory("/w/other");
    fs.AddFile(kGame + "/SHIP.HST", Filled(2 + 107 * 20, 1));
    fs.AddFile(kGame + "/UFO.HST", Filled(78 * 10, 2));
    fs.AddFile(kGame + "/FARSPAN.HST", Filled(14 * 10, 3));
    fs.AddFile(kGame + "/sub/SHIP.HST", Filled(64, 4));
    fs.AddFile("/w/SHIP.HST", Filled(64, 5));
    fs.AddFile("/w/other/SHIP.HST", Filled(64, 6));
    fs.AddFile("/SHIP.HST", Filled(64, 7));
    fs.SetCapacity(kDiskRoom);
}

// The slash belongs to the prefix, so neither /w/game itself nor a neighbour such as
// /w/game2/SHIP.HST passes. What follows it is left to IsPlainFileName.
bool DirectlyInGame(const std::string& path) {
    if (path.rfind(kGame + "/", 0) != 0) return false;
    const std::string name = path.substr(kGame.size() + 1);
    return IsPlainFileName(name);
}

// The file system recovery sees: every name it is given is noted, and any
// but the game directory and the names directly in it is a breach.
class Watched : public FileSystem {
  public:
    // A breach is noted and the call still goes through, so recovery behaves as it would unwatched
    // and the snapshots show what the breach did.
    explicit Watched(MemoryFileSystem& base) : base_(base) {}
    std::vector<std::string> breaches;

    FsError Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) override {
        Note("opened", path);
        return base_.Open(path, mode, file);
    }
    FsError Inspect(const std::string& path, EntryInfo& info) override {
        Note("inspected", path);
        return base_.Inspect(path, info);
    }
    FsError List(const std::string& directory, std::vector<std::string>& names) override {
        // The comparison is by exact text: the same directory spelt with a trailing slash would
        // count as a breach.
        if (directory != kGame) breaches.push_back("listed " + directory);
        return base_.List(directory, names);
    }
    FsError Rename(const std::string& from, const std::string& to) override {
        // Any rename is a breach, even one within the game directory.
        breaches.push_back("renamed " + from + " to " + to);
        return base_.Rename(from, to);
    }
    FsError Unlink(const std::string& path) override {
        Note("removed", path);
        return base_.Unlink(path);
    }
    FsError SyncDirectory(const std::string& directory) override {
        if (directory != kGame) breaches.push_back("synced " + directory);
        return base_.SyncDirectory(directory);
    }
    FsError ReadLink(const std::string& path, std::string& target) override {
        Note("read the link", path);
        return base_.ReadLink(path, target);
    }
    std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
    std::string RootOf(const std::string& name, size_t& length) const override {
        return base_.RootOf(name, length);
    }

  private:
    void Note(const char* what, const std::string& path) {
        if (!DirectlyInGame(path)) breaches.push_back(std::string(what) + " " + path);
    }
    MemoryFileSystem& base_;
};

std::vector<uint8_t> Sealed(std::vector<uint8_t> body) {
    return SealJournalList(std::move(body));
}

std::vector<uint8_t> JournalOf(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const uint8_t mode = data[0];
    std::vector<uint8_t> rest(data + 1, data + size);
    // A mode outside 1 to 3 leaves the bytes unsealed, so damaged and foreign journals are tried
    // too.
    if (mode < 1 || mode > 3) return rest;
    std::vector<uint8_t> journal = Sealed(rest);
    // Kept apart before anything is appended: the commit and the applied record are both made from
    // the sealed list alone, not from the journal as it grows.
    const std::vector<uint8_t> list = journal;
    if (mode >= 2) {
        const std::vector<uint8_t> commit = EncodeCommitRecord(list);
        journal.insert(journal.end(), commit.begin(), commit.end());
    }
    if (mode == 3) {
        const std::vector<uint8_t> applied = EncodeAppliedRecord(list);
        journal.insert(journal.end(), applied.begin(), applied.end());
    }
    return journal;
}

// For a file in the root, such as /SHIP.HST, the answer is the empty string, which still differs
// from the game directory.
std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/'));
}

// A transaction over the game: a ship rewritten, UFO.HST grown, FARSPAN.HST
// cut, a message file created.
void Script(FileSystem& fs) {
    // An FsError tests true on failure, so each step runs when its open succeeded. The ship
    // written is the one at 2 + 107 * 4 = 430; the UFO write starts at 780, the old end, and grows
    // the file to 936 bytes; the resize cuts 140 bytes to 84.
    std::unique_ptr<FileHandle> file;
    const std::vector<uint8_t> ship(107, 0xA1);
    if (!fs.Open(kGame + "/SHIP.HST", OpenFor::ReadWrite, file))
        DropError(file->WriteAt(2 + 107 * 4, ship.data(), ship.size()));
    const std::vector<uint8_t> ufos(78 * 2, 0xA2);
    if (!fs.Open(kGame + "/UFO.HST", OpenFor::ReadWrite, file))
        DropError(file->WriteAt(78 * 10, ufos.data(), ufos.size()));
    if (!fs.Open(kGame + "/FARSPAN.HST", OpenFor::ReadWrite, file)) DropError(file->Resize(14 * 6));
    const std::vector<uint8_t> text(30, 0xA3);
    if (!fs.Open(kGame + "/MESS.TMP", OpenFor::Create, file))
        DropError(file->WriteAt(0, text.data(), text.size()));
}

}  // namespace

// The journal is added before the first snapshot, so its removal shows as a change like any other
// and has to be allowed for by outcome.
std::vector<std::string> JudgeJournalInput(const uint8_t* data, size_t size) {
    std::vector<std::string> wrong;
    MemoryFileSystem fs;
    SetUpGame(fs);
    fs.AddFile(kJournalPath, JournalOf(data, size));
    const MemorySnapshot before = fs.Snapshot();
    Watched watched(fs);
    const RecoveryResult r = RecoverInterruptedRun(watched, kJournalPath);
    const MemorySnapshot after = fs.Snapshot();
    wrong = watched.breaches;

    // The paths of both snapshots are joined, so that files created and files removed are compared
    // as well as those present in both.
    std::set<std::string> paths;
    for (const auto& [path, entry] : before) paths.insert(path);
    for (const auto& [path, entry] : after) paths.insert(path);
    for (const std::string& path : paths) {
        const auto was = before.find(path);
        const auto now = after.find(path);
        const bool same = was != before.end() && now != after.end() && was->second == now->second;
        if (same) continue;
        // Files in the sub directory count as outside too, since their directory is not exactly
        // the game's.
        if (DirectoryOf(path) != kGame) wrong.push_back("changed " + path + ", outside the game directory");
        // Files changed since or a damaged journal: nothing is written. (A file
        // error stops a completion part way, for the next start to finish.)
        if (r.outcome == RecoveryResult::Outcome::FilesChanged ||
            r.outcome == RecoveryResult::Outcome::Damaged)
            wrong.push_back("changed " + path + ", yet recovery wrote nothing");
        // Undone, only the journal and files created empty go.
        if (r.outcome == RecoveryResult::Outcome::Undone && path != kJournalPath &&
            (now != after.end() || was->second.kind != EntryKind::Regular || !was->second.bytes.empty()))
            wrong.push_back("changed " + path + " undoing");
    }
    const bool journalLeft = after.count(kJournalPath) != 0;
    if ((r.outcome == RecoveryResult::Outcome::Undone || r.outcome == RecoveryResult::Outcome::Nothing) &&
        journalLeft)
        wrong.push_back("the journal stayed after recovery without a stop");
    // A run that stops has to leave the journal, or the next start would have nothing to recover
    // from.
    if (r.Stops() && !journalLeft) wrong.push_back("recovery stopped, yet the journal is gone");
    return wrong;
}

// Builds the seeds by killing the same scripted transaction later and later. Rounds that leave no
// journal, an empty one, or one in a state already found add nothing.
std::vector<std::pair<std::string, std::vector<uint8_t>>> JournalSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    // The journal a kill at each change of the transaction leaves, by state.
    std::set<JournalState> found;
    for (int64_t n = 1; n < 200; ++n) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        fs.KillAtChange(n);
        // The kill is thrown out of whichever call makes the n-th change. The transaction is
        // destroyed on the way out, when the file system is already dead and takes no more
        // changes.
        try {
            Transaction t(fs, kJournalPath);
            if (!t.Begin()) {
                Script(t);
                if (t.Commit().ok()) t.Close();
            }
        } catch (const SimulatedKill&) {
        }
        fs.Revive();
        if (!fs.Exists(kJournalPath)) continue;
        const std::vector<uint8_t> journal = fs.Contents(kJournalPath);
        const JournalState state = JournalStateOf(journal);
        if (journal.empty() || !found.insert(state).second) continue;
        // The leading 0 is the judge's mode byte: the journal is used as it stands.
        std::vector<uint8_t> raw{0};
        raw.insert(raw.end(), journal.begin(), journal.end());
        seeds.emplace_back(state == JournalState::Committed ? "committed" : "prepared", raw);
        if (state != JournalState::Committed) continue;
        // The list's body, to be sealed by the judge: committed, applied, prepared.
        const size_t bodyLength = journal.size() - kCommitRecordSize - 8;
        // The body leaves out the commit record and the 8 bytes of checksum before it, which the
        // judge makes anew according to the mode byte in front.
        for (uint8_t mode : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
            std::vector<uint8_t> body{mode};
            body.insert(body.end(), journal.begin(), journal.begin() + static_cast<int64_t>(bodyLength));
            seeds.emplace_back("body-" + std::to_string(mode), body);
        }
    }
    // The older journal: native paths, no kind; a ship rewritten.
    Journal older;
    JournalFile ships;
    ships.name = kGame + "/SHIP.HST";
    // The same length and seed as SHIP.HST in SetUpGame; otherwise the digests would not fit the
    // judge's file.
    const std::vector<uint8_t> was = Filled(2 + 107 * 20, 1);
    std::vector<uint8_t> now = was;
    // The ship at index 7 is overwritten, bytes 751 up to 858.
    std::fill(now.begin() + 2 + 107 * 7, now.begin() + 2 + 107 * 8, uint8_t{0xB1});
    DescribeChange(ships, was, now, 1);
    older.format = 2;
    older.files.push_back(ships);
    std::vector<uint8_t> body = EncodeJournalList(older);
    // The list is encoded in format 2 and reworked by hand: the checksum goes, the eighth byte
    // becomes '1' and the byte after it is taken out. The mode byte is put in front last, since
    // the positions before it count from the start of the list.
    body.resize(body.size() - 8);
    body[7] = '1';
    body.erase(body.begin() + 8);
    body.insert(body.begin(), uint8_t{2});
    seeds.emplace_back("older-committed", body);
    return seeds;
}
