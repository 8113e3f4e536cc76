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
// one from the jumping ship's number on; 0 when there is none.
int FindShipSlot(Run& run, int shipId, ShipRecord& work) {
    if (run.FreeShipSlot >= 1 && run.FreeShipSlot <= kMaxShips) return run.FreeShipSlot;
    for (int s = std::max(shipId, 1); s <= kMaxShips; ++s) {
        run.io.ReadShip(work, s);
        if (work.Owner == 0) return s;
    }
    return 0;
}

// A draw of 20 folded onto -9 to +10.
int PositionOffset(RandomSource& random) {
    const int draw = random.Draw(20);
    return draw > 10 ? draw - 20 : draw;
}

void BuildAlienShip(Run& run, ShipRecord& work, int slot, int entry, const FarspanRecord& farspan,
                    const AlienGroup& group, int16_t hullNumber, const HullRecord& hull) {
    work = ShipRecord{};
    work.Id = slot;
    work.Owner = kAlienRace;
    work.Speed = 0;
    work.WaypointDx = 0;
    work.WaypointDy = 0;
    work.X = farspan.X + PositionOffset(run.random);
    work.Y = farspan.Y + PositionOffset(run.random);

    AlienShipRecord& alien = run.aliens[entry];
    alien.ShipId = slot;
    alien.TargetX = work.X;
    alien.TargetY = work.Y;
    run.io.WriteAlienRecord(alien, entry);

    const bool launchers = hull.TorpedoLaunchers > 0;
    const bool bays = hull.FighterBays > 0;
    work.EngineType = 9;
    work.HullType = hullNumber;
    const double beamSpread = group.beamHigh - group.beamLow;
    work.BeamType = group.beamLow + static_cast<int>(std::floor(beamSpread * run.random.Next()));
    work.BeamCount = hull.BeamCount;
    work.FighterBays = hull.FighterBays;
    work.TorpedoType = launchers ? group.torpedoType : 0;
    // A hull with a negative cargo figure can only come from a damaged file:
    // it carries nothing rather than a negative load.
    work.Ammunition = (launchers || bays) ? std::max(0, std::min<int>(group.ammunition, hull.Cargo)) : 0;
    work.TorpedoLaunchers = hull.TorpedoLaunchers;
    work.Mission = 4;
    work.Enemy = 0;
    work.Damage = 0;
    work.Crew = hull.Crew;
    work.Colonists = 0;
    work.Name = "Alien Marauder";
    work.Neutronium = hull.FuelTank;
    work.Tritanium = 0;
    work.Duranium = 0;
    work.Molybdenum = 0;
    work.Supplies = 0;
    work.Money = 0;
    char code[3];
    for (char& c : code) c = static_cast<char>(run.random.Draw(90) + 32);
    work.FriendlyCode = std::string_view(code, 3);
}

}  // namespace

void TryAlienArrival(Run& run, int destinationSlot, int shipId, ShipRecord& work) {
    if (destinationSlot < 1 || destinationSlot > kMaxFarspans) return;
    const FarspanRecord& farspan = run.Slot(destinationSlot);
    const AlienGroup& group = AlienGroupFor(farspan.TimesUsed);

    const bool allowed = run.config.AllowAlienShips != 0;
    run.LogLine(std::string("Alien Ships are ") + (allowed ? "" : ">NOT< ") + "allowed");
    if (run.config.MaxAlienShips <= run.AlienShipCount || !allowed) return;

    const int entry = FreeAlienEntry(run);
    if (entry == 0) return;

    const int roll = run.random.Draw(100);
    run.LogLine("    Chance for Alien roll was" + NumberText(roll));
    if (roll > run.config.ChanceOfAlien) return;

    const int slot = FindShipSlot(run, shipId, work);
    run.FreeShipSlot = slot;
    if (slot == 0) {
        run.LogLine("    ==> No open slot in SHIP.HST for Alien Ship");
        return;
    }

    const int16_t hullNumber = AlienHullFor(group, run.random.Draw(100));
    run.LogLine("    Alien Hull selected:" + NumberText(static_cast<int>(hullNumber)));
    // Group 2 has no hull for rolls 26 to 30: nothing comes through.
    if (hullNumber == 0) return;
    HullRecord hull{};
    run.io.ReadHull(hull, hullNumber);

    BuildAlienShip(run, work, slot, entry, farspan, group, hullNumber, hull);

    run.io.WriteShip(work, slot);
    ShipXyRecord position{};
    position.X = work.X;
    position.Y = work.Y;
    position.Owner = kAlienRace;
    position.Mass = static_cast<int64_t>(work.Neutronium) + work.Ammunition + hull.Mass;
    run.io.WriteShipXy(position, slot);
    // The scan's marks belonged to the empty record this ship replaced.
    run.ShipFlags[slot] = 0;
    run.TravelTarget[slot] = 0;

    run.FreeShipSlot = 0;
    // A hull beyond the end of a short HULLSPEC.DAT reads as blanks.
    FarspanUsedNotice(run, farspan.Owner, slot, kAlienRace, hull.Name.ZerosAsBlanks());
}
