/*
 * Finds out what the next run would do with each ship's order by running the real turn processor
 * over an in-memory overlay with a fixed random source. The processor reports events to an
 * OrderListener, which files them under the ship's order as they arrive; the collected steps
 * become outcome texts only when the orders are asked for. PreviewTurn then takes the orders from
 * one of three places: a replay of an interrupted run, the dry run itself, or a scan made on its
 * own. Each of these has its own overlay and listener, so none sees what another wrote.
 */
#include "status/Preview.h"

#include <algorithm>
#include <cstdio>

#include "core/Abort.h"
#include "core/Fields.h"
#include "core/NumberText.h"
#include "farspan/Operations.h"
#include "status/ReadOnlyOverlay.h"
#include "store/GameBefore.h"
#include "store/Journal.h"
#include "store/Recovery.h"

namespace {

std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string Position(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A limit of zero or less leaves nothing to divide by, so the share is shown as a question mark.
std::string Percent(int damage, int destroy) {
    if (destroy <= 0) return "?";
    return NumberTextBare(PercentOf(damage, destroy)) + " %";
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// The JSON report compares the row's order with "jump" to decide whether to write a target, so
// that spelling must stay in step with it. The empty string after the switch serves a value
// outside the enumeration.
const char* OrderName(Order order) {
    switch (order) {
        case Order::Attack:
            return "attack";
        case Order::Repair:
            return "repair";
        case Order::Jump:
            return "jump";
        case Order::Build:
            return "build";
    }
    return "";
}

// Every order the scan found, with the steps the run reported for it.
class OrderListener : public TurnListener {
  public:
    // The race names are kept by reference and must outlive the listener. Only the main dry run
    // passes true for the second argument; the scan alone and the replay leave it false.
    explicit OrderListener(const std::vector<std::string>& raceNames, bool asksTheUndo = false)
        : raceNames_(raceNames), asksTheUndo_(asksTheUndo) {}

    bool AsksTheUndo() const override { return asksTheUndo_; }

    // Routes one event and keeps its log lines. Lines go to the whole log first, then to the row
    // in current_, which an order step or an alien event selects and a new phase or a stop clears.
    // Other events leave it alone, so a line reported between two steps of a ship is still
    // credited to that ship.
    void Heard(const TurnEvent& event) override {
        const std::vector<std::string> lines = TurnLines(event);
        log.insert(log.end(), lines.begin(), lines.end());
        if (const auto* order = std::get_if<OrderEvent>(&event)) {
            OnOrder(*order);
        } else if (const auto* alien = std::get_if<AlienEvent>(&event)) {
            // Alien ships are filed under the jump of the ship they are reported with. A ship
            // without a jump row gives kNone, and the event then reaches the whole log alone.
            current_ = Find(alien->ship, Order::Jump);
            if (current_ != kNone) rows_[current_].aliens.push_back(*alien);
        } else if (std::holds_alternative<PhaseBegun>(event)) {
            current_ = kNone;
        } else if (const auto* failed = std::get_if<FileFailure>(&event)) {
            lastFailure_ = *failed;
        } else if (const auto* stopped = std::get_if<RunStop>(&event)) {
            stop = *stopped;
            // A file failure counts as the cause when the stop comes right after it. The early
            // return also keeps the stop's lines out of the last ship's log, as they speak for the
            // run and not for that ship.
            if (lastFailure_) failure = lastFailure_;
            current_ = kNone;
            return;
        } else if (const auto* recovered = std::get_if<RecoveryEvent>(&event)) {
            recovery = recovered->result;
        } else if (const auto* judgedTurn = std::get_if<TurnJudged>(&event)) {
            judged = *judgedTurn;
        }
        // Any event other than a failure shows that the run went on, so the failure before it is
        // forgotten. Failure then stop records a cause; failure, order step, stop records none. Of
        // two failures in a row the later one is kept.
        if (!std::holds_alternative<FileFailure>(event)) lastFailure_.reset();
        if (current_ != kNone) {
            std::vector<std::string>& own = rows_[current_].row.log;
            own.insert(own.end(), lines.begin(), lines.end());
        }
    }

    // Every order the scan found, in the run's order: phase by phase, ship
    // by ship. One the run did not come to has the outcome given.
    std::vector<OrderRow> Orders(const std::string& notReached) const {
        std::vector<const Row*> all;
        for (const Row& r : rows_) all.push_back(&r);
        // Sorts by the numeric value of Order, so the order of its enumerators decides the order
        // of the phases shown. The sort must be stable: within a phase the rows keep the sequence
        // in which the scan found them.
        std::stable_sort(all.begin(), all.end(), [](const Row* a, const Row* b) {
            return static_cast<int>(a->kind) < static_cast<int>(b->kind);
        });
        std::vector<OrderRow> orders;
        for (const Row* r : all) {
            orders.push_back(Describe(*r));
            // Without a step or a cancellation Describe falls through to its "ignored" text, which
            // would be wrong for an order the run never came to; the caller's words replace it.
            if (r->steps.empty() && !r->cancelled) orders.back().outcome = notReached;
        }
        return orders;
    }
    // True from the first Given step on, even when that step was for an empty record that gets no
    // row. PreviewTurn uses it to tell a run that reached its scan from one that ended earlier.
    bool Scanned() const { return scanned_; }

    std::vector<std::string> log;
    std::optional<RunStop> stop;
    std::optional<FileFailure> failure;
    std::optional<RecoveryResult> recovery;
    std::optional<TurnJudged> judged;

  private:
    // The largest size_t, which cannot be the index of a row.
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // What was heard about one order. The row holds the facts from the scan, and its outcome stays
    // empty until Describe reads the steps. The cancel event has meaning only while cancelled is
    // true.
    struct Row {
        Order kind = Order::Build;
        OrderRow row;
        std::vector<OrderEvent> steps;
        std::vector<AlienEvent> aliens;
        bool cancelled = false;
        OrderEvent cancel{};
    };

    // Ship and kind together are the key, so steps of one phase cannot land on a row of another.
    // The first match wins.
    size_t Find(int ship, Order kind) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].row.ship == ship && rows_[i].kind == kind) return i;
        }
        return kNone;
    }

    // Handles three sorts of event: a Given step opens a new row, a step with ship 0 speaks for
    // the whole phase, and any other step is added to the row of its ship.
    void OnOrder(const OrderEvent& e) {
        if (e.step == OrderStep::Given) {
            scanned_ = true;
            // The construction phase passes an empty record by without a word.
            if (e.order == Order::Build && e.owner <= 0) return;
            Row r;
            r.kind = e.order;
            r.row.ship = e.ship;
            r.row.owner = e.owner;
            // Index 0 of the names is unused, so owners run from 1 to one less than the size: with
            // 12 entries, 11 is the last that gets a name. Any other owner keeps an empty one.
            if (e.owner >= 1 && e.owner < static_cast<int>(raceNames_.size()))
                r.row.ownerName = raceNames_[static_cast<size_t>(e.owner)];
            r.row.shipName = TrimRight(e.name);
            r.row.order = OrderName(e.order);
            r.row.target = e.target;
            r.row.x = e.x;
            r.row.y = e.y;
            rows_.push_back(r);
            current_ = kNone;
            return;
        }
        if (e.ship == 0) {
            // The phase ends: every builder it had not come to is cancelled,
            // and the phase's lines are theirs.
            for (Row& r : rows_) {
                // Rows with a step have had their answer already, and those cancelled earlier keep
                // their first reason; only untouched rows of this phase are marked.
                if (r.kind != e.order || !r.steps.empty() || r.cancelled) continue;
                r.cancelled = true;
                r.cancel = e;
                r.row.log = TurnLines(e);
            }
            current_ = kNone;
            return;
        }
        // Selecting the row here is what makes Heard add this event's lines to the ship's log
        // afterwards. A step for a ship without a row is dropped.
        current_ = Find(e.ship, e.order);
        if (current_ != kNone) rows_[current_].steps.push_back(e);
    }

    // Gives the first step of that sort, or null. The pointer leads into the row's own list, so it
    // holds only as long as that list is unchanged.
    static const OrderEvent* Step(const Row& r, OrderStep step) {
        for (const OrderEvent& e : r.steps) {
            if (e.step == step) return &e;
        }
        return nullptr;
    }

    // The event's limit is the damage that destroys a farspan; both shares are taken against it,
    // so a limit of zero or less shows a question mark on both sides.
    static std::string DamageChange(const OrderEvent& e) {
        return ": damage " + Percent(e.damageBefore, e.limit) + " -> " + Percent(e.farspan.Damage, e.limit);
    }

    // Turns the collected steps into the outcome shown. Within each kind the tests run from top to
    // bottom and the first match decides, so their order matters. The flag done is set only in the
    // branches where the order took effect; refusals, cancellations and losses leave it false.
    static OrderRow Describe(const Row& r) {
        OrderRow row = r.row;
        std::vector<std::string> why;
        const auto has = [&](OrderStep step) { return Step(r, step) != nullptr; };
        switch (r.kind) {
            case Order::Build:
                if (const OrderEvent* e = Step(r, OrderStep::Built)) {
                    row.done = true;
                    row.outcome = "builds " + FarspanName(e->farspan.Id) + " in slot " +
                                  std::to_string(e->slot) + " at " + Position(e->farspan.X, e->farspan.Y) +
                                  " (UFO record " + std::to_string(e->farspan.UfoRecord) + ")";
                } else if (const OrderEvent* near = Step(r, OrderStep::TooCloseToPlanet)) {
                    row.outcome = "refused: too close to planet " + near->name +
                                  " (its distance, rounded to a whole number of light years, is " +
                                  std::to_string(near->limit) + " or less)";
                } else if (const OrderEvent* missing = Step(r, OrderStep::MissingMaterial)) {
                    row.outcome = std::string("refused: missing ") + CargoName(missing->material) + " (has " +
                                  std::to_string(missing->have) + " of " + std::to_string(missing->need) +
                                  ")";
                } else if (r.cancelled && r.cancel.step == OrderStep::NoFreeSlot) {
                    // A phase-wide cancellation has two causes: no free farspan slot, named by its
                    // step, or else no free record in UFO.HST. The limit carries the number of
                    // slots or records looked through.
                    row.outcome = "cancelled: all " + std::to_string(r.cancel.limit) +
                                  " farspan slots are in use (Number of Farspans)";
                } else if (r.cancelled) {
                    row.outcome = "cancelled: no free record among the first " +
                                  std::to_string(r.cancel.limit) + " of UFO.HST";
                } else {
                    row.outcome = "ignored: the record holds no ship";
                }
                break;
            case Order::Repair:
                if (const OrderEvent* few = Step(r, OrderStep::TooFewSupplies)) {
                    row.outcome = "refused: fewer than " + std::to_string(few->need) + " supplies aboard";
                } else if (has(OrderStep::NoFarspanHere)) {
                    row.outcome = "refused: no farspan at its position";
                } else if (const OrderEvent* e = Step(r, OrderStep::Repaired)) {
                    row.done = true;
                    // Equal damage before and after means that there was nothing to remove, so no
                    // change is shown and the farspan is not named.
                    row.outcome = e->damageBefore != e->farspan.Damage
                                      ? "repairs " + FarspanName(e->farspan.Id) + DamageChange(*e)
                                      : "repairs the farspan at its position (no damage to remove)";
                } else {
                    row.outcome = "ignored";
                }
                break;
            case Order::Attack:
                // More than one reason can hold at once, so they are gathered before anything else
                // is tested: a cloaked ship with weak beams reads "refused: under-powered beams,
                // cloaked".
                if (has(OrderStep::UnderPoweredBeams)) why.push_back("under-powered beams");
                if (has(OrderStep::Cloaked)) why.push_back("cloaked");
                if (!why.empty()) {
                    row.outcome = "refused: " + Join(why);
                } else if (const OrderEvent* none = Step(r, OrderStep::NoFarspanHere)) {
                    row.outcome = "refused: no farspan to attack at its position (" +
                                  FarspanName(none->target) + " cannot be attacked)";
                } else if (const OrderEvent* gone = Step(r, OrderStep::Destroyed)) {
                    // Tested before Attacked, so that if a ship's steps hold both, the destruction
                    // is what gets told.
                    row.done = true;
                    row.outcome = "destroys " + FarspanName(gone->farspan.Id);
                } else if (const OrderEvent* hit = Step(r, OrderStep::Attacked)) {
                    row.done = true;
                    row.outcome = "attacks " + FarspanName(hit->farspan.Id) + DamageChange(*hit);
                } else {
                    row.outcome = "ignored";
                }
                break;
            case Order::Jump:
                // The reasons for barring a jump are gathered as for an attack and come before all
                // other outcomes: a cloaked ship without fuel reads "cloaked, out of fuel and
                // barred".
                if (has(OrderStep::Cloaked)) why.push_back("cloaked");
                if (has(OrderStep::Gravitonic)) why.push_back("gravitonic");
                if (has(OrderStep::OutOfFuel)) why.push_back("out of fuel");
                if (!why.empty()) {
                    row.outcome = Join(why) + " and barred";
                } else if (has(OrderStep::NoDestination)) {
                    row.outcome = "refused: destination " + FarspanName(row.target) + " missing";
                } else if (has(OrderStep::NoFarspanHere)) {
                    row.outcome = "refused: no farspan at its position";
                } else if (const OrderEvent* e = Step(r, OrderStep::Jumped)) {
                    row.done = true;
                    row.outcome = "jumps to " + FarspanName(e->farspan.Id) + " at " +
                                  Position(e->farspan.X, e->farspan.Y);
                } else if (has(OrderStep::Lost)) {
                    row.outcome = "lost in hyperspace";
                } else {
                    row.outcome = "ignored: the record holds no ship";
                }
                // Stands outside the chain above because the chance is told whatever the outcome.
                // The dry run's fixed draw passes this check, so without the line a reader would
                // take the jump as certain.
                if (const OrderEvent* check = Step(r, OrderStep::HyperspaceCheck))
                    row.chances.push_back("by chance: lost in hyperspace (" + Decimal(check->chance) + " %)");
                for (const AlienEvent& a : r.aliens) {
                    // Other alien steps carry no chance of their own to tell; the roll does, and
                    // the fixed draw makes it fail.
                    if (a.step == AlienStep::Roll)
                        row.chances.push_back("by chance: an alien ship comes through (" +
                                              std::to_string(a.chance) + " %)");
                }
                break;
        }
        return row;
    }

    const std::vector<std::string>& raceNames_;
    const bool asksTheUndo_;
    std::vector<Row> rows_;
    size_t current_ = kNone;
    // A failure waiting to see whether the next event is the stop it caused.
    std::optional<FileFailure> lastFailure_;
    bool scanned_ = false;
};

// Every hyperspace check passes and every alien roll fails: 0.999 gives the
// check value 100.0 and a draw of 100.
class NoLossNoAlien : public RandomSource {
  public:
    float Next() override { return 0.999f; }
};

// Strips the front of spaces alone; TrimRight sees to the end. A line of nothing but spaces gives
// an empty string.
std::string Trimmed(const std::string& line) {
    const std::string trimmed = TrimRight(line);
    const size_t start = trimmed.find_first_not_of(' ');
    return start == std::string::npos ? "" : trimmed.substr(start);
}

// The run's own words for why it stopped: the file failure that caused it,
// then the lines of its reason; a stop the recovery made is its line.
std::string StopReason(const OrderListener& run) {
    // Falls back in three stages: the stop with the failure behind it, then the line of a recovery
    // that ended the run, then the last line logged. With nothing logged either, the reason is
    // empty.
    std::string reason;
    if (run.stop) {
        if (run.failure) reason = Trimmed(FileFailureLine(*run.failure)) + "; ";
        for (const std::string& line : run.stop->reason) {
            const std::string part = Trimmed(line);
            if (part.empty()) continue;
            // The failure part already ends in "; ", so testing for a trailing space avoids a
            // double one, while the lines of the reason still get one between them.
            if (!reason.empty() && reason.back() != ' ') reason += ' ';
            reason += part;
        }
        return reason;
    }
    if (run.recovery) {
        if (const char* line = run.recovery->Line()) return line;
    }
    return run.log.empty() ? "" : TrimRight(run.log.back());
}

// The scan of the run alone, over SHIP.HST as it stands.
std::vector<OrderRow> ScannedOrders(FileSystem& fileSystem, const std::string& currentDirectory,
                                    const std::string& typed, const std::vector<std::string>& raceNames,
                                    const std::string& outcome) {
    // No step follows the scan here, so the rows take the outcome the caller passes in.
    ReadOnlyOverlay overlay(fileSystem);
    OrderListener listener(raceNames);
    NoLossNoAlien random;
    Environment env{currentDirectory, nullptr, &random, 0, overlay};
    env.transaction = false;
    env.listener = &listener;
    Run run(env, TurnGameFiles(env, typed));
    // Checked before any file is opened: without a single, existing game directory there are no
    // orders to read, and the list is empty.
    if (!run.files.DirectoryExists() || run.files.DirectoryClash()) return {};
    try {
        // The scan reads the ships file, so that has to be open first. It reports each order to
        // the listener, and orders heard before a record that fails to read are kept.
        if (!run.io.OpenShips()) return {};
        ScanFriendlyCodes(run);
    } catch (const RunFailed&) {
        // A record that cannot be read asks for nothing; the run says the rest.
    }
    run.io.CloseAll();
    return listener.Orders(outcome);
}

// The orders as the interrupted run met them: the dry run of the game as it
// found it. Empty when that game cannot be put back.
std::optional<std::vector<OrderRow>> OrdersOfTheInterruptedRun(FileSystem& fileSystem,
                                                               const std::string& currentDirectory,
                                                               const std::string& typed,
                                                               const std::vector<Phase>& phases,
                                                               const std::vector<std::string>& raceNames) {
    ReadOnlyOverlay before(fileSystem);
    OrderListener listener(raceNames);
    NoLossNoAlien random;
    Environment env{currentDirectory, nullptr, &random, 0, before};
    env.listener = &listener;
    // The game as the interrupted run found it: the overlay put back to
    // before the journal (the store reads its own journal).
    std::string journalPath;
    // Has to succeed on this same overlay before the turn is run, since the replay must start from
    // the state the interrupted run started from. If the journal's name cannot be looked up or the
    // state cannot be put back, there is no replay and the caller falls back to another source.
    if (TurnGameFiles(env, typed).Find(kJournalFileName, journalPath) ||
        !PutBackTheGameBefore(before, journalPath))
        return std::nullopt;
    // The status is ignored on purpose: a replay that stops partway still tells what became of
    // each order up to there, and the rest get the "stopped before it" text below.
    ProcessTurn(env, typed, phases);
    if (!listener.Scanned()) return std::nullopt;
    std::vector<OrderRow> orders = listener.Orders("not carried out: the interrupted run stopped before it");
    for (OrderRow& row : orders)
        row.outcome +=
            " (by the interrupted run, which the next run completes; this turn is not processed again)";
    return orders;
}

}  // namespace

// The names, phases and file system are used only during the call; the result owns its texts. The
// file system itself is read through overlays, and it is read again for a replay or a separate
// scan.
TurnPreview PreviewTurn(FileSystem& fileSystem, const std::string& currentDirectory, const std::string& typed,
                        const std::vector<Phase>& phases, const std::vector<std::string>& raceNames) {
    TurnPreview preview;
    // The run is the turn processor's own, transaction and recovery
    // included; everything it writes, its commit, journal, lock and log too,
    // lands in the overlay's memory and goes with it: nothing reaches the game.
    ReadOnlyOverlay overlay(fileSystem);
    OrderListener listener(raceNames, true);
    NoLossNoAlien random;
    Environment env{currentDirectory, nullptr, &random, 0, overlay};
    env.listener = &listener;
    // Status 0: the turn completed, or recovery found it completed.
    preview.status = ProcessTurn(env, typed, phases);
    preview.log = listener.log;
    // A recovery may also leave the turn still to be processed; only one that completed it means
    // that this run handles no orders of its own.
    const bool recoveryCompletes = listener.recovery && listener.recovery->CompletedTheTurn();
    // A run that completes without its scan found the turn processed already.
    const bool processedAlready = preview.status == 0 && !recoveryCompletes && !listener.Scanned();
    // The words for an order without a step, chosen by why the run did not come to it. A completed
    // recovery is tested first, since such a run also ends with status 0 and without a scan.
    const std::string notReached =
        recoveryCompletes  ? "handled by the interrupted run, which the next run completes; this turn is "
                             "not processed again"
        : processedAlready ? "not carried out again: this turn was processed already"
                           : "not carried out: the run stops before it";
    preview.ordersReached = listener.Scanned();
    // Starts again from the given file system and not from the overlay above, which by now holds
    // the recovered game.
    const std::optional<std::vector<OrderRow>> interrupted =
        recoveryCompletes ? OrdersOfTheInterruptedRun(fileSystem, currentDirectory, typed, phases, raceNames)
                          : std::nullopt;
    if (interrupted) {
        // What the interrupted run did with each order is what the next run completes.
        preview.orders = *interrupted;
    } else if (listener.Scanned()) {
        // Rows the run acted on keep their own outcome; the text passed here reaches just those it
        // did not come to.
        preview.orders = listener.Orders(notReached);
    } else {
        // The run ends before its scan: the orders as the scan reads them
        // from SHIP.HST, none carried out.
        preview.orders = ScannedOrders(fileSystem, currentDirectory, typed, raceNames, notReached);
    }
    preview.stop = listener.stop;
    preview.failure = listener.failure;
    preview.recovery = listener.recovery;
    preview.judged = listener.judged;
    // The reason is filled in only for a run that does not complete, so an empty one beside
    // completes set to true is the normal case.
    preview.completes = preview.status == 0;
    if (!preview.completes) preview.stopReason = StopReason(listener);
    return preview;
}
