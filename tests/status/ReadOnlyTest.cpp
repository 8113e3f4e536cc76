// fsstatus only reads: after it has looked at the orders game in every way it can
// (text, JSON, map, one player), every entry of the game's directory tree is
// as before: the same names, kinds, modes, bytes, modification and change
// times.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "OrdersGame.h"

namespace {

struct Entry {
    uint32_t mode = 0;
    std::vector<uint8_t> bytes;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Entry&) const = default;
};

int64_t Ns(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every entry under root by its path, links not followed.
std::map<std::string, Entry> Snapshot(const std::string& root) {
    std::map<std::string, Entry> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        struct stat st {};
        EXPECT_EQ(::lstat(e.path().c_str(), &st), 0);
        Entry entry{static_cast<uint32_t>(st.st_mode), {}, Ns(st.st_mtim), Ns(st.st_ctim)};
        if (S_ISREG(st.st_mode)) entry.bytes = GameDir::ReadBytes(e.path().string());
        entries[e.path().string()] = entry;
    }
    return entries;
}

}  // namespace

TEST(ReadOnly, NoFileOfTheGameIsCreatedChangedOrTouched) {
    // The orders game, with message files, a log and a lock file from an
    // earlier run, its files' times set an hour back: the dry run builds,
    // repairs, attacks, jumps and sends messages, all in memory.
    StatusGame game(OrdersConfig());
    MakeOrdersGame(game);
    ASSERT_EQ(game.g.RunFarspan(std::vector<float>(8, 0.999f)).exitStatus, 0);  // messages, log, lock
    MakeOrdersGame(game);                                                       // this turn's orders again
    ASSERT_TRUE(GameDir::Exists(game.g.InGame("MESSPNT.TMP")));
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : std::filesystem::recursive_directory_iterator(game.g.Root()))
        std::filesystem::last_write_time(e.path(), past);
    // A write from here on gets a later change time than any taken so far,
    // however coarse the file system's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = Snapshot(game.g.Root());

    programs::TempDirectory elsewhere;
    const std::string map = (elsewhere.Path() / "map.svg").string();
    for (const std::string& arguments :
         std::vector<std::string>{"", "--json", "--player 2", "--svg " + programs::Quoted(map)}) {
        SCOPED_TRACE(arguments);
        const auto out = game.Status(arguments);
        EXPECT_EQ(out.status, 0) << out.text;
    }
    EXPECT_TRUE(GameDir::Exists(map));
    const auto after = Snapshot(game.g.Root());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [path, entry] : before) {
        SCOPED_TRACE(path);
        ASSERT_EQ(after.count(path), 1u);
        EXPECT_TRUE(after.at(path) == entry);
    }
}
