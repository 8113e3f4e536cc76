// Gathering a game's status: every file found as the turn processor finds it
// and read through its access layer opened read-only (a missing file stays
// missing, a FIFO or directory is never opened), the databases loaded as the
// run loads them, the checks, and the dry run of this turn's orders.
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

// "F07": a farspan as players name it in a travel code.
std::string FarspanName(int id);
