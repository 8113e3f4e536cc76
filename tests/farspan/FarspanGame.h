// Shared set-up of the farspan tests: a game directory with planets far from
// the action, race adjectives, and a configuration in which alien ships are
// not allowed (a jump then logs only the arrival's one line and draws no
// random value). Results are read as the log lines of one phase and as the
// decoded messages.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "support/GameBuilder.h"
#include "support/GameDir.h"

// The editor's defaults with alien ships switched off.
FarspanConfig TestConfig();

// Writes the configuration, 500 planets at (7p, 3000+p) with names "Planet p",
// and the adjectives of AdjectiveOf.
void SetUpGame(GameDir& g, const FarspanConfig& config);

// The 12-character adjective written for race r (1 to 11).
std::string AdjectiveOf(int race);

// The lines a phase logged: those after its progress line, up to the next
// progress line. Empty when the phase did not run; PhaseRan tells the two apart.
std::vector<std::string> Section(const TurnResult& r, const std::string& progress);
bool PhaseRan(const TurnResult& r, const std::string& progress);

inline const char* const kScan = "Examining ship friendly codes";
inline const char* const kAttack = "Processing ships attacking Farspans";
inline const char* const kRepair = "Processing ships repairing Farspans";
inline const char* const kTravel = "Processing ships traveling via Farspans";
inline const char* const kBuild = "Processing ships building Farspans";
inline const char* const kStatus = "Issuing Farspan status messages to builders";

// A message as it reaches a player: recipient and text (header included).
using Mail = std::pair<int, std::string>;
std::vector<Mail> Mails(const GameDir& g);
// The expected message: header "(-a0" + number + ")", the banner, an empty
// line, then these lines joined by carriage returns.
Mail Note(int recipient, const std::vector<std::string>& lines, bool crAfterLast, int number = 101);

// The scripted random value that makes the hyperspace roll give tenths/10 as
// its check value (1 to 1000 tenths).
float CheckValue(int tenths);

// A ship of the given owner at (x, y) with fuel aboard.
ShipRecord ShipAt(int id, int owner, int x, int y, const std::string& code, int mission = 0);
