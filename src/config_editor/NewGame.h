// What the OK of the main form would take from the farspans players own
// (owners 1 to 11): a new game removes every one of FARSPAN.HST's slots 1 to
// 40, wherever the number of farspans stands; a lower number leaves those
// past it unprocessed. Reads only; a missing file holds none.
#pragma once
#include <string>
#include <vector>

#include "config_editor/Initialisation.h"

// A player's farspan in one of FARSPAN.HST's slots 1 to 40.
struct PlayerFarspan {
    int slot;  // 1 to 40
    int id;
};

// The players' farspans in whole records of FARSPAN.HST, slots 1 to 40, in
// slot order: all of them go with a new game. Read once, under the lock of
// the save, for both of OK's questions.
// Throws EditorFileError when the file is there but cannot be read.
std::vector<PlayerFarspan> ReadPlayerFarspans(const GameFiles& files);

// The Ids of those farspans, in slot order.
std::vector<int> IdsOf(const std::vector<PlayerFarspan>& farspans);

// The Ids of those past slot numberOfFarspans (up to slot 40, the last the
// turn can use), in slot order.
std::vector<int> IdsPast(const std::vector<PlayerFarspan>& farspans, int numberOfFarspans);

// "F07, F12, F66": farspans as players name them in a travel code.
std::string FarspanNameList(const std::vector<int>& ids);

// The question before a new game removes the players' farspans of ids (none:
// no question): "3 farspans in play (F07, F12, F66) will be removed. Start a
// new game?"; its title is "New Game".
std::string NewGameQuestionText(const std::vector<int>& ids);

// The question before a lower number of farspans leaves the players'
// farspans of ids (those past it) out of the turn; its title is "Number of
// Farspans".
std::string LeaveFarspansOutText(const std::vector<int>& ids, int numberOfFarspans);
