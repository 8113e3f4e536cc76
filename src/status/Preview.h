// This turn's orders as the next run will treat them: the real phases run on a
// private copy of the game's files, which is thrown away afterwards, with a
// random source that loses no ship and brings no alien. Each order is run on
// its own, in the run's order, so every line the run logs is the ship's own.
// The game's files are only read.
#pragma once
#include <string>
#include <vector>

#include "status/GameStatus.h"
#include "turn/Driver.h"

struct TurnPreview {
    bool made = false;       // false: the copy could not be made
    bool completes = false;  // the run reaches "Farspan finished."
    std::string stopReason;  // when it does not: the run's own reason
    std::vector<OrderRow> orders;
    std::vector<std::string> log;  // everything the dry run logged
};

// files: the game's files as found (the regular ones are copied); phases: the
// turn processor's phase table.
TurnPreview PreviewTurn(const std::vector<FileFinding>& files, const std::vector<Phase>& phases,
                        const std::vector<std::string>& raceNames);
