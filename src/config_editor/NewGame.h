// What a new game would remove: the farspans players own (owners 1 to 11) in
// slots 1 to the number of farspans of FARSPAN.HST. Reads only; a missing
// file holds none.
#pragma once
#include "config_editor/Initialisation.h"

// Throws EditorFileError when the file is there but cannot be read.
int PlayerFarspansInPlay(const GameFiles& files, int numberOfFarspans);
