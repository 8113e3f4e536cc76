#include "status/Preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Abort.h"
#include "core/Fields.h"
#include "core/NumberText.h"
#include "farspan/Operations.h"
#include "status/Gather.h"
#include "status/ReadOnlyOverlay.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return StartsWith(l, prefix); });
}

std::string After(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines) {
        if (StartsWith(l, prefix)) return l.substr(prefix.size());
    }
    return "";
}

std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string Position(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Percent(int damage, int destroy) {
    if (destroy <= 0) return "?";
    return NumberTextBare(PercentOf(damage, destroy)) + " %";
}

// Collects, for each order in turn, the lines the run logs and what it changed.
class OrderRecorder {
  public:
    explicit OrderRecorder(const std::vector<std::string>& raceNames) : raceNames_(raceNames) {}

    void Line(const std::string& text) {
        all.push_back(text);
        if (collecting_) phaseLines_.push_back(text);
        if (current_ != kNone) orders[current_].log.push_back(text);
    }

    // One order about to be run on its own.
    void Begin(Run& run, int s, const char* order) {
        Add(run, s, order);
        current_ = orders.size() - 1;
    }
    void End(Run& run) {
        Describe(run, orders[current_], pending_[current_]);
        current_ = kNone;
    }

    // Construction runs whole: every builder sees the free slot and UFO record
    // the run would find for it. Its lines are split at each builder's first
    // line; the lines that end the phase before a builder answer for it too.
    void BeginBuilders(Run& run) {
        first_ = orders.size();
        for (int s = 1; s <= kMaxShips; ++s) {
            if ((run.ShipFlags[s] & BuildRequest) == 0) continue;
            ShipRecord ship{};
            run.io.ReadShip(ship, s);
            // The phase passes an empty record by, as the run does.
            if (ship.Owner <= 0) continue;
            Add(run, s, "build");
        }
        phaseLines_.clear();
        collecting_ = true;
    }
    void EndBuilders(Run& run) {
        collecting_ = false;
        std::vector<std::string> ending;
        size_t row = first_;
        for (const std::string& line : phaseLines_) {
            const bool opens =
                row < orders.size() &&
                line == "    Ship #" + std::to_string(orders[row].ship) + " attempting to build Farspan";
            if (opens) {
                ++row;
            } else if (row == first_ ||
                       line == "    Maximum allowed Farspans in play.  Build request cancelled" ||
                       line.rfind("    No open slots", 0) == 0 || line == "    Build request cancelled") {
                ending.push_back(line);
                continue;
            }
            orders[row - 1].log.push_back(line);
        }
        for (size_t r = first_; r < orders.size(); ++r) {
            if (r >= row) orders[r].log = ending;
            Describe(run, orders[r], pending_[r]);
        }
    }

    void Drew() {
        if (current_ != kNone) ++pending_[current_].draws;
    }

    std::vector<OrderRow> orders;
    std::vector<std::string> all;

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Pending {
        ShipRecord ship{};
        FarspanTable before{};
        int draws = 0;
    };

    void Add(Run& run, int s, const char* order) {
        ShipRecord ship{};
        run.io.ReadShip(ship, s);
        OrderRow row;
        row.ship = s;
        row.owner = ship.Owner;
        if (row.owner >= 1 && row.owner < static_cast<int>(raceNames_.size()))
            row.ownerName = raceNames_[static_cast<size_t>(row.owner)];
        row.shipName = TrimRight(ship.Name.ZerosAsBlanks());
        row.order = order;
        row.target = run.TravelTarget[s];
        row.x = ship.X;
        row.y = ship.Y;
        orders.push_back(row);
        pending_.push_back({ship, run.farspans, 0});
    }

    // The slot the order changed, 0 when none: for a build, the new farspan
    // of the builder at its position.
    static int ChangedSlot(const Run& run, const OrderRow& row, const Pending& p) {
        for (int n = 1; n <= kMaxFarspans; ++n) {
            const FarspanRecord& was = p.before[n];
            const FarspanRecord& now = run.farspans[n];
            if (std::memcmp(&was, &now, sizeof(FarspanRecord)) == 0) continue;
            if (row.order != std::string("build")) return n;
            if (was.Owner <= 0 && now.Owner == row.owner && now.X == row.x && now.Y == row.y) return n;
        }
        return 0;
    }

    void Describe(Run& run, OrderRow& row, const Pending& p) const {
        const std::vector<std::string>& l = row.log;
        const int destroy = run.config.DamageToDestroy;
        const int changed = ChangedSlot(run, row, p);
        const FarspanRecord* after = changed != 0 ? &run.farspans[changed] : nullptr;
        const FarspanRecord* was = changed != 0 ? &p.before[changed] : nullptr;
        std::vector<std::string> why;
        if (row.order == std::string("build")) {
            if (Has(l, "    A Farspan has been built") && after != nullptr) {
                row.done = true;
                row.outcome = "builds " + FarspanName(after->Id) + " in slot " + std::to_string(changed) +
                              " at " + Position(after->X, after->Y) + " (UFO record " +
                              std::to_string(after->UfoRecord) + ")";
            } else if (Has(l, "    ==> Too close to planet ")) {
                row.outcome = "refused: too close to planet " + After(l, "    ==> Too close to planet ") +
                              " (it must be at least 5.01 light years away)";
            } else if (Has(l, "    ==> Insufficient building materials")) {
                std::string what = After(l, "    ==> Insufficient building materials");
                what.erase(std::remove(what.begin(), what.end(), ':'), what.end());
                row.outcome = "refused: missing " + TrimRight(what.substr(what.find_first_not_of(' ')));
                row.outcome +=
                    MaterialShortfall(run, p.ship, TrimRight(what.substr(what.find_first_not_of(' '))));
            } else if (Has(l, "    Maximum allowed Farspans in play.")) {
                row.outcome = "cancelled: all " + std::to_string(run.NumberOfFarspans()) +
                              " farspan slots are in use (Number of Farspans)";
            } else if (Has(l, "    No open slots in first 100 slots of UFO database.")) {
                row.outcome = "cancelled: no free record among the first 100 of UFO.HST";
            } else {
                row.outcome = "ignored: the record holds no ship";
            }
        } else if (row.order == std::string("repair")) {
            if (Has(l, "    ==> Insufficient repair materials")) {
                row.outcome = "refused: fewer than 5 supplies aboard";
            } else if (Has(l, "    No Farspan at ship position")) {
                row.outcome = "refused: no farspan at its position";
            } else if (Has(l, "    Farspan ID#")) {
                row.done = true;
                const int slot = changed;
                if (slot != 0) {
                    row.outcome = "repairs " + FarspanName(after->Id) + ": damage " +
                                  Percent(was->Damage, destroy) + " -> " + Percent(after->Damage, destroy);
                } else {
                    row.outcome = "repairs the farspan at its position (no damage to remove)";
                }
            } else {
                row.outcome = "ignored";
            }
        } else if (row.order == std::string("attack")) {
            if (Has(l, "    Ship attempting to attack with under powered beams"))
                why.push_back("under-powered beams");
            if (Has(l, "    Cloaked ship prevented from attacking Farspan")) why.push_back("cloaked");
            if (!why.empty()) {
                row.outcome = "refused: " + Join(why);
            } else if (Has(l, "    No Farspan to attack at ship location")) {
                row.outcome = "refused: no farspan to attack at its position (F01 cannot be attacked)";
            } else if (after != nullptr && after->Owner == 0) {
                row.done = true;
                row.outcome = "destroys " + FarspanName(was->Id);
            } else if (after != nullptr) {
                row.done = true;
                row.outcome = "attacks " + FarspanName(after->Id) + ": damage " +
                              Percent(was->Damage, destroy) + " -> " + Percent(after->Damage, destroy);
            } else {
                row.outcome = "ignored";
            }
        } else {
            if (Has(l, "    ==> Cloaked ship prevented from Farspan travel")) why.push_back("cloaked");
            if (Has(l, "    ==> Gravitonic ship prevented from Farspan travel")) why.push_back("gravitonic");
            if (Has(l, "Ship without fuel prevented from using Farspan")) why.push_back("out of fuel");
            if (!why.empty()) {
                row.outcome = Join(why) + " and barred";
            } else if (Has(l, "    ==> Destination Farspan does not exist")) {
                row.outcome = "refused: destination " + FarspanName(row.target) + " missing";
            } else if (Has(l, "    ==> Not at Farspan")) {
                row.outcome = "refused: no farspan at its position";
            } else if (Has(l, "    Farspan travel successful") && after != nullptr) {
                row.done = true;
                row.outcome = "jumps to " + FarspanName(after->Id) + " at " + Position(after->X, after->Y);
            } else {
                row.outcome = "ignored: the record holds no ship";
            }
            if (Has(l, "    Check value =")) {
                row.chances.push_back("by chance: lost in hyperspace (" + Decimal(run.config.ChanceLost) +
                                      " %)");
            }
            if (Has(l, "    Chance for Alien roll was")) {
                row.chances.push_back("by chance: an alien ship comes through (" +
                                      std::to_string(static_cast<int>(run.config.ChanceOfAlien)) + " %)");
            }
        }
        if (p.draws > 0 && row.chances.empty()) row.chances.push_back("by chance");
    }

    static std::string MaterialShortfall(const Run& run, const ShipRecord& ship, const std::string& what) {
        struct Material {
            const char* name;
            Le16 ShipRecord::*cargo;
            Le16 FarspanConfig::*price;
        };
        static constexpr Material kMaterials[] = {
            {"Fuel", &ShipRecord::Neutronium, &FarspanConfig::NeutroniumCost},
            {"Tritanium", &ShipRecord::Tritanium, &FarspanConfig::TritaniumCost},
            {"Duranium", &ShipRecord::Duranium, &FarspanConfig::DuraniumCost},
            {"Molybdenum", &ShipRecord::Molybdenum, &FarspanConfig::MolybdenumCost},
            {"Supplies", &ShipRecord::Supplies, &FarspanConfig::SuppliesCost},
        };
        for (const Material& m : kMaterials) {
            if (what == m.name) {
                return " (has " + std::to_string(static_cast<int>(ship.*m.cargo)) + " of " +
                       std::to_string(static_cast<int>(run.config.*m.price)) + ")";
            }
        }
        return "";
    }

    static std::string Join(const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
        return text;
    }

    const std::vector<std::string>& raceNames_;
    std::vector<Pending> pending_;  // beside orders, one for each
    size_t current_ = kNone;
    size_t first_ = 0;
    bool collecting_ = false;
    std::vector<std::string> phaseLines_;
};

// Every hyperspace check passes and every alien roll fails: 0.999 gives the
// check value 100.0 and a draw of 100. It also tells the recorder that the
// order it is on left something to chance.
class NoLossNoAlien : public RandomSource {
  public:
    explicit NoLossNoAlien(OrderRecorder& orders) : recorder(orders) {}
    float Next() override {
        recorder.Drew();
        return 0.999f;
    }
    OrderRecorder& recorder;
};

// Runs an action phase once per ship that asks for it, in ship order, with
// only that ship's requests marked, so the run's lines for it are its own.
// Attacks, repairs and jumps carry nothing from one ship to the next but the
// files and the farspan table, which the next run of the phase sees as the
// whole phase would.
template <void (*Action)(Run&), int16_t Request>
void OneOrderAtATime(Run& run) {
    OrderRecorder& recorder = dynamic_cast<NoLossNoAlien&>(run.random).recorder;
    const auto flags = run.ShipFlags;
    const char* order = Request == RepairRequest ? "repair" : Request == AttackRequest ? "attack" : "jump";
    for (int s = 1; s <= kMaxShips; ++s) {
        const int16_t own = flags[s];
        if ((own & Request) == 0) continue;
        for (int other = 1; other <= kMaxShips; ++other) run.ShipFlags[other] = 0;
        run.ShipFlags[s] = own;
        recorder.Begin(run, s, order);
        Action(run);
        recorder.End(run);
    }
    run.ShipFlags = flags;
}

void AllBuildersAtOnce(Run& run) {
    OrderRecorder& recorder = dynamic_cast<NoLossNoAlien&>(run.random).recorder;
    recorder.BeginBuilders(run);
    ProcessConstruction(run);
    recorder.EndBuilders(run);
}

std::vector<Phase> PreviewPhases(const std::vector<Phase>& phases) {
    std::vector<Phase> preview = phases;
    for (Phase& p : preview) {
        if (p.apply == ProcessAttacks) p.apply = OneOrderAtATime<ProcessAttacks, AttackRequest>;
        if (p.apply == ProcessRepairs) p.apply = OneOrderAtATime<ProcessRepairs, RepairRequest>;
        if (p.apply == ProcessTravel) p.apply = OneOrderAtATime<ProcessTravel, TravelRequest>;
        if (p.apply == ProcessConstruction) p.apply = AllBuildersAtOnce;
    }
    return preview;
}

// The run's own words for why it stopped: the lines of its abort block, or
// its last line.
std::string StopReason(const std::vector<std::string>& lines) {
    auto header = std::find(lines.begin(), lines.end(), "Farspan Error:");
    if (header == lines.end()) return lines.empty() ? "" : TrimRight(lines.back());
    std::string reason;
    // The access layer's error line stands just before the block.
    if (header != lines.begin() && StartsWith(*(header - 1), "    ==> ERROR"))
        reason = TrimRight((header - 1)->substr((header - 1)->find_first_not_of(' '))) + "; ";
    auto it = header + 1;
    if (it != lines.end() && *it == kErrorRule) ++it;
    for (; it != lines.end() && *it != kErrorRule; ++it) {
        const std::string trimmed = TrimRight(*it);
        const size_t start = trimmed.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        if (!reason.empty() && reason.back() != ' ') reason += ' ';
        reason += trimmed.substr(start);
    }
    return reason;
}

}  // namespace

TurnPreview PreviewTurn(FileSystem& fileSystem, const std::string& currentDirectory, const std::string& typed,
                        const std::vector<Phase>& phases, const std::vector<std::string>& raceNames) {
    TurnPreview preview;
    // The run is the turn processor's own, transaction and recovery
    // included; everything it writes, its commit, journal, lock and log too,
    // lands in the overlay's memory and goes with it: nothing reaches the game.
    ReadOnlyOverlay overlay(fileSystem);
    OrderRecorder recorder(raceNames);
    NoLossNoAlien random(recorder);
    Environment env{currentDirectory, [&](const std::string& line) { recorder.Line(line); }, &random, 0,
                    overlay};
    // Status 0: the turn completed, or recovery found it completed.
    const int status = ProcessTurn(env, typed, PreviewPhases(phases));
    preview.log = recorder.all;
    preview.orders = recorder.orders;
    preview.completes = status == 0;
    if (!preview.completes) preview.stopReason = StopReason(preview.log);
    return preview;
}
