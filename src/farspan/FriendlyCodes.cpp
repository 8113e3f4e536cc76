// The friendly-code scan: what each ship asks for this turn, read from its
// friendly code (compared case-sensitively) or, when the code is not one of
// the three action codes, also from its mission. Every record is marked,
// whatever its owner; the action phases decide what an ownerless record gets.
#include <string>
#include <utility>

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

// The orders the marks stand for, one event each.
void ReportOrders(Run& run, const ShipRecord& ship, int s) {
    constexpr std::pair<int16_t, Order> kOrders[] = {
        {AttackRequest, Order::Attack},
        {RepairRequest, Order::Repair},
        {TravelRequest, Order::Jump},
        {BuildRequest, Order::Build},
    };
    for (const auto& [flag, order] : kOrders) {
        if ((run.ShipFlags[s] & flag) == 0) continue;
        OrderEvent e;
        e.order = order;
        e.step = OrderStep::Given;
        e.ship = s;
        e.owner = ship.Owner;
        e.name = ship.Name.ZerosAsBlanks();
        e.x = ship.X;
        e.y = ship.Y;
        e.target = run.TravelTarget[s];
        run.Report(e);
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
        ReportOrders(run, ship, s);
    }
    run.LogLine("    Ships building Farspans......." + NumberText(run.BuildCount));
    run.LogLine("    Ships repairing Farspans......" + NumberText(run.RepairCount));
    run.LogLine("    Ships attacking Farspans......" + NumberText(run.AttackCount));
    run.LogLine("    Ships traveling via Farspan..." + NumberText(run.TravelCount));
    run.LogLine("    Alien ships in play............." + NumberText(static_cast<int>(run.AlienShipCount)));
}
