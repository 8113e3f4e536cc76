// This turn's orders as the next run will treat them: the real driver and
// phases, with the run's transaction, run over a file system that keeps every
// change in memory and throws it away, with a random source that loses no
// ship and brings no alien. Attacks, repairs and jumps are run one order at a
// time, in the run's order, construction whole, so every line the run logs
// for an order is the ship's own. The game's files are only read.
#pragma once
#include <string>
#include <vector>

#include "status/GameStatus.h"
#include "turn/Driver.h"

struct TurnPreview {
    bool made = false;       // false: the copy could not be made
    bool completes = false;  // the run ends with status 0
    std::string stopReason;  // when it does not: the run's own reason
    std::vector<OrderRow> orders;
    std::vector<std::string> log;  // everything the dry run logged
};

// The run farspan would make from currentDirectory with the game directory
// as typed; phases: the turn processor's phase table.
TurnPreview PreviewTurn(FileSystem& fileSystem, const std::string& currentDirectory, const std::string& typed,
                        const std::vector<Phase>& phases, const std::vector<std::string>& raceNames);
