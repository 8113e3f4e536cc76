#include "farspan/FarspanSearch.h"

namespace {

template <typename Match>
int FirstOccupied(Run& run, Match match) {
    for (int n = 1; n <= run.NumberOfFarspans(); ++n) {
        const FarspanRecord& slot = run.Slot(n);
        if (slot.Owner > 0 && match(slot)) return n;
    }
    return 0;
}

}  // namespace

int FarspanAt(Run& run, int x, int y) {
    return FirstOccupied(run, [&](const FarspanRecord& f) { return f.X == x && f.Y == y; });
}

int AttackableFarspanAt(Run& run, int x, int y) {
    return FirstOccupied(
        run, [&](const FarspanRecord& f) { return f.X == x && f.Y == y && f.Id != kUnattackableFarspanId; });
}

int FarspanWithId(Run& run, int id) {
    return FirstOccupied(run, [&](const FarspanRecord& f) { return f.Id == id; });
}

int FreeFarspanSlot(Run& run) {
    // A slot is occupied exactly when its Owner is above 0, so a damaged file's
    // negative owner marks a free slot too rather than a slot lost for good.
    for (int n = 1; n <= run.NumberOfFarspans(); ++n)
        if (run.Slot(n).Owner <= 0) return n;
    return 0;
}
