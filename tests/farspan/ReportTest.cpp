// The turn's events: every order's steps with its ship, farspan and reason,
// the stops with their kind, and the log that is nothing but those events
// rendered by the one formatter, line for line.
#include <gtest/gtest.h>

#include <variant>

#include "FarspanGame.h"
#include "main/Phases.h"
#include "turn/Driver.h"

namespace {

// Heard receives a reference, so each event is copied into the vector. RunWithListener can then
// hand the events on after the listener itself is gone.
class EventsHeard : public TurnListener {
  public:
    void Heard(const TurnEvent& event) override { events.push_back(event); }
    std::vector<TurnEvent> events;
};

struct HeardRun {
    TurnResult result;
    std::vector<TurnEvent> events;
};

// Gathers three accounts of one turn: console lines through the callback, log lines read back from
// disk, and events through the listener. The tests can therefore compare them with one another.
// The listener has to be set before ProcessTurn runs.
HeardRun RunWithListener(const GameDir& g, const std::vector<float>& randoms = {}) {
    g.CloseFiles();
    HeardRun run;
    EventsHeard listener;
    ScriptedRandom random(randoms);
    Environment env{g.Root(), [&](const std::string& line) { run.result.console.push_back(line); }, &random,
                    123456};
    env.listener = &listener;
    run.result.exitStatus = ProcessTurn(env, g.GamePath(), FarspanPhases());
    // A run that leaves no FARSPAN.LOG gives an empty log here, not a failure to read the file.
    if (GameDir::Exists(g.InGame("FARSPAN.LOG")))
        run.result.log = GameDir::SplitLines(GameDir::ReadBytes(g.InGame("FARSPAN.LOG")));
    run.events = listener.events;
    return run;
}

// One event may render to several lines. They are appended in event order, so the result can be
// compared with the log as a whole.
std::vector<std::string> Rendered(const std::vector<TurnEvent>& events) {
    std::vector<std::string> lines;
    for (const TurnEvent& e : events) {
        const std::vector<std::string> more = TurnLines(e);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The last step the run reported for the ship's order.
const OrderEvent* LastStep(const std::vector<TurnEvent>& events, int ship, Order order) {
    // The result points into the caller's vector, so that vector must outlive it. It stays null
    // when the ship's order got no step beyond Given, which is why callers assert on it before
    // reading.
    const OrderEvent* last = nullptr;
    for (const TurnEvent& e : events) {
        const auto* o = std::get_if<OrderEvent>(&e);
        if (o != nullptr && o->ship == ship && o->order == order && o->step != OrderStep::Given) last = o;
    }
    return last;
}

// Only tritanium varies between callers. The other materials are fixed, so a shortage can be
// pinned on tritanium alone: 150 aboard is enough to build, 10 is not.
ShipRecord Builder(int n, int x, int y, int tritanium) {
    ShipRecord s = ShipAt(n, 4, x, y, "BFS");
    s.Cargo[Cargo::Neutronium] = 1000;
    s.Cargo[Cargo::Tritanium] = tritanium;
    s.Cargo[Cargo::Duranium] = 450;
    s.Cargo[Cargo::Molybdenum] = 1500;
    s.Cargo[Cargo::Supplies] = 500;
    return s;
}

}  // namespace

TEST(Report, EachOrderIsReportedWithItsShipFarspanAndReasonAndTheLogIsTheEventsRendered) {
    // The slot is the one the last step names: the slot built in, the destination of a jump or the
    // farspan repaired. It is 0 for the refusals listed here.
    struct Case {
        int ship;
        Order order;
        OrderStep last;
        int slot;
    };
    const Case cases[] = {
        {1, Order::Build, OrderStep::Built, 2},
        {2, Order::Build, OrderStep::MissingMaterial, 0},
        {3, Order::Repair, OrderStep::NoFarspanHere, 0},
        {4, Order::Jump, OrderStep::NoDestination, 0},
        {5, Order::Attack, OrderStep::UnderPoweredBeams, 0},
        {6, Order::Jump, OrderStep::Jumped, 3},
        {7, Order::Attack, OrderStep::EmptyRecord, 0},
        {8, Order::Repair, OrderStep::Repaired, 3},
    };
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 4;
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    // Ship 1 builds in this slot and takes over its Id 42. Slot 4 is still free afterwards, so
    // ship 2 is refused for its material and not for want of a slot.
    game.FreeSlot(2, 42);
    game.Farspan(3, MakeFarspan(55, 6, 100, 100, 30, 2), MakeFarspanUfo(100, 100, 50));
    game.FreeSlot(4, 66);
    g.PutShip(1, Builder(1, 2200, 2200, 150));
    g.PutShip(2, Builder(2, 2300, 2300, 10));
    // The supplies aboard leave the position as the reason for refusal: no farspan lies at (5, 5).
    ShipRecord lost = ShipAt(3, 4, 5, 5, "RFS");
    lost.Cargo[Cargo::Supplies] = 50;
    g.PutShip(3, lost);
    // The ship is on farspan 1, but no slot has Id 77, so the destination is what fails.
    g.PutShip(4, ShipAt(4, 4, 2000, 2000, "F77"));
    ShipRecord weak = ShipAt(5, 4, 100, 100, "AFS");
    weak.BeamType = 1;
    weak.BeamCount = 4;
    g.PutShip(5, weak);
    // Code F55 names the farspan by its Id 55, which sits in slot 3, hence slot 3 in the expected
    // step.
    g.PutShip(6, ShipAt(6, 4, 2000, 2000, "F55"));
    // Owner 0 makes this an empty ship record, yet its attack code still has to be reported.
    g.PutShip(7, ShipAt(7, 0, 100, 100, "AFS"));
    // At 5 supplies a point, 100 supplies mend 20 points, so the damage of 30 falls to 10.
    ShipRecord mender = ShipAt(8, 6, 100, 100, "RFS");
    mender.Cargo[Cargo::Supplies] = 100;
    g.PutShip(8, mender);

    // The scripted roll is for ship 6's jump. It is high enough to clear the chance of loss, so
    // the last step is Jumped.
    const HeardRun run = RunWithListener(g, {0.999f});
    EXPECT_EQ(run.result.exitStatus, 0);
    EXPECT_EQ(Rendered(run.events), run.result.log);
    EXPECT_EQ(run.result.console, run.result.log);
    for (const Case& c : cases) {
        SCOPED_TRACE("ship " + std::to_string(c.ship));
        const OrderEvent* step = LastStep(run.events, c.ship, c.order);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->step, c.last);
        EXPECT_EQ(step->slot, c.slot);
    }
    const OrderEvent* built = LastStep(run.events, 1, Order::Build);
    EXPECT_EQ(built->farspan.Id, 42);
    EXPECT_EQ(built->farspan.Owner, 4);
    const OrderEvent* short_ = LastStep(run.events, 2, Order::Build);
    EXPECT_EQ(short_->material, Cargo::Tritanium);
    EXPECT_EQ(short_->have, 10);
    EXPECT_EQ(short_->need, 150);
    const OrderEvent* repaired = LastStep(run.events, 8, Order::Repair);
    EXPECT_EQ(repaired->damageBefore, 30);
    EXPECT_EQ(repaired->farspan.Damage, 10);
}

TEST(Report, AStopIsReportedWithItsKindAfterTheFileFailureThatCausedIt) {
    // The item is the number the stop refers to: the config item, or the UFO record, which is 7
    // and not the farspan's slot 2. It is 0 where the stop names none. The spoilers capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(GameDir&);
        StopKind kind;
        bool failureFirst;
        int item;
    };
    const Case cases[] = {
        {"no FSCONFIG.HST", [](GameDir& g) { std::remove(g.InGame("FSCONFIG.HST").c_str()); },
         StopKind::ConfigMissing, false, 0},
        {"a bad item 2",
         [](GameDir& g) {
             FarspanConfig c = TestConfig();
             c.DamageToDestroy = 1;
             g.WriteConfig(c);
         },
         StopKind::ConfigItemBad, false, 2},
        {"no SHIP.HST", [](GameDir& g) { std::remove(g.InGame("SHIP.HST").c_str()); }, StopKind::CannotOpen,
         true, 0},
        {"a farspan's UFO record taken over",
         [](GameDir& g) {
             g.PutFarspan(2, MakeFarspan(2, 3, 500, 500, 0, 7));
             // The farspan in slot 2 points to UFO record 7, but this record names 33 as its
             // parent, so it no longer belongs to that farspan.
             UfoObjectRecord other = MakeFarspanUfo(500, 500, 50);
             other.ParentId = 33;
             g.PutUfo(7, other);
         },
         StopKind::UfoRecordTakenOver, false, 7},
        {"FARSPAN.HST cut inside a record",
         [](GameDir& g) { GameDir::WriteBytes(g.InGame("FARSPAN.HST"), std::vector<uint8_t>(20, 0)); },
         StopKind::FarspanDatabaseCut, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir g;
        SetUpGame(g, TestConfig());
        g.PutShip(1, ShipAt(1, 4, 5, 5, "abc"));
        // Spoiling comes after the full setup, so the one change is what stops the run. The ship's
        // code "abc" asks for nothing.
        c.spoil(g);
        const HeardRun run = RunWithListener(g);
        EXPECT_EQ(run.result.exitStatus, 1);
        EXPECT_EQ(Rendered(run.events), run.result.log);
        ASSERT_FALSE(run.events.empty());
        const auto* stop = std::get_if<RunStop>(&run.events.back());
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->kind, c.kind);
        EXPECT_EQ(stop->item, c.item);
        // The stop must be the last event, so a file failure that caused it is the one just
        // before. The size check keeps the index inside the vector when the stop is the only
        // event.
        const bool failed =
            run.events.size() >= 2 && std::holds_alternative<FileFailure>(run.events.end()[-2]);
        EXPECT_EQ(failed, c.failureFirst);
    }
}

TEST(Report, ARefusalCarriesTheRuleValueItWasJudgedBy) {
    // The refusal names what it was judged by: the largest rounded distance
    // to a planet that refuses a build, the supplies aboard against those of
    // one point of repair.
    struct Case {
        int ship;
        Order order;
        OrderStep step;
        int limit, have, need;
    };
    const Case cases[] = {
        {1, Order::Build, OrderStep::TooCloseToPlanet, 5, 0, 0},
        {2, Order::Repair, OrderStep::TooFewSupplies, 0, 4, 5},
        {3, Order::Repair, OrderStep::TooFewSupplies, 0, 0, 5},
    };
    GameDir g;
    FarspanConfig config = TestConfig();
    config.NumberOfFarspans = 4;
    SetUpGame(g, config);
    GameBuilder game(g);
    game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
    game.FreeSlot(2, 42);
    game.Farspan(3, MakeFarspan(55, 6, 100, 100, 30, 2), MakeFarspanUfo(100, 100, 50));
    game.FreeSlot(4, 66);
    game.PlanetAt(250, 1000, 1000);
    // The offset of 3 and 4 from the planet gives a distance of exactly 5, so this also shows that
    // the limit itself still refuses.
    g.PutShip(1, Builder(1, 1003, 1004, 150));
    ShipRecord few = ShipAt(2, 4, 100, 100, "RFS");
    few.Cargo[Cargo::Supplies] = 4;
    g.PutShip(2, few);
    g.PutShip(3, ShipAt(3, 5, 100, 100, "RFS"));

    const HeardRun run = RunWithListener(g);
    EXPECT_EQ(run.result.exitStatus, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("ship " + std::to_string(c.ship));
        const OrderEvent* step = LastStep(run.events, c.ship, c.order);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->step, c.step);
        EXPECT_EQ(step->limit, c.limit);
        EXPECT_EQ(step->have, c.have);
        EXPECT_EQ(step->need, c.need);
    }
    // The refusal also names the planet that was too close.
    EXPECT_EQ(LastStep(run.events, 1, Order::Build)->name, "Planet 250");
}

TEST(Report, AConstructionPhaseWithoutRoomCarriesTheRoomItHad) {
    // No free slot: the Number of Farspans; no free UFO record: the records
    // looked through.
    struct Case {
        const char* what;
        int numberOfFarspans;
        int slotsInUse;  // from slot 1, each with its own UFO record
        int ufoRecordsInUse;
        OrderStep step;
        int limit;
    };
    const Case cases[] = {
        {"every slot of two in use", 2, 2, 2, OrderStep::NoFreeSlot, 2},
        {"every slot of three in use", 3, 3, 3, OrderStep::NoFreeSlot, 3},
        {"the first 100 UFO records in use", 4, 3, 100, OrderStep::NoFreeUfoRecord, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir g;
        FarspanConfig config = TestConfig();
        config.NumberOfFarspans = static_cast<int16_t>(c.numberOfFarspans);
        SetUpGame(g, config);
        GameBuilder game(g);
        game.Farspan(1, MakeFarspan(1, 12, 2000, 2000, 0, 1), MakeFarspanUfo(2000, 2000, 50));
        // Slots above the configured number are still written as free. With a number of 2, slots 3
        // and 4 are free in the file and yet must not be used.
        for (int slot = 2; slot <= 4; ++slot) {
            if (slot <= c.slotsInUse)
                game.Farspan(slot, MakeFarspan(40 + slot, 3, 600 + slot, 700, 0, slot),
                             MakeFarspanUfo(600 + slot, 700, 50));
            else
                game.FreeSlot(slot, 40 + slot);
        }
        UfoObjectRecord other{};
        other.Color = 3;
        other.ParentId = 9;
        // Fills the records after those of the farspans. In the last case these are 4 to 100,
        // while slot 4 is free, so the build gets past the slot search and fails on the UFO
        // record. In the first two cases the loop does nothing.
        for (int n = c.slotsInUse + 1; n <= c.ufoRecordsInUse; ++n) g.PutUfo(n, other);
        g.PutShip(9, Builder(9, 2500, 2500, 150));

        const HeardRun run = RunWithListener(g);
        // This ending belongs to the phase and not to a ship, so it is looked up under ship 0
        // although ship 9 is the builder.
        const OrderEvent* ended = LastStep(run.events, 0, Order::Build);
        ASSERT_NE(ended, nullptr);
        EXPECT_EQ(ended->step, c.step);
        EXPECT_EQ(ended->limit, c.limit);
    }
}
