// Loading the databases: the farspan slots a FARSPAN.HST holds, the slots
// past its last whole record read as free slots with Ids of their own, a file
// cut inside a record that stops the run, and a missing alien database.
#include <gtest/gtest.h>

#include <vector>

#include "core/Abort.h"
#include "data/Databases.h"
#include "support/GameDir.h"
#include "support/IoFixture.h"

namespace {

std::vector<int> IdsOf(const FarspanTable& table, int slots) {
    std::vector<int> ids;
    for (int n = 1; n <= slots; ++n) ids.push_back(table[n].Id);
    return ids;
}

}  // namespace

TEST(FarspanDatabase, SlotsPastTheEndReadAsFreeSlotsWithIdsOfTheirOwn) {
    // The Ids of the file's slots (each a farspan of race 3), the number of
    // farspans: every slot's Id, the file's first. A slot past the end takes
    // the lowest Id from 2 up that no slot of the file has and no slot before
    // it took; slot 1 of an empty file takes 1. The half record of a cut file
    // is past the end too (the run stops before it loads such a file).
    struct In {
        std::vector<int> ids;  // the file's slots
        int number;
        int extraBytes = 0;  // a cut record after them
    };
    const TestCase<In, std::vector<int>> cases[] = {
        {{{}, 5}, {1, 2, 3, 4, 5}},
        {{{1, 37, 2, 88, 45}, 7}, {1, 37, 2, 88, 45, 3, 4}},
        {{{7, 2}, 4}, {7, 2, 3, 4}},
        {{{1, 3, 5}, 6}, {1, 3, 5, 2, 4, 6}},
        {{{0, 150, -4}, 5}, {0, 150, -4, 2, 3}},
        {{{1, 2, 3}, 3}, {1, 2, 3}},
        {{{1, 2, 3, 4, 5}, 3}, {1, 2, 3}},
        {{{1, 9}, 4, 7}, {1, 9, 2, 3}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        IoFixture f;
        std::vector<uint8_t> bytes;
        for (size_t n = 0; n < c.input.ids.size(); ++n) {
            const FarspanRecord r =
                MakeFarspan(c.input.ids[n], 3, 100 + static_cast<int>(n), 200, 0, static_cast<int>(n) + 1);
            const auto* p = reinterpret_cast<const uint8_t*>(&r);
            bytes.insert(bytes.end(), p, p + sizeof r);
        }
        bytes.insert(bytes.end(), static_cast<size_t>(c.input.extraBytes), uint8_t{0x41});
        GameDir::WriteBytes(f.g.InGame("FARSPAN.HST"), bytes);
        ASSERT_TRUE(f.io.OpenFarspanDatabase());
        FarspanTable table{};
        LoadFarspans(f.io, table, c.input.number);
        EXPECT_EQ(IdsOf(table, c.input.number), c.expected);
        for (int n = 1; n <= c.input.number; ++n) {
            const bool inFile = n <= static_cast<int>(c.input.ids.size());
            const FarspanRecord& slot = table[n];
            EXPECT_EQ(slot.Owner, inFile ? 3 : 0) << n;
            EXPECT_EQ(slot.X, inFile ? 99 + n : -1) << n;
            EXPECT_EQ(slot.Y, inFile ? 200 : -1) << n;
            EXPECT_EQ(slot.UfoRecord, inFile ? n : 0) << n;
        }
        for (int n = c.input.number + 1; n <= kMaxFarspans; ++n) EXPECT_EQ(table[n].Id, 0) << n;
        EXPECT_TRUE(f.log.lines.empty());
        EXPECT_EQ(GameDir::ReadBytes(f.g.InGame("FARSPAN.HST")), bytes);
    }
}

TEST(FarspanDatabase, FortySlotsPastTheEndOfAnEmptyFileTakeOneToForty) {
    IoFixture f;
    GameDir::WriteBytes(f.g.InGame("FARSPAN.HST"), {});
    ASSERT_TRUE(f.io.OpenFarspanDatabase());
    FarspanTable table{};
    LoadFarspans(f.io, table, kMaxFarspans);
    std::vector<int> expected;
    for (int id = 1; id <= kMaxFarspans; ++id) expected.push_back(id);
    EXPECT_EQ(IdsOf(table, kMaxFarspans), expected);
}

TEST(FarspanDatabase, AFileCutInsideARecordStopsTheRunsLoad) {
    // Whole records load; a length that is not a whole number of records is
    // the abort block's reason, with the remedy that keeps the other farspans.
    const TestCase<int, bool> cases[] = {{0, false}, {14, false}, {20, true},
                                         {13, true}, {70, false}, {71, true}};
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        IoFixture f;
        GameDir::WriteBytes(f.g.InGame("FARSPAN.HST"), std::vector<uint8_t>(static_cast<size_t>(c.input), 1));
        ASSERT_TRUE(f.io.OpenFarspanDatabase());
        FarspanTable table{};
        if (!c.expected) {
            LoadFarspanDatabase(f.log, f.io, table, 5);
            EXPECT_TRUE(f.log.lines.empty());
            EXPECT_EQ(table[1].Id, c.input >= 14 ? 257 : 1);
            continue;
        }
        EXPECT_THROW(LoadFarspanDatabase(f.log, f.io, table, 5), RunAborted);
        EXPECT_EQ(f.log.lines,
                  (std::vector<std::string>{
                      "Farspan Error:", "----------------------------",
                      "FARSPAN.HST is damaged: " + std::to_string(c.input) +
                          " bytes is not a whole number of 14-byte records.",
                      "Restore FARSPAN.HST from a backup, or cut it to whole records: the farspan in the cut "
                      "record is lost.",
                      "----------------------------", "Aborting program."}));
        EXPECT_EQ(table[1].Id, 0);
    }
}

TEST(AlienDatabase, AMissingFileLoadsAsFreeEntries) {
    IoFixture f;
    ASSERT_TRUE(f.io.OpenAlienDatabase());
    AlienShipTable aliens{};
    LoadAlienShips(f.io, aliens);
    for (int k = 1; k <= kAlienEntries; ++k) EXPECT_EQ(aliens[k].ShipId, 0);
    EXPECT_TRUE(f.log.lines.empty());
}
