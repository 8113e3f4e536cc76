// Finding existing farspans: over slots 1 to NumberOfFarspans in ascending
// order, only occupied slots (Owner above 0), the first match wins. Answers a
// slot number, or 0 when nothing matches.
#pragma once
#include "turn/Run.h"

// The first farspan standing exactly at (x, y).
int FarspanAt(Run& run, int x, int y);
// The farspan no attack can touch: the ancient one.
constexpr int kUnattackableFarspanId = 1;
// The same, passing over the farspan with that Id.
int AttackableFarspanAt(Run& run, int x, int y);
// The farspan whose Id players name in a travel code.
int FarspanWithId(Run& run, int id);
// The lowest slot that holds no farspan, for construction.
int FreeFarspanSlot(Run& run);
