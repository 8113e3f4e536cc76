// The add-on's two databases in memory. FARSPAN.HST: slots 1 to
// NumberOfFarspans are loaded and used; slots beyond are never read, written
// or searched. A slot past the file's last whole record (a file shorter than
// NumberOfFarspans, after the host raised the number without a new game)
// reads as a free slot with an Id of its own that no other slot has; a file
// cut inside a record stops the run. ALIENSHP.HST: entries 1 to 20; a missing
// or short file reads as free entries. Every change is written through at
// once, one record at a time.
#pragma once
#include <cstdint>
#include <string>

#include "core/LineSink.h"
#include "core/OneBased.h"
#include "hostio/Records.h"
#include "hostio/VGAP32IO.h"

constexpr int kMaxFarspans = 40;
constexpr int kAlienEntries = 20;

using FarspanTable = OneBased<FarspanRecord, kMaxFarspans>;
using AlienShipTable = OneBased<AlienShipRecord, kAlienEntries>;

// Whether a FARSPAN.HST of this many bytes holds whole records only.
constexpr bool HoldsWholeFarspanRecords(int64_t length) {
    return length % static_cast<int64_t>(sizeof(FarspanRecord)) == 0;
}

// The reason and the remedy for a FARSPAN.HST cut inside a record.
std::string DamagedFarspanFileLine(int64_t length);
inline const char* const kDamagedFarspanFileRemedy =
    "Restore FARSPAN.HST from a backup, or cut it to whole records: the farspan in the cut record is lost.";

// Gives slots recordsHeld + 1 to slots (past the file's last whole record)
// free records whose Ids are, in slot order, the lowest from 2 to 99 that no
// slot of the file has and no earlier slot past the end took; slot 1 of an
// empty file takes 1, as a new game would give it.
void GiveSlotsPastTheEndIds(FarspanTable& table, int recordsHeld, int slots);

// Fills slots 1 to numberOfFarspans from the whole records of FARSPAN.HST (a
// slot whose read failed stays zero, free); the slots past them read as
// GiveSlotsPastTheEndIds makes them.
void LoadFarspans(const VGAP32IO& io, FarspanTable& table, int numberOfFarspans);

// The run's load: a FARSPAN.HST cut inside a record stops the run in an
// abort block before anything is loaded (RunAborted).
void LoadFarspanDatabase(LineSink& log, const VGAP32IO& io, FarspanTable& table, int numberOfFarspans);

// Fills entries 1 to 20; an entry whose read failed stays zero (free).
void LoadAlienShips(const VGAP32IO& io, AlienShipTable& table);

// A free slot keeps its Id: Owner 0, at -1,-1, no damage, no UFO record, unused.
void MakeFreeSlot(FarspanRecord& slot);
