// What players order through friendly codes and missions: the scan, then
// attack, repair, travel and construction, and the status reports.
#pragma once
#include "turn/Run.h"

void ScanFriendlyCodes(Run& run);
void ProcessAttacks(Run& run);
void DestroyFarspan(Run& run, int slot);
void ProcessRepairs(Run& run);
void ProcessTravel(Run& run);
void ProcessConstruction(Run& run);
void SendStatusReports(Run& run);
