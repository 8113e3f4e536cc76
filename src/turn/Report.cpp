// The one formatter of a turn's events: the exact lines of the log.
#include "turn/Report.h"

#include <iterator>

#include "core/NumberText.h"

namespace {

// Turns an event of the turn into zero or more lines of text and keeps no state between calls.
// TurnLines visits the variant with Lines, which picks a function by the event's type and, for an
// order, by its kind; that function then switches on the step. A step that has no line, or that
// the order does not know, gives an empty vector, so a caller can loop over the result without a
// check. Nothing is written here: TurnLog::Report takes the lines and writes them.
constexpr const char* kCargoName[] = {"Fuel", "Tritanium", "Duranium", "Molybdenum", "Supplies"};
// Only the counts are compared. The names are looked up by the numeric value of Cargo, so a
// reordering of that enum would still compile and log wrong names.
static_assert(std::size(kCargoName) == std::size(kCargoKinds));

// The tail of the building failure line: supplies have their blank after the
// name, not before it.
std::string MissingMaterialTail(Cargo kind) {
    // Fuel gives ": Fuel", while Supplies gives ":Supplies " with the blank at the end.
    return kind == Cargo::Supplies ? std::string(":") + CargoName(kind) + " "
                                   : std::string(": ") + CargoName(kind);
}

// Opens the first line of a build, repair or jump order; an attack names its ship instead.
std::string ShipNumber(const OrderEvent& e) {
    return "    Ship #" + NumberTextBare(e.ship);
}

std::vector<std::string> BuildLines(const OrderEvent& e) {
    switch (e.step) {
        case OrderStep::Begun:
            return {ShipNumber(e) + " attempting to build Farspan"};
        case OrderStep::TooCloseToPlanet:
            return {"    ==> Too close to planet " + e.name};
        case OrderStep::MissingMaterial:
            return {"    ==> Insufficient building materials" + MissingMaterialTail(e.material)};
        case OrderStep::NoFreeSlot:
            return {"    Maximum allowed Farspans in play.  Build request cancelled"};
        case OrderStep::NoFreeUfoRecord:
            // The one step with two lines. The 100 is fixed text and e.limit is not read, so a
            // different search range needs a new text here.
            return {"    No open slots in first 100 slots of UFO database.", "    Build request cancelled"};
        case OrderStep::Built:
            return {"    A Farspan has been built"};
        default:
            return {};
    }
}

std::vector<std::string> RepairLines(const OrderEvent& e) {
    switch (e.step) {
        case OrderStep::Begun:
            return {ShipNumber(e) + " attempting to repair Farspan"};
        case OrderStep::TooFewSupplies:
            return {"    ==> Insufficient repair materials"};
        case OrderStep::NoFarspanHere:
            return {"    No Farspan at ship position"};
        case OrderStep::Repaired:
            // The number is the Id stored in the record, where the attack lines show the slot.
            return {"    Farspan ID#" + NumberText(static_cast<int>(e.farspan.Id)) + " has been repaird"};
        default:
            return {};
    }
}

std::vector<std::string> AttackLines(const OrderEvent& e) {
    switch (e.step) {
        case OrderStep::Begun:
            return {"    Processing ship '" + e.name + "'"};
        case OrderStep::UnderPoweredBeams:
            return {"    Ship attempting to attack with under powered beams"};
        case OrderStep::Cloaked:
            return {"    Cloaked ship prevented from attacking Farspan"};
        case OrderStep::NoFarspanHere:
            return {"    No Farspan to attack at ship location"};
        case OrderStep::Attacked:
            return {"    Farspan #" + NumberText(e.slot) + " has been attacked "};
        case OrderStep::Destroyed:
            return {"    Farspan #" + NumberText(e.slot) + " has been attacked and destroyed"};
        default:
            return {};
    }
}

// Steps such as Cloaked and NoFarspanHere are shared between orders but worded differently for
// each, so a step can only be put into words together with its order.
std::vector<std::string> JumpLines(const OrderEvent& e) {
    switch (e.step) {
        case OrderStep::Cloaked:
            return {"    ==> Cloaked ship prevented from Farspan travel"};
        case OrderStep::Gravitonic:
            return {"    ==> Gravitonic ship prevented from Farspan travel"};
        case OrderStep::OutOfFuel:
            return {"Ship without fuel prevented from using Farspan"};
        case OrderStep::Begun:
            return {ShipNumber(e) + " attempting to travel via Farspan"};
        case OrderStep::NoDestination:
            return {"    ==> Destination Farspan does not exist"};
        case OrderStep::NoFarspanHere:
            return {"    ==> Not at Farspan"};
        case OrderStep::HyperspaceCheck:
            return {"    Check value =" + NumberText(e.value)};
        case OrderStep::Lost:
            return {"    Ship lost in hyperspace"};
        case OrderStep::Jumped:
            return {"    Farspan travel successful"};
        default:
            return {};
    }
}

std::vector<std::string> AlienLines(const AlienEvent& e) {
    switch (e.step) {
        case AlienStep::Allowed:
            return {"Alien Ships are allowed"};
        case AlienStep::NotAllowed:
            return {"Alien Ships are >NOT< allowed"};
        case AlienStep::Roll:
            return {"    Chance for Alien roll was" + NumberText(e.roll)};
        case AlienStep::NoShipRecord:
            return {"    ==> No open slot in SHIP.HST for Alien Ship"};
        case AlienStep::HullSelected:
            return {"    Alien Hull selected:" + NumberText(e.hull)};
        case AlienStep::Arrived:
            // An arrival adds no line, yet a listener still learns of it, because TurnLog::Report
            // tells the listener before it asks for the lines.
            return {};
    }
    return {};
}

// Needs an overload for each alternative of TurnEvent: std::visit does not compile when one is
// missing, so a new kind of event must be given its lines, or an empty list, here.
struct Lines {
    std::vector<std::string> operator()(const TextLine& e) const { return {e.text}; }
    std::vector<std::string> operator()(const PhaseBegun& e) const { return {e.progress}; }
    std::vector<std::string> operator()(const OrderEvent& e) const {
        switch (e.order) {
            case Order::Build:
                return BuildLines(e);
            case Order::Repair:
                return RepairLines(e);
            case Order::Attack:
                return AttackLines(e);
            case Order::Jump:
                return JumpLines(e);
        }
        return {};
    }
    std::vector<std::string> operator()(const AlienEvent& e) const { return AlienLines(e); }
    std::vector<std::string> operator()(const FileFailure& e) const { return {FileFailureLine(e)}; }
    std::vector<std::string> operator()(const RecoveryEvent& e) const {
        // A null from Line() means the recovery has nothing to tell, and no line is logged.
        if (const char* line = e.result.Line()) return {line};
        return {};
    }
    std::vector<std::string> operator()(const TurnJudged&) const { return {}; }
    std::vector<std::string> operator()(const RunStop& e) const { return RunStopLines(e); }
};

}  // namespace

// The kind is not checked against the table, so it must be one of the named kinds. The pointer is
// to a string literal and stays valid for the whole program.
const char* CargoName(Cargo kind) {
    return kCargoName[static_cast<size_t>(kind)];
}

std::vector<std::string> TurnLines(const TurnEvent& event) {
    return std::visit(Lines{}, event);
}
