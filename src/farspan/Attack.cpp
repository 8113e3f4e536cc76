// The attack phase: a ship standing exactly on a farspan fires its beams at
// it; damage above DamageToDestroy destroys the farspan at once, so later
// attackers, travellers and builders of the same run find its slot free. The
// ancient farspan (Id 1) cannot be attacked. Refusals are log lines only; the
// ship's record is never written.
#include <algorithm>
#include <cstdint>

#include "core/NumberText.h"
#include "data/UfoMirror.h"
#include "farspan/FarspanMessages.h"
#include "farspan/FarspanSearch.h"
#include "farspan/Operations.h"
#include "farspan/ShipRules.h"

namespace {

// Damage per beam by beam type 0 to 10; no beams (type 0) and unknown types
// do none. Types 1 and 2 never get this far: they are too weak to attack.
constexpr int kBeamDamageFactor[] = {0, 0, 0, 10, 25, 29, 20, 40, 35, 35, 45};

int BeamDamageFactor(int beamType) {
    return beamType >= 0 && beamType <= 10 ? kBeamDamageFactor[beamType] : 0;
}

// RACE.NM holds adjectives for the player races only, so an alien attacker
// is named by 12 blanks; so is any race when RACE.NM cannot be read.
std::string AttackerAdjective(const RaceNames& names, bool namesRead, int race) {
    if (!namesRead || !IsPlayer(race)) return std::string(12, ' ');
    return names.Adjective[race - 1].ZerosAsBlanks();
}

OrderEvent AttackStep(OrderStep step, int s) {
    OrderEvent e;
    e.order = Order::Attack;
    e.step = step;
    e.ship = s;
    return e;
}

void Attack(Run& run, const ShipRecord& ship, int s, const RaceNames& names, bool namesRead) {
    OrderEvent begun = AttackStep(OrderStep::Begun, s);
    begun.name = ship.Name.Trimmed();
    run.Report(begun);
    bool mayAttack = true;
    int factor = 0;
    if (ship.BeamType == 1 || ship.BeamType == 2) {
        run.Report(AttackStep(OrderStep::UnderPoweredBeams, s));
        mayAttack = false;
    } else {
        factor = BeamDamageFactor(ship.BeamType);
    }
    // Tested even after the beams refused the ship, so both lines may stand.
    if (IsCloaked(ship)) {
        run.Report(AttackStep(OrderStep::Cloaked, s));
        mayAttack = false;
    }
    if (!mayAttack) return;

    // A negative beam count in a damaged record must not repair the farspan.
    const int64_t damage = static_cast<int64_t>(std::max<int>(ship.BeamCount, 0)) * factor;
    const int slot = AttackableFarspanAt(run, ship.X, ship.Y);
    if (slot == 0) {
        OrderEvent none = AttackStep(OrderStep::NoFarspanHere, s);
        none.target = kUnattackableFarspanId;
        run.Report(none);
        return;
    }
    FarspanRecord& farspan = run.Slot(slot);
    OrderEvent done = AttackStep(OrderStep::Attacked, s);
    done.slot = slot;
    done.damageBefore = farspan.Damage;
    done.limit = run.config.DamageToDestroy;
    const int id = farspan.Id;
    const int owner = farspan.Owner;
    farspan.Damage = static_cast<int64_t>(farspan.Damage) + damage;  // stored clamped to 32767
    run.WriteSlot(slot);
    const int accumulated = farspan.Damage;
    done.farspan = farspan;
    const bool destroyed = accumulated > run.config.DamageToDestroy;
    if (destroyed) {
        DestroyFarspan(run, slot);
        done.step = OrderStep::Destroyed;
    }
    run.Report(done);
    FarspanAttackedNotice(run, owner, id, destroyed, AttackerAdjective(names, namesRead, ship.Owner));
    AttackReport(run, ship.Owner, id, s, destroyed, PercentOf(accumulated, run.config.DamageToDestroy));
}

}  // namespace

void DestroyFarspan(Run& run, int slot) {
    if (slot < 1 || slot > run.NumberOfFarspans()) return;
    FarspanRecord& farspan = run.Slot(slot);
    ReleaseUfoRecord(run.io, farspan);
    MakeFreeSlot(farspan);
    run.WriteSlot(slot);
}

void ProcessAttacks(Run& run) {
    RaceNames names{};
    bool namesTried = false;
    bool namesRead = false;
    for (int s = 1; s <= kMaxShips; ++s) {
        if ((run.ShipFlags[s] & AttackRequest) == 0) continue;
        ShipRecord ship{};
        if (!run.io.ReadShip(ship, s)) continue;
        // An emptied record (a destroyed ship, or one lost in hyperspace that
        // kept its code) is no ship and attacks nothing.
        if (ship.Owner <= 0) {
            run.Report(AttackStep(OrderStep::EmptyRecord, s));
            continue;
        }
        if (!namesTried) {
            namesTried = true;
            namesRead = run.io.ReadRaceNames(names);
        }
        Attack(run, ship, s, names, namesRead);
    }
}
