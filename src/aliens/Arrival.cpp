// An alien ship drawn through a farspan by a successful jump. After the chance
// roll it takes a free alien entry and an empty SHIP.HST record and is built
// there from the alien table, next to the farspan. Policy: the arrival only
// goes ahead when it can be completed (a free entry, an empty record, a real
// hull); otherwise it stops before it writes anything. A new ship starts from
// a clean record, so nothing of the record's previous holder (transfer
// orders, the scan's requests) carries over to it.
#include <algorithm>
#include <cmath>

#include "aliens/AlienTable.h"
#include "aliens/Aliens.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "messages/Notices.h"

namespace {

// The first free entry among those in play; 0 when all are taken (possible
// after several arrivals in one run, as the scan's count is not raised).
int FreeAlienEntry(const Run& run) {
    const int inPlay = AlienEntriesInPlay(run.config.MaxAlienShips);
    for (int k = 1; k <= inPlay; ++k) {
        if (run.aliens[k].ShipId == 0) return k;
    }
    return 0;
}

// The empty record passed earlier in the travel loop, or else the first empty
// one from the jumping ship's number on; 0 when there is none. A record that
// cannot be read is not empty: it may hold a player's ship.
int FindShipRecord(Run& run, int shipId, int freeRecord) {
    if (freeRecord >= 1 && freeRecord <= kMaxShips) return freeRecord;
    for (int s = std::max(shipId, 1); s <= kMaxShips; ++s) {
        ShipRecord ship{};
        if (run.io.ReadShip(ship, s) && ship.Owner == 0) return s;
    }
    return 0;
}

// A draw of 20 folded onto -9 to +10.
int PositionOffset(RandomSource& random) {
    const int draw = random.Draw(20);
    return draw > 10 ? draw - 20 : draw;
}

void BuildAlienShip(Run& run, ShipRecord& ship, int record, int entry, const FarspanRecord& farspan,
                    const AlienGroup& group, int16_t hullNumber, const HullRecord& hull) {
    ship = ShipRecord{};
    ship.Id = record;
    ship.Owner = kAlienRace;
    ship.Speed = 0;
    ship.WaypointDx = 0;
    ship.WaypointDy = 0;
    ship.X = farspan.X + PositionOffset(run.random);
    ship.Y = farspan.Y + PositionOffset(run.random);

    AlienShipRecord& alien = run.aliens[entry];
    alien.ShipId = record;
    alien.TargetX = ship.X;
    alien.TargetY = ship.Y;
    run.io.WriteAlienRecord(alien, entry);

    const bool launchers = hull.TorpedoLaunchers > 0;
    const bool bays = hull.FighterBays > 0;
    ship.EngineType = 9;
    ship.HullType = hullNumber;
    const double beamSpread = group.beamHigh - group.beamLow;
    ship.BeamType = group.beamLow + static_cast<int>(Floor(beamSpread * run.random.Next()));
    ship.BeamCount = hull.BeamCount;
    ship.FighterBays = hull.FighterBays;
    ship.TorpedoType = launchers ? group.torpedoType : 0;
    // A hull with a negative cargo figure can only come from a damaged file:
    // it carries nothing rather than a negative load.
    ship.Ammunition = (launchers || bays) ? std::max(0, std::min<int>(group.ammunition, hull.Cargo)) : 0;
    ship.TorpedoLaunchers = hull.TorpedoLaunchers;
    ship.Mission = 4;
    ship.Enemy = 0;
    ship.Damage = 0;
    ship.Crew = hull.Crew;
    ship.Colonists = 0;
    ship.Name = "Alien Marauder";
    ship.Cargo = CargoHold{};
    ship.Cargo[Cargo::Neutronium] = hull.FuelTank;
    ship.Money = 0;
    char code[3];
    for (char& c : code) c = static_cast<char>(run.random.Draw(90) + 32);
    ship.FriendlyCode = std::string_view(code, 3);
}

}  // namespace

AlienArrival TryAlienArrival(Run& run, int destinationSlot, int shipId, int freeRecord) {
    AlienArrival arrival;
    if (!FarspanTable::Holds(destinationSlot)) return arrival;
    const FarspanRecord& farspan = run.Slot(destinationSlot);
    const AlienGroup& group = AlienGroupFor(farspan.TimesUsed);

    const bool allowed = run.config.AllowAlienShips != 0;
    AlienEvent event;
    event.ship = shipId;
    event.chance = run.config.ChanceOfAlien;
    const auto report = [&](AlienStep step) {
        event.step = step;
        run.Report(event);
    };
    report(allowed ? AlienStep::Allowed : AlienStep::NotAllowed);
    if (run.config.MaxAlienShips <= run.AlienShipCount || !allowed) return arrival;

    const int entry = FreeAlienEntry(run);
    if (entry == 0) return arrival;

    const int roll = run.random.Draw(100);
    event.roll = roll;
    report(AlienStep::Roll);
    if (roll > run.config.ChanceOfAlien) return arrival;

    arrival.record = FindShipRecord(run, shipId, freeRecord);
    if (arrival.record == 0) {
        report(AlienStep::NoShipRecord);
        return arrival;
    }

    const int16_t hullNumber = AlienHullFor(group, run.random.Draw(100));
    event.hull = hullNumber;
    report(AlienStep::HullSelected);
    // Group 2 has no hull for rolls 26 to 30: nothing comes through.
    if (hullNumber == 0) return arrival;
    HullRecord hull{};
    run.io.ReadHull(hull, hullNumber);

    ShipRecord ship{};
    BuildAlienShip(run, ship, arrival.record, entry, farspan, group, hullNumber, hull);

    run.io.WriteShip(ship, arrival.record);
    ShipXyRecord position{};
    position.X = ship.X;
    position.Y = ship.Y;
    position.Owner = kAlienRace;
    position.Mass = static_cast<int64_t>(ship.Cargo[Cargo::Neutronium]) + ship.Ammunition + hull.Mass;
    run.io.WriteShipXy(position, arrival.record);
    // The scan's marks belonged to the empty record this ship replaced.
    run.ShipFlags[arrival.record] = 0;
    run.TravelTarget[arrival.record] = 0;
    arrival.built = true;
    event.record = arrival.record;
    report(AlienStep::Arrived);

    // A hull beyond the end of a short HULLSPEC.DAT reads as blanks.
    FarspanUsedNotice(run, farspan.Owner, arrival.record, kAlienRace, hull.Name.ZerosAsBlanks());
    return arrival;
}
