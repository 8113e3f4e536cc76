/*
 * Gives four alien functions empty bodies, so calling them changes nothing.
 */
#include "aliens/Aliens.h"

void VerifyAlienShips(Run&) {}
void TryAlienArrival(Run&, int, int, ShipRecord&) {}
void MoveAlienShips(Run&) {}
void RestockAlienShips(Run&) {}
