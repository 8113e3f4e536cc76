// A host whose run was killed copies the game directory (cp -a) or moves it
// before trying again: killed at every change of a real turn, the copy and the
// moved directory recover and go on exactly as the original does in place,
// and the original beside the copy is left untouched.
#include <gtest/gtest.h>

#include "gamewriter/GameGenerator.h"
#include "store/Recovery.h"
#include "support/TurnFixture.h"

namespace {

// Rebuilds a file system from a state, each path under from moved to to
// (kept there too when copying), every entry as it was: links as links,
// modes kept.
void Restore(MemoryFileSystem& fs, const MemorySnapshot& state, const std::string& from,
             const std::string& to, bool keepOriginal) {
    auto place = [&](const std::string& path, const MemoryEntry& entry) {
        switch (entry.kind) {
            case EntryKind::Directory:
                fs.AddDirectory(path);
                break;
            case EntryKind::Regular:
                fs.AddFile(path, entry.bytes, entry.mode);
                break;
            case EntryKind::SymbolicLink:
                fs.AddSymbolicLink(path, entry.linkTarget);
                break;
            case EntryKind::Other:
                fs.AddFifo(path);
                break;
            case EntryKind::Missing:
                break;
        }
    };
    fs.AddDirectory("/w");
    fs.AddDirectory(to);
    if (keepOriginal) fs.AddDirectory(from);
    // The map's order puts each directory before what it holds.
    for (const auto& [path, entry] : state) {
        const bool below = path.rfind(from + "/", 0) == 0;
        if (path == from || path == "/w") continue;
        if (!below || keepOriginal) place(path, entry);
        if (below) place(to + path.substr(from.size()), entry);
    }
}

// The entries under directory, named from it, without the log (which names
// the directory) and the lock file.
MemorySnapshot Below(const MemorySnapshot& state, const std::string& directory) {
    MemorySnapshot out;
    for (const auto& [path, entry] : state) {
        if (path.rfind(directory + "/", 0) != 0) continue;
        const std::string name = path.substr(directory.size());
        if (name == "/FARSPAN.LOG" || name == "/FARSPAN.LCK") continue;
        out[name] = entry;
    }
    return out;
}

std::string LineAfter(const MemoryTurn& turn, const std::string& pathLine) {
    const auto at = std::find(turn.console.begin(), turn.console.end(), pathLine);
    if (at == turn.console.end() || at + 1 == turn.console.end()) return "";
    return *(at + 1);
}

struct Ending {
    int status = -1;
    std::string line;     // after "Path to be processed"
    std::string last;     // the last console line
    MemorySnapshot game;  // the game directory's files
};

Ending NextStart(MemoryFileSystem& fs, const GameImage& image, const std::string& directory) {
    const MemoryTurn turn = PlayTurn(fs, image.randoms, directory);
    Ending e;
    e.status = turn.status;
    e.line = LineAfter(turn, "Path to be processed: " + directory + "\\");
    if (!turn.console.empty()) e.last = turn.console.back();
    e.game = Below(fs.Snapshot(), "/w/" + directory);
    return e;
}

TEST(CopiedGame, KilledAnywhereThenCopiedOrMovedTheCopyEndsAsTheOriginalInPlace) {
    const GameImage image = GenerateGame(5).image;
    MemoryFileSystem clean;
    LoadImage(clean, image);
    ASSERT_EQ(PlayTurn(clean, image.randoms).status, 0);
    const int64_t changes = clean.Changes();
    ASSERT_GT(changes, 20);
    int recovered = 0;
    for (int64_t n = 1; n <= changes; ++n) {
        MemoryFileSystem killed;
        LoadImage(killed, image);
        killed.KillAtChange(n);
        ASSERT_TRUE(PlayTurn(killed, image.randoms).killed) << n;
        killed.Revive();
        const MemorySnapshot left = killed.Snapshot();
        const std::string what = "killed at change " + std::to_string(n);

        MemoryFileSystem inPlace;
        Restore(inPlace, left, "/w/GAME", "/w/GAME", false);
        const Ending original = NextStart(inPlace, image, "GAME");
        EXPECT_EQ(original.status, 0) << what;
        if (!original.line.empty()) ++recovered;

        const auto endsAsTheOriginal = [&](const Ending& end, const std::string& how) {
            EXPECT_EQ(end.status, original.status) << what << how;
            EXPECT_EQ(end.line, original.line) << what << how;
            EXPECT_EQ(end.last, original.last) << what << how;
            EXPECT_TRUE(end.game == original.game) << what << how << ": not the files of the original's end";
        };

        MemoryFileSystem copied;
        Restore(copied, left, "/w/GAME", "/w/COPY", true);
        endsAsTheOriginal(NextStart(copied, image, "COPY"), ", copied");
        EXPECT_TRUE(Below(copied.Snapshot(), "/w/GAME") == Below(left, "/w/GAME"))
            << what << ", copied: the original changed";

        MemoryFileSystem moved;
        Restore(moved, left, "/w/GAME", "/w/MOVED", false);
        endsAsTheOriginal(NextStart(moved, image, "MOVED"), ", moved");
        if (HasFailure()) return;
    }
    // Undone and completed both came up, not only runs killed before the journal.
    EXPECT_GE(recovered, 5);
}

}  // namespace
