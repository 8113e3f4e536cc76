// What a ship's hull and mission say about it: whether it can cloak, whether
// it has gravitonic engines, whether it is cloaked this turn. Attack and travel
// both refuse cloaked ships, so they share one answer.
#pragma once
#include "hostio/Records.h"

// 21, 22, 25 to 29, 31 to 33, 36, 38, 43 to 47.
bool IsCloakingHull(int hull);
// 44, 45, 46.
bool IsGravitonicHull(int hull);
// A cloaking hull on mission 10, or on mission 9 when the owner is race 3
// (whose ships cloak under their own mission).
bool IsCloaked(const ShipRecord& ship);
