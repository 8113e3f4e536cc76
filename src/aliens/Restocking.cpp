// Alien ships have no home to return to: once per run each gets 100 fuel and
// 15 ammunition more (up to its hull's tank and cargo hold), 10 points of
// damage repaired, and warp 9. Policy: only records still owned by the aliens
// are restocked, so no fuel or warp is written into a record emptied earlier
// in this run; nothing is ever stored below zero or beyond 16 bits.
#include <algorithm>

#include "aliens/AlienTable.h"
#include "aliens/Aliens.h"

void RestockAlienShips(Run& run) {
    const int inPlay = AlienEntriesInPlay(run.config.MaxAlienShips);
    for (int k = 1; k <= inPlay; ++k) {
        const AlienShipRecord& entry = run.aliens[k];
        if (entry.ShipId <= 0) continue;
        ShipRecord ship{};
        run.io.ReadShip(ship, entry.ShipId);
        if (ship.Owner != kAlienRace) continue;
        HullRecord hull{};
        run.io.ReadHull(hull, ship.HullType);

        ship.Cargo[Cargo::Neutronium] =
            std::max(0, std::min(ship.Cargo[Cargo::Neutronium] + 100, static_cast<int>(hull.FuelTank)));
        ship.Ammunition = std::max(0, std::min(ship.Ammunition + 15, static_cast<int>(hull.Cargo)));
        ship.Damage = std::max(ship.Damage - 10, 0);
        ship.Speed = 9;
        run.io.WriteShip(ship, entry.ShipId);
    }
}
