// A fault schedule falls on the same calls whatever file system lies under
// it: a whole turn on a real disk and in memory, each with the same fault,
// makes the same calls, ends the same way and leaves the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"
#include "main/Phases.h"
#include "support/BusyGame.h"
#include "testkit/FaultyFileSystem.h"
#include "testkit/MemoryFileSystem.h"
#include "turn/Driver.h"
#include "turn/Random.h"

namespace {

using Operation = FaultyFileSystem::Operation;
constexpr Operation kOperations[] = {Operation::Open, Operation::Read,    Operation::Write, Operation::Sync,
                                     Operation::List, Operation::Inspect, Operation::Unlink};

struct Schedule {
    Operation operation;
    int64_t n;  // 0: no fault
    bool from;  // the disk stays bad from the n-th call on
};

// What a run leaves: its exit status and console, every file under the
// root by its path from there (FARSPAN.LCK aside: the lock's own), and the
// calls it made of each kind.
struct Ending {
    int status = -1;
    std::vector<std::string> console;
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<int64_t> calls;
};

Ending Play(FileSystem& disk, const std::string& root, const Schedule& schedule,
            const std::vector<float>& randoms) {
    FaultyFileSystem fs(disk);
    const FsError eio{DosError::DeviceIo, "Input/output error"};
    if (schedule.from) {
        fs.FailFrom(schedule.operation, schedule.n, eio);
    } else {
        fs.FailAt(schedule.operation, schedule.n, eio);
    }
    Ending ending;
    ScriptedRandom random(randoms);
    Environment env{root, [&](const std::string& line) { ending.console.push_back(line); }, &random, 640000,
                    fs};
    env.runTime = "2026-12-21 12:34:56";
    ending.status = ProcessTurn(env, "GAME", FarspanPhases());
    for (const Operation operation : kOperations) ending.calls.push_back(fs.Count(operation));
    return ending;
}

// The run in root, a fresh directory on the disk.
Ending OnDisk(const GameImage& image, const std::filesystem::path& root, const Schedule& schedule) {
    image.Materialise(root.string());
    Ending ending = Play(SystemFileSystem(), root.string(), schedule, image.randoms);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        ending.files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ending.files.erase("GAME/FARSPAN.LCK");
    return ending;
}

// The run in memory at the same path, so that the texts that name it agree.
Ending InMemory(const GameImage& image, const std::filesystem::path& root, const Schedule& schedule) {
    MemoryFileSystem fs;
    std::filesystem::path at = "/";
    for (const auto& part : root.relative_path()) fs.AddDirectory((at /= part).generic_string());
    const std::string base = root.generic_string() + "/";
    fs.AddDirectory(base + image.gameDirectory);
    for (const auto& [path, entry] : image.files) {
        if (entry.directory) {
            fs.AddDirectory(base + path);
        } else {
            fs.AddFile(base + path, entry.bytes);
        }
    }
    Ending ending = Play(fs, root.generic_string(), schedule, image.randoms);
    for (const auto& [path, entry] : fs.Snapshot()) {
        if (entry.kind == EntryKind::Regular && path.rfind(base, 0) == 0)
            ending.files[path.substr(base.size())] = entry.bytes;
    }
    ending.files.erase("GAME/FARSPAN.LCK");
    return ending;
}

TEST(FaultyFileSystem, TheSameScheduleOnARealDiskAndInMemoryEndsTheSame) {
    // Each kind of call failed early and late, once and for good, in the
    // busy game where every phase reads and writes.
    const GameImage image = BusyGame().Image();
    const Ending clean = InMemory(image, "/w", {Operation::Open, 0, false});
    ASSERT_EQ(clean.status, 0);
    const Schedule schedules[] = {
        {Operation::Open, 0, false},   {Operation::Open, 3, false},   {Operation::Open, 9, true},
        {Operation::Read, 2, false},   {Operation::Read, 12, true},   {Operation::Write, 1, false},
        {Operation::Write, 6, true},   {Operation::Sync, 1, false},   {Operation::Sync, 3, false},
        {Operation::Sync, 6, true},    {Operation::List, 1, false},   {Operation::Inspect, 2, false},
        {Operation::Inspect, 5, true}, {Operation::Unlink, 1, false},
    };
    int faulted = 0;
    for (const Schedule& s : schedules) {
        const std::string what = std::to_string(static_cast<int>(s.operation)) +
                                 (s.from ? " from " : " at ") + std::to_string(s.n);
        const TemporaryDirectory dir("fsfault");
        const Ending disk = OnDisk(image, dir.Path(), s);
        const Ending memory = InMemory(image, dir.Path(), s);
        EXPECT_EQ(disk.status, memory.status) << what;
        EXPECT_EQ(disk.console, memory.console) << what;
        EXPECT_EQ(disk.calls, memory.calls) << what;
        EXPECT_TRUE(disk.files == memory.files) << what;
        if (memory.status != clean.status || memory.console.size() != clean.console.size()) ++faulted;
    }
    // The schedules reach the run: all but the clean one and a harmless few change how it ends.
    EXPECT_GE(faulted, 8);
}

}  // namespace
