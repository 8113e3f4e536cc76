// What players order through friendly codes and missions: the scan, then
// attack, repair, travel and construction, and the status reports. Each phase
// walks the ships in id order and writes every change through at once.
#pragma once
#include <cstdint>

#include "turn/Run.h"

// The orders of a ship this turn, bits of Run::ShipFlags.
constexpr int16_t BuildRequest = 1;
constexpr int16_t RepairRequest = 2;
constexpr int16_t AttackRequest = 4;
constexpr int16_t TravelRequest = 8;

// Marks ShipFlags and TravelTarget for ships 1 to 500 and counts the requests
// and the alien ships in play; writes no file.
void ScanFriendlyCodes(Run& run);

void ProcessAttacks(Run& run);
// Releases the slot's UFO record (only while it still carries parent id 101)
// and frees the slot; the slot keeps its Id.
void DestroyFarspan(Run& run, int slot);
void ProcessRepairs(Run& run);
// Hands over to the alien arrival after each successful jump.
void ProcessTravel(Run& run);
void ProcessConstruction(Run& run);
void SendStatusReports(Run& run);
