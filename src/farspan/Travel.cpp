// The travel phase: a ship standing exactly on a farspan jumps to the farspan
// whose Id it names, unless it is cloaked, gravitonic or out of fuel where the
// host forbids it, and with the configured chance it is lost in hyperspace.
// Each successful jump counts a use of the destination and gives the aliens
// their chance to come through. Every change is written at once: ship,
// position, farspan.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "aliens/Aliens.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "farspan/FarspanMessages.h"
#include "farspan/FarspanSearch.h"
#include "farspan/Operations.h"
#include "farspan/ShipRules.h"
#include "messages/Notices.h"

namespace {

constexpr int kMostUses = 32000;

OrderEvent JumpStep(OrderStep step, int s) {
    OrderEvent e;
    e.order = Order::Jump;
    e.step = step;
    e.ship = s;
    return e;
}

// The three bars to travel, each reported on its own; all three may apply.
bool AllowedToTravel(Run& run, const ShipRecord& ship, int s) {
    const int target = run.TravelTarget[s];
    bool allowed = true;
    if (IsCloaked(ship) && run.config.CloakedCanUse == 0) {
        allowed = false;
        run.Report(JumpStep(OrderStep::Cloaked, s));
        TravelRefusedNotice(run, ship.Owner, s, target, TravelRefusal::Cloaked);
    }
    if (IsGravitonicHull(ship.HullType) && run.config.GravitonicCanUse == 0) {
        allowed = false;
        run.Report(JumpStep(OrderStep::Gravitonic, s));
        TravelRefusedNotice(run, ship.Owner, s, target, TravelRefusal::Gravitonic);
    }
    if (ship.Cargo[Cargo::Neutronium] < 1) {
        allowed = false;
        run.Report(JumpStep(OrderStep::OutOfFuel, s));
        TravelRefusedNotice(run, ship.Owner, s, target, TravelRefusal::OutOfFuel);
    }
    return allowed;
}

// True when the ship is lost: a check value from 0.1 to 100.0 in tenths, lost
// when it is at most ChanceLost.
bool LostInHyperspace(Run& run, int s) {
    const int k =
        std::clamp(static_cast<int>(Floor(1000.0 * static_cast<double>(run.random.Next()))), 0, 999);
    const float check = ToSingle(static_cast<double>(k + 1) * 0.1);
    OrderEvent checked = JumpStep(OrderStep::HyperspaceCheck, s);
    checked.value = check;
    checked.chance = run.config.ChanceLost;
    run.Report(checked);
    return check <= static_cast<float>(run.config.ChanceLost);
}

// Empties everything the ship was and carried: the record starts again from
// zeros (the name from blanks), and only its number, its friendly code and
// the bytes that are not the ship's own (offset 37, 75 to 104) are kept.
void ClearLostShip(ShipRecord& ship) {
    ShipRecord lost{};
    lost.Id = ship.Id;
    lost.FriendlyCode = ship.FriendlyCode;
    std::copy(std::begin(ship.Reserved37), std::end(ship.Reserved37), lost.Reserved37);
    std::copy(std::begin(ship.Reserved75), std::end(ship.Reserved75), lost.Reserved75);
    lost.MissionTarget = ship.MissionTarget;
    lost.Name = "";
    ship = lost;
}

void Lose(Run& run, ShipRecord& ship, int s) {
    run.Report(JumpStep(OrderStep::Lost, s));
    ShipOverdueNotice(run, ship.Owner, s);
    ClearLostShip(ship);
    run.io.WriteShip(ship, s);
    run.io.WriteShipXy(ShipXyRecord{}, s);
}

void Arrive(Run& run, ShipRecord& ship, int s, int destination, const HullRecord& hull) {
    FarspanRecord& farspan = run.Slot(destination);
    ship.Speed = 0;
    ship.WaypointDx = 0;
    ship.WaypointDy = 0;
    ship.X = farspan.X;
    ship.Y = farspan.Y;
    run.io.WriteShip(ship, s);
    ShipXyRecord xy{};
    run.io.ReadShipXy(xy, s);
    xy.X = farspan.X;
    xy.Y = farspan.Y;
    run.io.WriteShipXy(xy, s);
    OrderEvent jumped = JumpStep(OrderStep::Jumped, s);
    jumped.slot = destination;
    jumped.farspan = farspan;
    run.Report(jumped);
    if (farspan.Owner != ship.Owner) {
        FarspanUsedNotice(run, farspan.Owner, s, ship.Owner, hull.Name.ZerosAsBlanks());
    }
    farspan.TimesUsed = std::min(farspan.TimesUsed + 1, kMostUses);
    run.WriteSlot(destination);
}

// Returns the destination slot after a successful jump, else 0.
int Jump(Run& run, ShipRecord& ship, int s, const HullRecord& hull) {
    run.Report(JumpStep(OrderStep::Begun, s));
    const int target = run.TravelTarget[s];
    const bool atFarspan = FarspanAt(run, ship.X, ship.Y) != 0;
    const int destination = FarspanWithId(run, target);
    if (destination == 0) {
        // Said even to a ship nowhere near a farspan: the beacon is what it misses.
        run.Report(JumpStep(OrderStep::NoDestination, s));
        BeaconLostNotice(run, ship.Owner, target);
        return 0;
    }
    if (!atFarspan) {
        run.Report(JumpStep(OrderStep::NoFarspanHere, s));
        return 0;
    }
    if (LostInHyperspace(run, s)) {
        Lose(run, ship, s);
        return 0;
    }
    Arrive(run, ship, s, destination, hull);
    return destination;
}

}  // namespace

void ProcessTravel(Run& run) {
    // The last empty record passed: the next alien arrival takes it.
    int freeRecord = 0;
    ShipRecord ship{};
    for (int s = 1; s <= kMaxShips; ++s) {
        // A record that cannot be read is neither a traveller nor a free record.
        if (!run.io.ReadShip(ship, s)) continue;
        if (ship.Owner <= 0) {
            freeRecord = s;
            if ((run.ShipFlags[s] & TravelRequest) != 0) run.Report(JumpStep(OrderStep::EmptyRecord, s));
            continue;
        }
        if ((run.ShipFlags[s] & TravelRequest) == 0) continue;
        // A hull number outside the file's numbering names no hull: no name.
        HullRecord hull{};
        hull.Name = "";
        if (ship.HullType >= 1) run.io.ReadHull(hull, ship.HullType);
        if (!AllowedToTravel(run, ship, s)) continue;
        const int destination = Jump(run, ship, s, hull);
        if (destination == 0) continue;
        const AlienArrival arrival = TryAlienArrival(run, destination, s, freeRecord);
        // A record the arrival took and left empty waits for the next arrival.
        if (arrival.record != 0) freeRecord = arrival.built ? 0 : arrival.record;
    }
}
