/*
 * Defines the turn's order functions with empty bodies that change nothing.
 */
#include "farspan/Operations.h"

void ScanFriendlyCodes(Run&) {}
void ProcessAttacks(Run&) {}
void DestroyFarspan(Run&, int) {}
void ProcessRepairs(Run&) {}
void ProcessTravel(Run&) {}
void ProcessConstruction(Run&) {}
void SendStatusReports(Run&) {}
