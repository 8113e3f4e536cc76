// Seeded, reproducible game directories that give every rule something to do:
// ships standing on farspans with build, repair, attack and travel orders,
// alien ships in play, planets asking for the configuration, host messages
// already in the message files, and now and then a damaged or short file.
// Reserved spans are filled with non-zero bytes so a run that disturbs them
// shows. The same seed gives the same image on every machine.
#pragma once
#include <cstdint>

#include "gamewriter/GameImage.h"

// A small portable generator (splitmix64), so images do not depend on the
// standard library's distributions.
class SeedSequence {
  public:
    explicit SeedSequence(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // A whole number from lo to hi inclusive.
    int Between(int lo, int hi);
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    // A value in [0, 1) on the 2^-24 grid, as the run's generator gives them.
    float Unit();

  private:
    uint64_t state_;
};

struct GeneratedGame {
    GameImage image;
    // The message files are sound or damaged only in the ways the writer
    // knows (count below zero, more listed than held).
    bool soundMessageFiles = true;
};

// Up to 500 ships and 500 planets, all hulls: for the property test.
GeneratedGame GenerateGame(uint64_t seed);
// A few dozen ships and planets and only the hulls aliens and ships use, for
// fuzz seeds that stay a few kilobytes long.
GeneratedGame GenerateSmallGame(uint64_t seed);
