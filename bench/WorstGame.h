// The largest game the files allow, laid out so that a turn run does as much
// record work as the rules can ask of it: every ship record in use, nearly
// every ship asking for a farspan action, all 40 farspan slots configured, the
// first 100 UFO records taken but for a few at the end (so each search for a
// free one reads nearly all of them), every alien entry in use, 500 planets
// with many "con" codes, and message files already holding the host's
// messages. The game is fixed: the same ship count always gives the same bytes.
#pragma once
#include <string>

// What the generator put in; the counts are those the friendly-code scan
// should report for it.
struct WorstGameSummary {
    int ships = 0;
    int building = 0;
    int repairing = 0;
    int attacking = 0;
    int traveling = 0;
    int alienShips = 0;
    int farspans = 0;        // occupied slots, the ancient farspan included
    int freeSlots = 0;       // of the 40
    int freeUfoRecords = 0;  // among the first 100
    int hostMessages = 0;    // already in MESSPNT.TMP
};

// Ship counts the generator accepts.
constexpr int kWorstGameMinShips = 25;
constexpr int kWorstGameMaxShips = 500;

// Writes the game under root: PLANET.NM and HULLSPEC.DAT in root itself (the
// host keeps them in the current directory), every other file in root/GAME.
// Ships 1 to ships exist; the records above stay empty. Existing files are
// overwritten. Throws std::runtime_error when a file cannot be written or the
// ship count is outside kWorstGameMinShips to kWorstGameMaxShips.
WorstGameSummary WriteWorstGame(const std::string& root, int ships);
