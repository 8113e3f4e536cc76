// Alien ships: checked against SHIP.HST each run, drawn through farspans by
// successful jumps, sent roaming between planets and kept supplied.
#pragma once
#include "hostio/GameFacts.h"
#include "hostio/Records.h"
#include "turn/Run.h"

void VerifyAlienShips(Run& run);

// What an alien arrival did with SHIP.HST.
struct AlienArrival {
    int record = 0;      // the empty record it took, 0 when it took none
    bool built = false;  // an alien ship now stands in that record
};

// After a successful jump onto destinationSlot by ship shipId. freeRecord is
// the empty SHIP.HST record the travel phase passed last (0: none); without
// one the arrival looks for the first empty record from the jumping ship on.
// A record taken but left empty (no hull came through) is still free.
AlienArrival TryAlienArrival(Run& run, int destinationSlot, int shipId, int freeRecord);
void MoveAlienShips(Run& run);
void RestockAlienShips(Run& run);
