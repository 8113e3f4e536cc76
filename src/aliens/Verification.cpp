// The check of the alien ship database against SHIP.HST at the start of every
// run: an entry whose ship the host has emptied or handed to a player between
// two runs is freed, so that later phases only handle ships still owned by the
// aliens. All 20 entries are checked, whatever MaxAlienShips is now.
#include "aliens/Aliens.h"
#include "core/NumberText.h"

namespace {

// Frees entry k, keeping its last target, and logs why.
void FreeEntry(Run& run, int k, int owner) {
    AlienShipRecord& entry = run.aliens[k];
    run.LogLine("    Expected to find Alien Ship in record #" + NumberText(static_cast<int>(entry.ShipId)));
    if (owner == 0) {
        run.LogLine("    It appears the ship was destroyed in combat.");
        run.LogLine("    Removing entry in Alien Ship database");
    } else {
        run.LogLine("    The ship is now owned by race %" + NumberText(owner));
        run.LogLine("    assuming the ship was either destroyed or");
        run.LogLine("    captured.  Removing entry in Alien Ship database");
    }
    entry.ShipId = 0;
    run.io.WriteAlienRecord(entry, k);
}

}  // namespace

void VerifyAlienShips(Run& run) {
    for (int k = 1; k <= kAlienEntries; ++k) {
        const AlienShipRecord& entry = run.aliens[k];
        if (entry.ShipId <= 0) continue;
        // The game's ships are records 1 to 500: an entry naming one beyond
        // (a damaged database) names no ship and is freed as for an empty
        // record, so no later phase writes outside the ships.
        if (entry.ShipId > kMaxShips) {
            FreeEntry(run, k, 0);
            continue;
        }
        ShipRecord ship{};
        // A record that could not be read tells nothing about the ship: the
        // entry is kept and checked again next run rather than freed on
        // stale data. (Records beyond the end of the file read as empty.)
        if (!run.io.ReadShip(ship, entry.ShipId)) continue;
        if (ship.Owner == kAlienRace) {
            run.LogLine("    Ship record #" + NumberText(static_cast<int>(entry.ShipId)) +
                        " is an Alien Ship");
        } else {
            FreeEntry(run, k, ship.Owner);
        }
    }
    run.LogLine("    Alien Ship database has been verified");
}
