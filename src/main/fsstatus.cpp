// fsstatus: a game's farspans, alien ships and this turn's orders at a
// glance, and a check before the host runs. It only reads the game: no file
// of the game is created, changed or locked; the map goes where the host says.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/ExitStatus.h"
#include "hostio/RunFiles.h"
#include "main/Phases.h"
#include "main/Usage.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "status/Gather.h"
#include "status/Reports.h"
#include "store/GameFiles.h"
#include "store/GameLock.h"
#include "store/Recovery.h"

namespace {

bool SameEntry(FileSystem& fs, const std::string& a, const std::string& b) {
    EntryInfo first, second;
    if (fs.Inspect(a, first) || fs.Inspect(b, second)) return false;
    if (first.kind == EntryKind::Missing || second.kind == EntryKind::Missing) return false;
    return first.device == second.device && first.inode == second.inode;
}

// A map named as one of the programs' files, in any case, in the game
// directory or the current directory: on a file system that tells case apart
// it would stand beside the game's own file as a second spelling, and the
// next run would stop on the two.
bool IsNameOfTheGame(FileSystem& fs, const GameStatus& status, const std::string& cwd,
                     const std::string& path) {
    const std::string name = PlainFileName(path, fs.Separator());
    const std::string directory =
        LastComponent(path, fs.Separator()) == path ? cwd : DirectoryOfPath(fs, path);
    std::vector<std::string> names = {kLockFileName, kJournalFileName};
    for (const RunFile& f : kRunFiles) names.push_back(f.name);
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    return SameEntry(fs, directory, status.directory) || SameEntry(fs, directory, cwd);
}

// The map never replaces a file of the game.
bool IsGameFile(FileSystem& fs, const GameStatus& status, const std::string& path) {
    EntryInfo map;
    DropError(fs.Inspect(path, map));
    if (map.kind == EntryKind::Missing) return false;
    for (const FileFinding& f : status.files) {
        if (f.kind == EntryKind::Missing) continue;
        EntryInfo game;
        DropError(fs.Inspect(f.path, game));
        if (game.device == map.device && game.inode == map.inode) return true;
    }
    return false;
}

int WriteMap(FileSystem& fs, const GameStatus& status, const std::string& cwd, const std::string& path) {
    if (IsGameFile(fs, status, path)) {
        std::cerr << "fsstatus: the map would replace a file of the game: " << path << "\n";
        return kStatusBadArgument;
    }
    if (IsNameOfTheGame(fs, status, cwd, path)) {
        std::cerr << "fsstatus: the map may not take the name of a file of the game: " << path << "\n";
        return kStatusBadArgument;
    }
    const std::string svg = SvgMap(status);
    std::unique_ptr<FileHandle> file;
    FsError error = fs.Open(path, OpenFor::Truncate, file);
    if (!error) error = file->WriteAt(0, svg.data(), svg.size());
    if (error) {
        std::cerr << "fsstatus: cannot write the map " << path << ": " << error.system << "\n";
        return kStatusBadArgument;
    }
    return kStatusCompleted;
}

}  // namespace

int main(int argc, char** argv) try {
    PrepareProcess();
    FileSystem& fs = SystemFileSystem();
    CommandWords words;
    if (const auto status = ReadProgramWords(Program::Fsstatus, ProgramArguments(argc, argv), fs,
                                             fs.CurrentDirectory(), words))
        return *status;
    const bool json = words.Has("--json");
    const std::optional<std::string> svg = words.Last("--svg");
    const std::optional<int> player =
        words.Has("--player") ? std::optional<int>(std::stoi(*words.Last("--player"))) : std::nullopt;
    const std::string cwd = fs.CurrentDirectory();
    const GameStatus status =
        GatherStatus({fs, cwd, words.gameDirectory.value_or(""), player}, FarspanPhases());
    // A run in progress or awaiting recovery is said first (beside the JSON, on stderr).
    if (!status.notice.empty()) (json ? std::cerr : std::cout) << status.notice << "\n";
    if (svg) {
        // The map's name is the host's own, taken as typed from the current directory.
        size_t rootLength = 0;
        fs.RootOf(*svg, rootLength);
        const std::string path = rootLength > 0 ? *svg : JoinPath(cwd, *svg, fs.Separator());
        if (const int failed = WriteMap(fs, status, cwd, path)) return failed;
    }
    if (json) {
        std::cout << JsonReport(status);
    } else {
        for (const std::string& line : TextReport(status)) std::cout << line << '\n';
    }
    std::cout.flush();
    return status.stopReason ? kStatusWouldStop : kStatusCompleted;
} catch (const std::bad_alloc&) {
    return ReportOutOfMemory(Program::Fsstatus);
}
