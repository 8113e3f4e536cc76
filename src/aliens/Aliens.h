// Alien ships: checked against SHIP.HST each run, drawn through farspans by
// successful jumps, sent roaming between planets and kept supplied.
#pragma once
#include "hostio/GameFacts.h"
#include "hostio/Records.h"
#include "turn/Run.h"

void VerifyAlienShips(Run& run);
// After a successful jump onto destinationSlot by ship shipId; work is the
// travel phase's work ship record (the slot search reads into it, and it holds
// the new alien ship afterwards).
void TryAlienArrival(Run& run, int destinationSlot, int shipId, ShipRecord& work);
void MoveAlienShips(Run& run);
void RestockAlienShips(Run& run);
