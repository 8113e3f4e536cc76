// The friendly-code scan: what each ship asks for this turn, read from its
// friendly code (compared case-sensitively) or, when the code is not one of
// the three action codes, also from its mission. Every record is marked,
// whatever its owner; the action phases decide what an ownerless record gets.
#include <string>

#include "core/NumberText.h"
#include "farspan/Operations.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void MarkShip(Run& run, const ShipRecord& ship, int s) {
    int16_t& flags = run.ShipFlags[s];
    const std::string code = ship.FriendlyCode.Str();
    if (code == "BFS") {
        flags |= BuildRequest;
        run.BuildCount += 1;
        return;
    }
    if (code == "RFS") {
        flags |= RepairRequest;
        run.RepairCount += 1;
        return;
    }
    if (code == "AFS") {
        flags |= AttackRequest;
        run.AttackCount += 1;
        return;
    }
    if (code[0] == 'F' && IsDigit(code[1]) && IsDigit(code[2])) {
        flags |= TravelRequest;
        run.TravelTarget[s] = static_cast<int16_t>((code[1] - '0') * 10 + (code[2] - '0'));
        run.TravelCount += 1;
    }
    switch (ship.Mission) {
        case 101:
            flags |= BuildRequest;
            run.BuildCount += 1;
            break;
        case 102:
            flags |= TravelRequest;
            run.TravelTarget[s] = ship.MissionTarget;
            run.TravelCount += 1;
            break;
        case 103:
            // Names no destination of its own: only a travel code gives one.
            flags |= TravelRequest;
            run.TravelCount += 1;
            break;
        case 104:
            flags |= AttackRequest;
            run.AttackCount += 1;
            break;
        case 105:
            flags |= RepairRequest;
            run.RepairCount += 1;
            break;
        default:
            break;
    }
}

}  // namespace

void ScanFriendlyCodes(Run& run) {
    run.BuildCount = 0;
    run.RepairCount = 0;
    run.AttackCount = 0;
    run.TravelCount = 0;
    run.AlienShipCount = 0;
    for (int s = 1; s <= kMaxShips; ++s) {
        // A record that cannot be read asks for nothing.
        ShipRecord ship{};
        if (!run.io.ReadShip(ship, s)) ship = ShipRecord{};
        run.ShipFlags[s] = 0;
        run.TravelTarget[s] = 0;
        if (ship.Owner == kAlienRace) ++run.AlienShipCount;
        MarkShip(run, ship, s);
    }
    run.LogLine("    Ships building Farspans......." + NumberText(run.BuildCount));
    run.LogLine("    Ships repairing Farspans......" + NumberText(run.RepairCount));
    run.LogLine("    Ships attacking Farspans......" + NumberText(run.AttackCount));
    run.LogLine("    Ships traveling via Farspan..." + NumberText(run.TravelCount));
    run.LogLine("    Alien ships in play............." + NumberText(static_cast<int>(run.AlienShipCount)));
}
