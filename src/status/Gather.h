// Gathering a game's status in its order: the findings (every file found as
// the turn processor finds it, the lock, the journal, the last run), the
// tables read through the access layer opened read-only (a missing file stays
// missing, a FIFO or directory is never opened), then the dry run of this
// turn's orders, whose recovery and stop are the run's own.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "status/GameStatus.h"
#include "turn/Driver.h"

struct StatusRequest {
    FileSystem& fileSystem;        // only ever read
    std::string currentDirectory;  // where PLANET.NM and HULLSPEC.DAT live
    std::string gameArgument;      // the game directory as given; empty: the current one
    std::optional<int> player;     // only this player's farspans and orders
};

GameStatus GatherStatus(const StatusRequest& request, const std::vector<Phase>& phases);
