// One game in which every kind of order meets every common answer: builds that
// succeed, stand too close to a planet or lack a mineral, repairs with and
// without supplies, attacks that hit, find nothing or have weak beams, jumps
// that succeed (by chance), name a missing farspan, start away from a
// farspan or are barred as cloaked; and one alien ship heading for Aldara.
#pragma once
#include "StatusGame.h"

void MakeOrdersGame(StatusGame& game);

// The configuration of the orders game: the defaults, cloaked ships barred.
FarspanConfig OrdersConfig();
