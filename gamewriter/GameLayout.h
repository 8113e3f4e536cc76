// Where a game's files lie and how their records are laid out, for every
// program that writes a game of its own (the tests, the fuzz target, the
// benchmark and the demo), and the one configuration such a game starts from.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Fields.h"
#include "data/FarspanConfig.h"

// One file a turn run opens: its path from the run's current directory
// ("GAME/" for the game directory; PLANET.NM, HULLSPEC.DAT and the host's own
// RACE.NM lie in the current directory), the bytes before record 1, and the
// record size.
struct GameFileLayout {
    const char* path;
    int64_t header;
    int64_t unit;
};

constexpr int kGameFileCount = 14;
// In this order, which the game image format numbers the files by.
extern const GameFileLayout kGameFiles[kGameFileCount];

// Index of a path in kGameFiles, -1 when it is none of them.
int GameFileIndex(const char* path);

// The configuration a written game starts from: every check accepts it, and it
// holds the editor's defaults but for 10 farspans in place of 40.
FarspanConfig DefaultConfig();
std::vector<uint8_t> DefaultConfigBytes();

// Record n (from 1) of a file held in memory, at header + (n-1) * size; the
// file grows with zeros to hold it.
template <typename R>
void PutRecord(std::vector<uint8_t>& file, int64_t header, int n, const R& record) {
    const auto at = static_cast<size_t>(header + (n - 1) * static_cast<int64_t>(sizeof(R)));
    if (file.size() < at + sizeof(R)) file.resize(at + sizeof(R), 0);
    std::memcpy(file.data() + at, BytesOf(record), sizeof(R));
}

// A record (or any fixed block) added at the end of a file held in memory.
template <typename R>
void AppendRecord(std::vector<uint8_t>& file, const R& record) {
    const size_t at = file.size();
    file.resize(at + sizeof(R));
    std::memcpy(file.data() + at, BytesOf(record), sizeof(R));
}
