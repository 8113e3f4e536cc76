// The test file system itself, since every sweep trusts it: unsynced changes
// are what a power loss may take, a sync keeps them, a kill ends the program
// at the chosen change and nothing after it, and faults fall on the n-th call.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TransactionFixture.h"
#include "testkit/FaultyFileSystem.h"

namespace {

// The prefix counts each file's own unsynced changes, not one order across the disk: with a prefix
// of 1, SHIP.HST keeps its first write and loses its second, yet NEW.TMP, created after both, is
// there.
TEST(MemoryFileSystem, APowerLossKeepsWhatWasSyncedAndThePrefixAsked) {
    // Two unsynced writes to a synced file, and an unsynced new file.
    struct Case {
        PowerLoss loss;
        std::vector<uint8_t> shipStart;  // the first three bytes of SHIP.HST afterwards
        bool newFileThere;
    };
    // SHIP.HST starts as 1, 2, 0. Prefix 0 leaves that, prefix 1 keeps the 9 at offset 0, and
    // prefix 2 also keeps the 8 at offset 1.
    const Case cases[] = {
        {{PowerLoss::Keep::Prefix, 0, 0}, {1, 2, 0}, false},
        {{PowerLoss::Keep::Prefix, 1, 0}, {9, 2, 0}, true},
        {{PowerLoss::Keep::Prefix, 2, 0}, {9, 8, 0}, true},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        Write(fs, "/game/SHIP.HST", 0, {9});
        Write(fs, "/game/SHIP.HST", 1, {8});
        Write(fs, "/game/NEW.TMP", 0, {5}, OpenFor::Create);
        fs.LosePower(c.loss);
        const std::vector<uint8_t> ships = fs.Contents("/game/SHIP.HST");
        EXPECT_EQ(std::vector<uint8_t>(ships.begin(), ships.begin() + 3), c.shipStart) << c.loss.prefix;
        EXPECT_EQ(fs.Exists("/game/NEW.TMP"), c.newFileThere) << c.loss.prefix;
    }
    MemoryFileSystem synced;
    SetUpGame(synced);
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(synced.Open("/game/SHIP.HST", OpenFor::ReadWrite, file));
    ASSERT_FALSE(file->WriteAt(0, "\x07", 1));
    ASSERT_FALSE(file->Sync());
    // The byte was synced before the loss, so it must survive. The results tested with
    // ASSERT_FALSE are errors that read as false on success.
    synced.LosePower({});
    EXPECT_EQ(synced.Contents("/game/SHIP.HST")[0], 7);
}

TEST(MemoryFileSystem, APowerLossTearsAWriteItDoesNotKeepAtItsSectors) {
    // UFO.HST (3120 bytes of 6, synced) written unsynced: 1100 bytes of 1 from
    // offset 300 (sectors cut at 512, 1024: pieces 300-512, 512-1024,
    // 1024-1400), then one byte of 2 at 0. Each case names the stretches of 1
    // and the byte at 0 that the loss leaves.
    struct Case {
        PowerLoss loss;
        std::vector<std::pair<int64_t, int64_t>> ones;  // [from, to) now 1
        uint8_t first;
    };
    const Case cases[] = {
        {{PowerLoss::Keep::Prefix, 0, 0, 0}, {}, 6},
        {{PowerLoss::Keep::Prefix, 0, 0, 1}, {{300, 512}}, 6},
        {{PowerLoss::Keep::Prefix, 0, 0, 2}, {{300, 1024}}, 6},
        {{PowerLoss::Keep::Prefix, 0, 0, 9}, {{300, 1400}}, 6},
        {{PowerLoss::Keep::Prefix, 1, 0, 0}, {{300, 1400}}, 6},
        {{PowerLoss::Keep::Prefix, 1, 0, 1}, {{300, 1400}}, 2},  // a write of one sector tears whole
        {{PowerLoss::Keep::Prefix, 2, 0, 1}, {{300, 1400}}, 2},
        {{PowerLoss::Keep::Mask, 0, 0b10, false}, {}, 2},
    };
    for (const Case& c : cases) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        Write(fs, "/game/UFO.HST", 300, Bytes(1100, 1));
        Write(fs, "/game/UFO.HST", 0, {2});
        fs.LosePower(c.loss);
        std::vector<uint8_t> expected = Bytes(78 * 40, 6);
        for (const auto& [from, to] : c.ones) std::fill(expected.begin() + from, expected.begin() + to, 1);
        expected[0] = c.first;
        EXPECT_EQ(fs.Contents("/game/UFO.HST"), expected) << c.loss.prefix << " " << c.loss.tornSectors;
    }
    // Torn subsets: every piece whole or absent, and over the seeds some
    // loss keeps a later piece without an earlier one.
    bool holed = false;
    for (uint64_t seed = 1; seed <= 32; ++seed) {
        MemoryFileSystem fs;
        SetUpGame(fs);
        Write(fs, "/game/UFO.HST", 300, Bytes(1100, 1));
        fs.LosePower({PowerLoss::Keep::RandomSubset, 0, seed, 0, true});
        const std::vector<uint8_t> now = fs.Contents("/game/UFO.HST");
        ASSERT_EQ(now.size(), 78u * 40);
        std::vector<bool> kept;
        for (const auto& [from, to] : {std::pair{300, 512}, {512, 1024}, {1024, 1400}}) {
            const auto n = std::count(now.begin() + from, now.begin() + to, 1);
            EXPECT_TRUE(n == 0 || n == to - from) << seed << " " << from;
            kept.push_back(n != 0);
        }
        holed = holed || (!kept[0] && (kept[1] || kept[2])) || (!kept[1] && kept[2]);
    }
    EXPECT_TRUE(holed);
}

TEST(MemoryFileSystem, AKillEndsTheProgramAtTheChosenChangeAndNothingAfterIt) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(fs.Open("/game/SHIP.HST", OpenFor::ReadWrite, file));
    // The count starts at this call, so the set-up's changes do not use it up: the next write is
    // change 1 and succeeds, the one after is change 2 and throws.
    fs.KillAtChange(2);
    EXPECT_FALSE(file->WriteAt(0, "\x05", 1));
    EXPECT_THROW(file->WriteAt(1, "\x05", 1), SimulatedKill);
    EXPECT_TRUE(fs.Killed());
    // The exception comes once; later calls by the killed program return an error instead.
    EXPECT_EQ(file->WriteAt(2, "\x05", 1).dos, DosError::DeviceIo);
    fs.Revive();
    EXPECT_EQ(file->WriteAt(2, "\x05", 1).dos, DosError::BadFileNumber);  // the dead program's handle
    const std::vector<uint8_t> ships = fs.Contents("/game/SHIP.HST");
    // Only the 5 at offset 0 landed. The 2 shows that the write that threw changed nothing, and
    // the 0 that neither later write did.
    EXPECT_EQ(std::vector<uint8_t>(ships.begin(), ships.begin() + 3), (std::vector<uint8_t>{5, 2, 0}));
}

TEST(MemoryFileSystem, FaultsFallOnTheNthCallAndTheDiskHasItsSize) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    FaultyFileSystem faulty(fs);
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(faulty.Open("/game/UFO.HST", OpenFor::ReadWrite, file));
    faulty.FailAt(FaultyFileSystem::Operation::Read, 2, {DosError::DiskMediaError, "media"});
    char byte = 0;
    EXPECT_FALSE(file->ReadAt(0, &byte, 1));
    EXPECT_EQ(file->ReadAt(0, &byte, 1).dos, DosError::DiskMediaError);
    EXPECT_FALSE(file->ReadAt(0, &byte, 1));
    faulty.ClearFaults();

    int64_t used = 0;
    for (const auto& [path, entry] : fs.Snapshot()) used += static_cast<int64_t>(entry.bytes.size());
    fs.SetCapacity(used + 100);
    EXPECT_FALSE(file->Reserve(78 * 40, 100));
    EXPECT_EQ(file->WriteAt(0, std::vector<char>(78 * 40 + 101).data(), 78 * 40 + 101).dos,
              DosError::DiskFull);
    EXPECT_FALSE(file->WriteAt(0, std::vector<char>(78 * 40 + 100).data(), 78 * 40 + 100));
    fs.SetFileSizeLimit(10);
    EXPECT_EQ(file->Reserve(0, 11).dos, DosError::DiskFull);
}

TEST(MemoryFileSystem, OpensRefuseWhatTheRealOnesRefuse) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    fs.AddFifo("/game/FSCONFIG.HST");
    fs.AddSymbolicLink("/game/FARSPAN.LOG", "/game/victim");
    fs.SetMode("/game/SHIP.HST", 0444);
    struct Case {
        const char* path;
        OpenFor mode;
        int dos;
    };
    // A missing file and a missing directory give different errors, the latter even when creating.
    // The FIFO is refused even for reading, where a plain open could block waiting for a writer.
    const Case cases[] = {
        {"/game/FSCONFIG.HST", OpenFor::Read, DosError::PathFileAccess},
        {"/game/FARSPAN.LOG", OpenFor::Truncate, DosError::PathFileAccess},
        {"/game/FARSPAN.LOG", OpenFor::Create, DosError::PathFileAccess},
        {"/game/SHIP.HST", OpenFor::ReadWrite, DosError::PermissionDenied},
        {"/game/SHIP.HST", OpenFor::Read, DosError::None},
        {"/game/PDATA.HST", OpenFor::Read, DosError::FileNotFound},
        {"/nowhere/PDATA.HST", OpenFor::Create, DosError::PathNotFound},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FileHandle> file;
        EXPECT_EQ(fs.Open(c.path, c.mode, file).dos, c.dos) << c.path << " " << static_cast<int>(c.mode);
    }
    // Following the link in the Truncate or Create case would have made its target.
    EXPECT_FALSE(fs.Exists("/game/victim"));
}

}  // namespace
