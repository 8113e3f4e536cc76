// The Linux and the Windows turn processor on the same generated games with
// the same random draws: the Linux fs_replay_farspan and, under Wine, the
// Windows fs_replay_farspan.exe each run a copy of the game, and every file
// they leave must be the same byte for byte. Only the log's lines of free
// memory, the current directory and the path differ by nature (and the
// console's line ends: LF on Linux, CR LF on Windows).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gamewriter/GameGenerator.h"
#include "gamewriter/TemporaryDirectory.h"

namespace {

namespace fsys = std::filesystem;

constexpr int kGames = 40;

std::vector<uint8_t> Read(const fsys::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteDraws(const fsys::path& p, const std::vector<float>& draws) {
    std::ofstream out(p, std::ios::binary);
    for (float value : draws) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                               static_cast<char>((bits >> 16) & 0xFF),
                               static_cast<char>((bits >> 24) & 0xFF)};
        out.write(bytes, 4);
    }
}

// Every file under root by its path relative to root, with its bytes.
std::map<std::string, std::vector<uint8_t>> Files(const fsys::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fsys::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[fsys::relative(entry.path(), root).generic_string()] = Read(entry.path());
    }
    return files;
}

// Lines split at LF with a CR before it dropped.
std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines(1);
    for (uint8_t b : bytes) {
        if (b == '\n') {
            if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(b);
        }
    }
    return lines;
}

// The lines that differ by nature between the two machines.
std::vector<std::string> Comparable(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) {
        return line.rfind("Free Memory:", 0) == 0 || line.rfind("FSConfig resides in:", 0) == 0 ||
               line.rfind("Path to be processed:", 0) == 0;
    });
    return lines;
}

struct Ran {
    int status = -1;
    std::vector<uint8_t> console;
};

Ran RunIn(const fsys::path& root, const std::string& program) {
    const std::string console = (root / "CONSOLE.OUT").string();
    const std::string command = "cd '" + root.string() + "' && FARSPAN_REPLAY_DRAWS=DRAWS.BIN " + program +
                                " GAME > '" + console + "' 2>/dev/null";
    Ran ran;
    const int raw = std::system(command.c_str());
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ran.console = Read(console);
    fsys::remove(console);
    fsys::remove(root / "DRAWS.BIN");
    return ran;
}

TEST(Differential, LinuxAndWindowsLeaveTheSameFilesOnTheSameGames) {
    // kGames generated games, up to 500 ships and planets each, with their
    // draws: the same exit status, the same console and log lines, the same
    // bytes in every file.
    for (int seed = 1; seed <= kGames; ++seed) {
        SCOPED_TRACE("game seed " + std::to_string(seed));
        const GeneratedGame game = GenerateGame(static_cast<uint64_t>(seed));
        TemporaryDirectory linuxDir, windowsDir;
        for (const TemporaryDirectory* dir : {&linuxDir, &windowsDir}) {
            game.image.Materialise(dir->String());
            WriteDraws(dir->Path() / "DRAWS.BIN", game.image.randoms);
        }
        const Ran onLinux = RunIn(linuxDir.Path(), FARSPAN_LINUX_REPLAY);
        const Ran onWindows = RunIn(windowsDir.Path(), std::string("wine ") + FARSPAN_WINDOWS_REPLAY);
        EXPECT_EQ(onLinux.status, onWindows.status);
        EXPECT_EQ(Comparable(Lines(onLinux.console)), Comparable(Lines(onWindows.console)));
        EXPECT_GT(onLinux.console.size(), 0u);

        auto left = Files(linuxDir.Path());
        auto right = Files(windowsDir.Path());
        const std::string log = "GAME/FARSPAN.LOG";
        ASSERT_TRUE(left.count(log) && right.count(log));
        EXPECT_EQ(Comparable(Lines(left[log])), Comparable(Lines(right[log])));
        left.erase(log);
        right.erase(log);
        ASSERT_EQ(left.size(), right.size());
        for (const auto& [name, bytes] : left) {
            ASSERT_TRUE(right.count(name)) << name;
            EXPECT_TRUE(bytes == right[name]) << name << " differs";
        }
    }
}

}  // namespace
