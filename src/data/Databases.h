// The add-on's two databases in memory. FARSPAN.HST: slots 1 to
// NumberOfFarspans are loaded and used; slots beyond are never read, written
// or searched. ALIENSHP.HST: entries 1 to 20. A missing or short file reads as
// free slots and free entries. Every change is written through at once, one
// record at a time.
#pragma once
#include "core/OneBased.h"
#include "hostio/Records.h"
#include "hostio/VGAP32IO.h"

constexpr int kMaxFarspans = 40;
constexpr int kAlienEntries = 20;

using FarspanTable = OneBased<FarspanRecord, kMaxFarspans>;
using AlienShipTable = OneBased<AlienShipRecord, kAlienEntries>;

// Fills slots 1 to numberOfFarspans; a slot whose read failed stays zero (free).
void LoadFarspans(const VGAP32IO& io, FarspanTable& table, int numberOfFarspans);

// Fills entries 1 to 20; an entry whose read failed stays zero (free).
void LoadAlienShips(const VGAP32IO& io, AlienShipTable& table);

// A free slot keeps its Id: Owner 0, at -1,-1, no damage, no UFO record, unused.
void MakeFreeSlot(FarspanRecord& slot);
