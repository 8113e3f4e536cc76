// A small game in the in-memory file system for the transaction's tests and
// those of the test file system itself: SHIP.HST of 500 ships, SHIPXY.HST,
// UFO.HST of 40 records, FARSPAN.HST, AUXHOST2.INI, and the journal's place
// beside them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/MemoryFileSystem.h"

inline const std::string kJournal = "/game/FARSPAN.JNL";

inline std::vector<uint8_t> Bytes(size_t n, uint8_t value) {
    return std::vector<uint8_t>(n, value);
}

inline std::vector<uint8_t> Text(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Ship record n as the game is set up (each byte from the record's number and place).
inline std::vector<uint8_t> Record(int n) {
    std::vector<uint8_t> r(107);
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(n * 31 + static_cast<int>(i));
    return r;
}

inline void SetUpGame(MemoryFileSystem& fs) {
    fs.AddDirectory("/game");
    std::vector<uint8_t> ships = {1, 2};
    for (int n = 0; n < 500; ++n) {
        const std::vector<uint8_t> r = Record(n);
        ships.insert(ships.end(), r.begin(), r.end());
    }
    fs.AddFile("/game/SHIP.HST", ships);
    fs.AddFile("/game/SHIPXY.HST", Bytes(500 * 8, 4));
    fs.AddFile("/game/UFO.HST", Bytes(78 * 40, 6));
    fs.AddFile("/game/FARSPAN.HST", Bytes(14 * 10, 9));
    fs.AddFile("/game/AUXHOST2.INI", Text("A\r\nfarspan.exe D:\\OLD\r\nB\r\n"));
}

// The power losses to try when a file or directory holds at most `most`
// unsynced changes: every prefix, whole and with the next write torn after
// one and after three sectors; every subset up to six changes, seeded random
// subsets beyond; and seeded subsets whose lost writes keep some sectors.
inline std::vector<PowerLoss> LossesFor(size_t most, uint64_t seedBase) {
    std::vector<PowerLoss> losses;
    for (size_t p = 0; p <= most; ++p) {
        losses.push_back({PowerLoss::Keep::Prefix, p, 0});
        if (p < most) {
            losses.push_back({PowerLoss::Keep::Prefix, p, 0, 1});
            losses.push_back({PowerLoss::Keep::Prefix, p, 0, 3});
        }
    }
    if (most <= 6) {
        for (uint64_t mask = 0; mask < (uint64_t{1} << most); ++mask)
            losses.push_back({PowerLoss::Keep::Mask, 0, mask});
    } else {
        for (uint64_t seed = 1; seed <= 24; ++seed)
            losses.push_back({PowerLoss::Keep::RandomSubset, 0, seedBase + seed});
    }
    for (uint64_t seed = 1; seed <= 12; ++seed)
        losses.push_back({PowerLoss::Keep::RandomSubset, 0, seedBase + 100 + seed, 0, true});
    return losses;
}

// Opens path and writes bytes at offset (an empty write only opens); the
// first error, as a run meets it.
inline FsError TryWrite(FileSystem& fs, const std::string& path, int64_t offset,
                        const std::vector<uint8_t>& bytes, OpenFor mode = OpenFor::ReadWrite) {
    std::unique_ptr<FileHandle> file;
    if (FsError e = fs.Open(path, mode, file)) return e;
    if (bytes.empty()) return FsOk();
    return file->WriteAt(offset, bytes.data(), bytes.size());
}

// As TryWrite, for set-ups that must not fail.
inline void Write(FileSystem& fs, const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes,
                  OpenFor mode = OpenFor::ReadWrite) {
    std::unique_ptr<FileHandle> file;
    const FsError opened = fs.Open(path, mode, file);
    ASSERT_FALSE(opened) << path << " " << opened.dos;
    if (!bytes.empty()) {
        const FsError written = file->WriteAt(offset, bytes.data(), bytes.size());
        ASSERT_FALSE(written) << path << " " << written.dos;
    }
}
