// fs_worstgame ROOT [SHIPS]: writes the benchmark's worst game under ROOT
// (PLANET.NM and HULLSPEC.DAT there, the game in ROOT/GAME) and prints what
// the friendly-code scan should count in it.
#include "WorstGame.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fs_worstgame ROOT [SHIPS]\n");
        return 2;
    }
    const int ships = argc == 3 ? std::atoi(argv[2]) : kWorstGameMaxShips;
    try {
        const WorstGameSummary s = WriteWorstGame(argv[1], ships);
        std::printf(
            "ships=%d building=%d repairing=%d attacking=%d traveling=%d alien_ships=%d farspans=%d "
            "free_slots=%d free_ufo_records=%d host_messages=%d\n",
            s.ships, s.building, s.repairing, s.attacking, s.traveling, s.alienShips, s.farspans, s.freeSlots,
            s.freeUfoRecords, s.hostMessages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fs_worstgame: %s\n", e.what());
        return 1;
    }
    return 0;
}
