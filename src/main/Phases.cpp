/*
 * Builds the one list of steps that a turn is made of, each a title, a function that works on the
 * shared Run, and for some a condition. The steps pass results to one another only through the
 * Run, and the conditions read counts kept there, so whatever sets a count must stand earlier in
 * the list. The turn run and the dry run of fsstatus take the same list.
 */
#include "main/Phases.h"

#include "aliens/Aliens.h"
#include "data/UfoMirror.h"
#include "farspan/Operations.h"
#include "messages/ConfigRequests.h"

namespace {

// Movement and restocking share this one test: both run or neither, as
// neither phase changes the count of alien ships the scan found.
bool AlienShipsInPlay(const Run& r) {
    return r.AlienShipCount > 0;
}

}  // namespace

const std::vector<Phase>& FarspanPhases() {
    // Built on the first call and shared by later callers, who get a const reference. A caller
    // that needs a different step copies the vector first, as the transfer-counting build does to
    // wrap the last one.
    static const std::vector<Phase> phases = {
        {"Loading Farspans",
         [](Run& r) { LoadFarspanDatabase(r.log, r.io, r.farspans, r.NumberOfFarspans()); }},
        {"Verifying Farspans with UFO database",
         [](Run& r) { VerifyUfoMirror(r.log, r.io, r.farspans, r.config); }},
        {"Loading Alien Ships", [](Run& r) { LoadAlienShips(r.io, r.aliens); }},
        {"Comparing Alien Ship database to SHIP.HST", VerifyAlienShips},
        {"Examining ship friendly codes", ScanFriendlyCodes},
        {"Processing ships attacking Farspans", ProcessAttacks,
         [](const Run& r) { return r.AttackCount > 0; }},
        {"Processing ships repairing Farspans", ProcessRepairs,
         [](const Run& r) { return r.RepairCount > 0; }},
        {"Processing ships traveling via Farspans", ProcessTravel,
         [](const Run& r) { return r.TravelCount > 0; }},
        {"Processing ships building Farspans", ProcessConstruction,
         [](const Run& r) { return r.BuildCount > 0; }},
        {"Processing active alien ships", MoveAlienShips, AlienShipsInPlay},
        {"Restocking active alien ships", RestockAlienShips, AlienShipsInPlay},
        {"Issuing Farspan status messages to builders", SendStatusReports},
        {"Check for Config Requests", AnswerConfigRequests},
    };
    return phases;
}
