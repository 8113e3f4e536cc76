/*
 * Loads the farspan and alien ship records into tables numbered from 1. LoadFarspanDatabase checks
 * the file length, then LoadFarspans copies the records held and has GiveSlotsPastTheEndIds fill
 * the remaining slots. The copying must come first, because new Ids are chosen around those
 * already in the table.
 */
#include "data/Databases.h"

#include <algorithm>
#include <bitset>

#include "core/Abort.h"

namespace {

constexpr int kHighestId = 99;

// The whole records FARSPAN.HST holds; 0 when its length cannot be had (the
// layer has printed its line).
int64_t FarspanRecordsHeld(const VGAP32IO& io) {
    int64_t length = 0;
    if (!io.FarspanDatabaseLength(length)) return 0;
    return RecordFile<FarspanRecord>::RecordsIn(length);
}

}  // namespace

std::string DamagedFarspanFileLine(int64_t length) {
    return "FARSPAN.HST is damaged: " + std::to_string(length) + " bytes is not a whole number of " +
           std::to_string(sizeof(FarspanRecord)) + "-byte records.";
}

void GiveSlotsPastTheEndIds(FarspanTable& table, int recordsHeld, int slots) {
    const int first = std::max(recordsHeld, 0) + 1;
    std::bitset<kHighestId + 1> taken;
    for (int n = 1; n < first && n <= kMaxFarspans; ++n) {
        const int id = table[n].Id;
        // bitset::set throws on an index past its size; an Id outside 0 to 99 cannot clash with
        // one given below anyway.
        if (id >= 0 && id <= kHighestId) taken.set(static_cast<size_t>(id));
    }
    // Only moves forward, as all lower Ids are taken by then. With Ids 1, 2 and 4 in the file and
    // six slots in use, slots 4 to 6 get 3, 5 and 6.
    int next = 2;
    for (int n = first; n <= slots && n <= kMaxFarspans; ++n) {
        FarspanRecord& slot = table[n];
        if (n == 1) {
            slot.Id = 1;
        } else {
            // At most 39 Ids in the file and 39 past it: one of 2 to 99 is always left.
            while (taken.test(static_cast<size_t>(next))) ++next;
            slot.Id = static_cast<int16_t>(next);
            taken.set(static_cast<size_t>(next));
        }
        MakeFreeSlot(slot);
    }
}

void LoadFarspans(const VGAP32IO& io, FarspanTable& table, int numberOfFarspans) {
    const int slots = std::min(numberOfFarspans, kMaxFarspans);
    // The limit is applied in 64 bits, before the cast, so a huge file cannot overflow the int.
    const int held = static_cast<int>(std::min<int64_t>(FarspanRecordsHeld(io), kMaxFarspans));
    for (int n = 1; n <= slots && n <= held; ++n) {
        // Read into a local record, so a failed read leaves the table entry as it was.
        FarspanRecord record{};
        if (io.ReadFarspanRecord(record, n)) table[n] = record;
    }
    if (held < slots) GiveSlotsPastTheEndIds(table, held, slots);
}

void LoadFarspanDatabase(LineSink& log, const VGAP32IO& io, FarspanTable& table, int numberOfFarspans) {
    int64_t length = 0;
    if (io.FarspanDatabaseLength(length) && !HoldsWholeFarspanRecords(length))
        FatalAbort(log, {StopKind::FarspanDatabaseCut,
                         {DamagedFarspanFileLine(length), kDamagedFarspanFileRemedy},
                         "FARSPAN.HST"});
    LoadFarspans(io, table, numberOfFarspans);
}

void LoadAlienShips(const VGAP32IO& io, AlienShipTable& table) {
    for (int k = 1; k <= kAlienEntries; ++k) {
        AlienShipRecord record{};
        if (io.ReadAlienRecord(record, k)) table[k] = record;
    }
}

// Id is left alone, so GiveSlotsPastTheEndIds can set it before calling this.
void MakeFreeSlot(FarspanRecord& slot) {
    slot.Owner = 0;
    slot.X = -1;
    slot.Y = -1;
    slot.Damage = 0;
    slot.UfoRecord = 0;
    slot.TimesUsed = 0;
}
