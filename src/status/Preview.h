// This turn's orders as the next run will treat them: the real driver and
// phases, with the run's transaction, run over a file system that keeps every
// change in memory and throws it away, with a random source that loses no
// ship and brings no alien. The preview listens to the run's events: each
// order's steps, ship by ship, and the stop with its reason. The game's files
// are only read.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "status/GameStatus.h"
#include "turn/Driver.h"

struct TurnPreview {
    int status = 0;                          // the run's exit status
    bool completes = false;                  // the run ends with status 0
    std::string stopReason;                  // when it does not: the run's own reason
    std::optional<RunStop> stop;             // the stop the run reported, if any
    std::optional<FileFailure> failure;      // the file failure just before it
    std::optional<RecoveryResult> recovery;  // what the start did with a journal
    std::optional<TurnJudged> judged;        // the guard's judgement, when the run came to it
    std::vector<OrderRow> orders;            // every order of the scan
    bool ordersReached = false;              // the run came to its scan
    std::vector<std::string> log;            // everything the dry run logged
};

// The run farspan would make from currentDirectory with the game directory
// as typed; phases: the turn processor's phase table.
TurnPreview PreviewTurn(FileSystem& fileSystem, const std::string& currentDirectory, const std::string& typed,
                        const std::vector<Phase>& phases, const std::vector<std::string>& raceNames);
