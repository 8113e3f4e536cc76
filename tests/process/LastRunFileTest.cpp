// FARSPAN.LST on the disk, with the real farspan: a record far longer than
// any run writes (a sparse file claiming 20 GB) is damaged by its length
// alone, never read through, and --undo says so and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProcessGame.h"
#include "Spawn.h"

TEST(LastRunFile, ASparseRecordOfTwentyGigabytesIsDamagedUnread) {
    ProcessGame game;
    const std::string farspan = game.Argv().front();
    ASSERT_EQ(SpawnIn(game.g.Root(), game.Argv()).status, 0);
    const auto before = game.Files();
    const std::filesystem::path record = game.g.InGame("FARSPAN.LST");
    const std::uintmax_t length = std::filesystem::file_size(record);
    const std::uintmax_t huge = std::uintmax_t{20} << 30;
    std::filesystem::resize_file(record, huge);

    const Spawned undo = SpawnIn(game.g.Root(), {farspan, "--undo", "GAME"});
    EXPECT_EQ(undo.status, 1);
    EXPECT_EQ(undo.output,
              "The record of the last run (FARSPAN.LST) is damaged: nothing can be taken back. Nothing was "
              "changed.\n");
    // Cut back to the record it was, the game is as before.
    ASSERT_EQ(std::filesystem::file_size(record), huge);
    std::filesystem::resize_file(record, length);
    EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
}
