// A small game in which every phase of a run has work, the base of the fault
// tables and of the memcheck run.
#pragma once
#include <vector>

#include "gamewriter/GameImage.h"
#include "support/GameDir.h"

// A game in which every phase has work: ship 3 attacks farspan 12, ship 5
// repairs farspan 7, ship 1 jumps from farspan 7 to farspan 12 and draws an
// alien ship into record 6, ship 4 builds a farspan in open space, alien ship
// 2 is sent to planet 1 and restocked, planet 1 asks for the rules, and the
// host has two messages waiting. The farspans' UFO records are the last ones.
struct BusyGame {
    // The game in memory, and written to g on disk.
    GameImage image;
    GameDir g;
    std::vector<float> randoms = {0.5f,                // ship 1's loss roll: check value 50.1, it jumps
                                  0.015f,              // alien roll 2: an alien comes through
                                  0.3f,                // hull roll 31 in group 2: hull 62
                                  0.5f,   0.5f, 0.5f,  // offsets, beam
                                  0.1f,   0.2f, 0.3f,  // friendly code
                                  0.0f};               // movement pick
    BusyGame();
    // The game's files with the random values.
    GameImage Image() const;
};
