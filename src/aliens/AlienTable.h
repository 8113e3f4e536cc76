// The fixed alien table: four groups of ever stronger ships, chosen by how
// often the destination farspan has been used, each with its weapons and the
// hull rows that a roll of 1 to 100 picks from.
#pragma once
#include <array>
#include <cstdint>
#include <span>

struct AlienHullRow {
    int16_t hull;
    int lowestRoll;
    int highestRoll;
};

struct AlienGroup {
    int beamLow;
    int beamHigh;
    int torpedoType;
    int ammunition;
    std::span<const AlienHullRow> hullRows;
};

// Group 1 for 18 uses or fewer (a used count below 1 can only come from a
// damaged file and gets the weakest group), 2 up to 32, 3 up to 45, 4 beyond.
const AlienGroup& AlienGroupFor(int timesUsed);

// The hull of the last row whose rolls include roll; 0 when no row does.
int16_t AlienHullFor(const AlienGroup& group, int roll);

// Entries 1 to MaxAlienShips take part in arrivals, movement and restocking;
// the setting is checked to lie in 0 to 20, the table's size bounds it anyway.
int AlienEntriesInPlay(int maxAlienShips);
