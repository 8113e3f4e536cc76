// The messages the farspan phases send to players, each with the lines, the
// blanks and the closing carriage return (or none) that players have always
// read. All go out with the code "a0" and the number 101; a recipient outside
// 1 to 11 gets nothing.
#pragma once
#include <string>

#include "turn/Run.h"

// To the owner of an attacked farspan; adjective is the attacker's 12 characters.
void FarspanAttackedNotice(Run& run, int recipient, int farspanId, bool destroyed,
                           const std::string& adjective);
// To the attacker; percent is the farspan's damage against DamageToDestroy.
void AttackReport(Run& run, int recipient, int farspanId, int shipId, bool destroyed, float percent);

void RepairReport(Run& run, int recipient, int farspanId, int roundedPercent);

enum class TravelRefusal { OutOfFuel = 1, Cloaked = 2, Gravitonic = 3 };
void TravelRefusedNotice(Run& run, int recipient, int shipId, int travelTarget, TravelRefusal reason);
void BeaconLostNotice(Run& run, int recipient, int farspanId);
void ShipOverdueNotice(Run& run, int recipient, int shipId);

void TooCloseNotice(Run& run, int recipient, int shipId);
void FarspanBuiltNotice(Run& run, int recipient, int farspanId);

void FarspanStatusReport(Run& run, const FarspanRecord& farspan);
