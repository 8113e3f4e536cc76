#include "data/Databases.h"

void LoadFarspans(const VGAP32IO& io, FarspanTable& table, int numberOfFarspans) {
    for (int n = 1; n <= numberOfFarspans && n <= kMaxFarspans; ++n) {
        FarspanRecord record{};
        if (io.ReadFarspanRecord(record, n)) table[n] = record;
    }
}

void LoadAlienShips(const VGAP32IO& io, AlienShipTable& table) {
    for (int k = 1; k <= kAlienEntries; ++k) {
        AlienShipRecord record{};
        if (io.ReadAlienRecord(record, k)) table[k] = record;
    }
}

void MakeFreeSlot(FarspanRecord& slot) {
    slot.Owner = 0;
    slot.X = -1;
    slot.Y = -1;
    slot.Damage = 0;
    slot.UfoRecord = 0;
    slot.TimesUsed = 0;
}
