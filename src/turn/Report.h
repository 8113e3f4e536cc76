// What a turn reports as it goes: each order's steps and outcome, the phases,
// the aliens drawn through, file failures, the recovery, the guard's
// judgement of the last run and the stop. The log
// is one listener (it renders the lines through TurnLines, the one
// formatter); fsstatus's preview of the orders is another.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/LineSink.h"
#include "hostio/Records.h"
#include "store/LastRun.h"
#include "store/Recovery.h"

enum class Order { Attack, Repair, Jump, Build };

// A cargo kind as the log and the preview name it: "Fuel", "Tritanium",
// "Duranium", "Molybdenum", "Supplies".
const char* CargoName(Cargo kind);

// One step of one order. Given and EmptyRecord have no line of their own.
enum class OrderStep {
    Given,             // the scan found the order (owner, name, position, target)
    EmptyRecord,       // the record holds no ship: the phase passes it by
    Begun,             // the ship's first line (an attacker is named: name)
    TooCloseToPlanet,  // build refused: name is the planet, limit the largest rounded distance refused
    MissingMaterial,   // build refused: material (the first kind short), have, need
    NoFreeSlot,        // ship 0: the construction phase ends, every builder left is cancelled
    NoFreeUfoRecord,   // ship 0: the same; limit: the records of UFO.HST looked through
    Built,             // slot, farspan (as built)
    TooFewSupplies,    // repair refused: have (the supplies aboard), need (the supplies of one point)
    NoFarspanHere,     // repair, attack or jump: nothing to work on at the ship's position (an
                       // attack's target: the farspan it passes over wherever it stands)
    Repaired,          // slot, farspan (after), damageBefore, limit
    UnderPoweredBeams,
    Cloaked,
    Gravitonic,
    OutOfFuel,
    NoDestination,    // jump: target names no farspan
    HyperspaceCheck,  // value: the check value; chance: ChanceLost
    Lost,
    Jumped,     // slot, farspan (the destination)
    Attacked,   // slot, farspan (after), damageBefore, limit
    Destroyed,  // slot, farspan (as it was before it went)
};

struct OrderEvent {
    Order order = Order::Build;
    OrderStep step = OrderStep::Given;
    int ship = 0;  // 0: the whole phase
    int owner = 0;
    std::string name;  // the ship's name; the planet's for TooCloseToPlanet
    int x = 0, y = 0;
    int target = 0;  // the farspan Id a jump names; the one an attack never touches
    int slot = 0;
    FarspanRecord farspan{};
    int damageBefore = 0;
    int limit = 0;  // DamageToDestroy; the Number of Farspans, the UFO records or the distance the step names
    Cargo material = Cargo::Neutronium;
    int have = 0, need = 0;
    float value = 0;   // the hyperspace check value
    float chance = 0;  // the chance the draw was made against, in percent
};

// The chance of an alien ship after a successful jump.
enum class AlienStep { Allowed, NotAllowed, Roll, NoShipRecord, HullSelected, Arrived };

struct AlienEvent {
    AlienStep step = AlienStep::Allowed;
    int ship = 0;  // the ship whose jump opened the way
    int roll = 0;
    int chance = 0;  // ChanceOfAlien
    int hull = 0;
    int record = 0;  // SHIP.HST record of an arrival
};

struct PhaseBegun {
    std::string progress;
};

struct RecoveryEvent {
    RecoveryResult result;
};

// The guard's judgement at the start of a turn: whether the last run
// processed this turn already, by FARSPAN.LST and the host's files as the run
// opened them; with it, for a listener that asks, whether farspan --undo
// could take that run back now (the run itself never needs to know). No line
// of its own: a refused turn's lines follow it.
struct TurnJudged {
    TurnJudgement judgement;
    std::optional<UndoCheck> undo;
};

// A line no event stands for (the start lines, the checks, counts).
struct TextLine {
    std::string text;
};

using TurnEvent = std::variant<TextLine, PhaseBegun, OrderEvent, AlienEvent, FileFailure, RecoveryEvent,
                               TurnJudged, RunStop>;

// The one formatter: the log's lines of an event (none for some).
std::vector<std::string> TurnLines(const TurnEvent& event);

// A listener of a turn besides the log: told every event before its lines
// are written.
class TurnListener {
  public:
    virtual ~TurnListener() = default;
    virtual void Heard(const TurnEvent& event) = 0;
    // True: the guard's judgement comes with the undo's check.
    virtual bool AsksTheUndo() const { return false; }
};
