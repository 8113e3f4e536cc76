// Whole turns in the in-memory file system: a game image laid out under /w
// (the game in /w/GAME), run by the real driver and phases with scripted
// random values, the console captured, and the states compared without the
// log and the lock file (which every run may leave).
#pragma once
#include <string>
#include <vector>

#include "gamewriter/GameImage.h"
#include "testkit/MemoryFileSystem.h"
#include "turn/Driver.h"

struct MemoryTurn {
    int status = -1;
    bool killed = false;
    std::vector<std::string> console;
};

void LoadImage(MemoryFileSystem& fs, const GameImage& image);
// One farspan run on the game; a SimulatedKill ends it as killed. The run's
// clock says kMemoryRunTime.
MemoryTurn PlayTurn(MemoryFileSystem& fs, const std::vector<float>& randoms,
                    const std::string& commandLine = "GAME", TurnMode mode = TurnMode::Process);
constexpr const char* kMemoryRunTime = "2026-12-21 12:34:56";
// The game's files as they stand, without FARSPAN.LOG and FARSPAN.LCK.
MemorySnapshot GameState(const MemoryFileSystem& fs);
// The line after "Path to be processed: GAME\" (empty when there is none).
std::string LineAfterPath(const MemoryTurn& turn);
std::string Joined(const std::vector<std::string>& lines);
// The look-ups' game: generated from seed 5, with both message files and its
// AUXHOST2.INI line; RACE.NM in the game directory or only in the current
// directory.
GameImage LookUpGame(bool raceNamesInGame);
