// What the OK of the main form would take from the farspans players own
// (owners 1 to 11): a new game removes those in slots 1 to the number of
// farspans of FARSPAN.HST; a lower number leaves those past it unprocessed.
// Reads only; a missing file holds none.
#pragma once
#include <vector>

#include "config_editor/Initialisation.h"

// Throws EditorFileError when the file is there but cannot be read.
int PlayerFarspansInPlay(const GameFiles& files, int numberOfFarspans);

// The Ids of the players' farspans in whole records of FARSPAN.HST past slot
// numberOfFarspans (up to slot 40, the last the turn can use), in slot order.
// Throws EditorFileError when the file is there but cannot be read.
std::vector<int> PlayerFarspansPast(const GameFiles& files, int numberOfFarspans);
