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

OrderEvent RepairStep(OrderStep step, int s) {
    OrderEvent e;
    e.order = Order::Repair;
    e.step = step;
    e.ship = s;
    return e;
}

void Repair(Run& run, ShipRecord& ship, int s) {
    run.Report(RepairStep(OrderStep::Begun, s));
    int supplies = ship.Cargo[Cargo::Supplies];
    if (supplies < kSuppliesPerPoint) {
        OrderEvent refused = RepairStep(OrderStep::TooFewSupplies, s);
        refused.have = supplies;
        refused.need = kSuppliesPerPoint;
        run.Report(refused);
        return;
    }
    const int slot = FarspanAt(run, ship.X, ship.Y);
    if (slot == 0) {
        run.Report(RepairStep(OrderStep::NoFarspanHere, s));
        return;
    }
    FarspanRecord& farspan = run.Slot(slot);
    OrderEvent done = RepairStep(OrderStep::Repaired, s);
    done.damageBefore = farspan.Damage;
    int damage = farspan.Damage;
    if (damage > 0) {
        const int points = std::min(supplies / kSuppliesPerPoint, damage);
        supplies -= points * kSuppliesPerPoint;
        damage -= points;
    }
    ship.Cargo[Cargo::Supplies] = supplies;
    farspan.Damage = damage;
    // Both are written even when there was no damage to remove.
    run.io.WriteShip(ship, s);
    run.WriteSlot(slot);
    done.slot = slot;
    done.farspan = farspan;
    done.limit = run.config.DamageToDestroy;
    run.Report(done);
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
        if (ship.Owner <= 0) {
            run.Report(RepairStep(OrderStep::EmptyRecord, s));
            continue;
        }
        Repair(run, ship, s);
    }
}
