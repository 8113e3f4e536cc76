// The status reports: every run, each player race hears of every farspan it
// owns, after all of the run's changes. Free slots and the ancient farspan
// (race 12) get none. Reads only the farspan table.
#include "farspan/FarspanMessages.h"
#include "farspan/Operations.h"

void SendStatusReports(Run& run) {
    for (int n = 1; n <= run.NumberOfFarspans(); ++n) {
        const FarspanRecord& farspan = run.Slot(n);
        if (IsPlayer(farspan.Owner)) FarspanStatusReport(run, farspan);
    }
}
