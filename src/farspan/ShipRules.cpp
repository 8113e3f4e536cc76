/*
 * Pure tests on a ship's hull, mission and owner numbers; they keep and change no state.
 */
#include "farspan/ShipRules.h"

bool IsCloakingHull(int hull) {
    return hull == 21 || hull == 22 || (hull >= 25 && hull <= 29) || (hull >= 31 && hull <= 33) ||
           hull == 36 || hull == 38 || (hull >= 43 && hull <= 47);
}

bool IsGravitonicHull(int hull) {
    // These three also lie in the cloaking range 43 to 47.
    return hull >= 44 && hull <= 46;
}

bool IsCloaked(const ShipRecord& ship) {
    if (!IsCloakingHull(ship.HullType)) return false;
    return ship.Mission == 10 || (ship.Owner == 3 && ship.Mission == 9);
}
