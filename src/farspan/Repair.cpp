// The repair phase: a ship standing exactly on a farspan, whoever owns it,
// pays 5 supplies for every point of damage removed, as long as both last.
// Refusals are log lines only and leave ship and farspan unchanged.
#include <algorithm>

#include "core/NumberText.h"
#include "core/Numeric.h"
#include "farspan/FarspanMessages.h"
#include "farspan/FarspanSearch.h"
#include "farspan/Operations.h"

namespace {

constexpr int kSuppliesPerPoint = 5;

void Repair(Run& run, ShipRecord& ship, int s) {
    run.LogLine("    Ship #" + NumberTextBare(s) + " attempting to repair Farspan");
    int supplies = ship.Supplies;
    if (supplies < kSuppliesPerPoint) {
        run.LogLine("    ==> Insufficient repair materials");
        return;
    }
    const int slot = FarspanAt(run, ship.X, ship.Y);
    if (slot == 0) {
        run.LogLine("    No Farspan at ship position");
        return;
    }
    FarspanRecord& farspan = run.Slot(slot);
    int damage = farspan.Damage;
    if (damage > 0) {
        const int points = std::min(supplies / kSuppliesPerPoint, damage);
        supplies -= points * kSuppliesPerPoint;
        damage -= points;
    }
    ship.Supplies = supplies;
    farspan.Damage = damage;
    // Both are written even when there was no damage to remove.
    run.io.WriteShip(ship, s);
    run.WriteSlot(slot);
    run.LogLine("    Farspan ID#" + NumberText(static_cast<int>(farspan.Id)) + " has been repaird");
    const double percent = RoundHalfEven(PercentOf(damage, run.config.DamageToDestroy));
    RepairReport(run, ship.Owner, farspan.Id, static_cast<int>(percent));
}

}  // namespace

void ProcessRepairs(Run& run) {
    for (int s = 1; s <= kMaxShips; ++s) {
        if ((run.ShipFlags[s] & RepairRequest) == 0) continue;
        ShipRecord ship{};
        if (!run.io.ReadShip(ship, s)) continue;
        // An emptied record is no ship: it neither pays nor repairs.
        if (ship.Owner <= 0) continue;
        Repair(run, ship, s);
    }
}
