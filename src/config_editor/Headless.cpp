// The words of fsconfig without a screen, over the editor's own tables,
// check and saves.
#include "config_editor/Headless.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "config_editor/EditorState.h"
#include "config_editor/FieldRules.h"
#include "config_editor/FormTables.h"
#include "config_editor/OkSteps.h"
#include "config_editor/Saving.h"
#include "core/CommandLine.h"
#include "core/ExitStatus.h"
#include "data/ConfigBounds.h"
#include "hostio/RunFiles.h"
#include "store/ReaderNotice.h"

namespace {

using C = FarspanConfig;

// The record's items in the order of its fields.
struct ConfigItem {
    // The name as --set takes it and as the output lines print it. ItemNamed compares it exactly,
    // upper and lower case included.
    const char* name;
    // Each row sets exactly one of integer and single and leaves the other null. The functions
    // below test single first and then use integer without a test, so a new row must keep to this.
    Le16 C::*integer;     // a number or a toggle
    LeSingle C::*single;  // the chance of loss
    bool toggle;
};

// clang-format off
const ConfigItem kItems[] = {
    {"NumberOfFarspans", &C::NumberOfFarspans, nullptr, false},
    {"DamageToDestroy",  &C::DamageToDestroy,  nullptr, false},
    {"ChanceLost",       nullptr,              &C::ChanceLost, false},
    {"VisibilityRange",  &C::VisibilityRange,  nullptr, false},
    {"MaxAlienShips",    &C::MaxAlienShips,    nullptr, false},
    {"CloakedCanUse",    &C::CloakedCanUse,    nullptr, true},
    {"GravitonicCanUse", &C::GravitonicCanUse, nullptr, true},
    {"AllowAncient",     &C::AllowAncient,     nullptr, true},
    {"ChanceOfAlien",    &C::ChanceOfAlien,    nullptr, false},
    {"AllowAlienShips",  &C::AllowAlienShips,  nullptr, true},
    {"NeutroniumCost",   &C::NeutroniumCost,   nullptr, false},
    {"TritaniumCost",    &C::TritaniumCost,    nullptr, false},
    {"DuraniumCost",     &C::DuraniumCost,     nullptr, false},
    {"MolybdenumCost",   &C::MolybdenumCost,   nullptr, false},
    {"SuppliesCost",     &C::SuppliesCost,     nullptr, false},
};
// clang-format on

std::string SingleText(float value) {
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f prints as 0.1 and not as 0.100000001. It writes no terminating zero, hence the string
    // is built up to result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string BoundText(double value, bool single) {
    return single ? SingleText(static_cast<float>(value)) : std::to_string(static_cast<int>(value));
}

// What the item takes, for the line that refuses a value.
std::string RangeText(const ConfigItem& item) {
    // Toggles are answered before any bound is looked up, since their rule is fixed by StoreValue:
    // the text 0 or the text 1.
    if (item.toggle) return "0 or 1";
    const ConfigBound& b = item.single != nullptr ? BoundOf(item.single) : BoundOf(item.integer);
    const bool single = item.single != nullptr;
    return std::string(single ? "a number" : "a whole number") + " from " + BoundText(b.low, single) +
           " to " + BoundText(b.high, single);
}

std::string ValueText(const ConfigItem& item, const FarspanConfig& config) {
    if (item.single != nullptr) return SingleText(config.*item.single);
    const int value = static_cast<int16_t>(config.*item.integer);
    // Any nonzero toggle prints as 1, so a stored -1 also shows in the form that --set accepts.
    if (item.toggle) return value != 0 ? "1" : "0";
    return std::to_string(value);
}

std::string Refusal(const ConfigItem& item, const std::string& value) {
    return "fsconfig: bad value for " + std::string(item.name) + ": '" + value + "' (" + RangeText(item) +
           ")";
}

// A number written whole: an optional sign, digits with at most one decimal
// point, and for the single an exponent; nothing before or after it.
bool IsNumberText(const std::string& text, bool exponent) {
    // Stricter than the check of the forms' boxes: no blanks around the number and no D exponent.
    // The loop stops at the first character that is neither a digit nor the first point, so
    // "1.2.3" stops at the second point and the length test at the end refuses it.
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < text.size() && exponent && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t first = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == first) return false;
    }
    return i == text.size();
}

// Stores the value when the item can hold it as written; false otherwise.
bool StoreValue(const ConfigItem& item, const std::string& text, FarspanConfig& config) {
    // Checks only that the item can hold the value; the entry bounds are left to CheckWhole, which
    // runs after all settings are in. When it returns false, config is unchanged.
    if (item.single != nullptr) {
        // The check must come before strtof, which would also take leading blanks, "inf", "nan"
        // and hexadecimal, and would read "12abc" as 12.
        if (!IsNumberText(text, true)) return false;
        const float value = std::strtof(text.c_str(), nullptr);
        // A text such as 1e99 is well formed but overflows a float to infinity, and is refused
        // here.
        if (!std::isfinite(value)) return false;
        config.*item.single = value;
        return true;
    }
    if (item.toggle) {
        // The text itself is compared, so "01", "+1" and "1.0" are refused for a toggle.
        if (text != "0" && text != "1") return false;
        config.*item.integer = text == "1" ? 1 : 0;
        return true;
    }
    // No exponent for whole numbers: "1e3" is refused, while "5.0" passes here and also passes the
    // floor test below as 5.
    if (!IsNumberText(text, false)) return false;
    const double value = std::strtod(text.c_str(), nullptr);
    // A whole number in 16 bits: "2.5" is refused, not cut.
    if (value != std::floor(value) || value < -32768 || value > 32767) return false;
    config.*item.integer = static_cast<int64_t>(value);
    return true;
}

const ConfigItem* ItemNamed(const std::string& name) {
    for (const ConfigItem& item : kItems)
        if (name == item.name) return &item;
    return nullptr;
}

// Finds the row by its member pointer, which ties a bound to its printed name without relying on
// the two tables having the same order.
const ConfigItem& ItemOf(const ConfigBound& bound) {
    for (const ConfigItem& item : kItems) {
        // The null tests matter: two null member pointers compare equal, so without them a bound
        // on an integer member would match the first row whose single is null.
        if ((bound.single != nullptr && item.single == bound.single) ||
            (bound.integer != nullptr && item.integer == bound.integer))
            return item;
    }
    return kItems[0];
}

std::string NamesText() {
    std::string names;
    for (const ConfigItem& item : kItems) names += (names.empty() ? "" : ", ") + std::string(item.name);
    return names;
}

// A box's text as lines on the standard error.
void PrintBox(std::ostream& err, const std::string& text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the carriage return of a line end only: "a\r\nb" becomes "a\nb", and a return
        // standing alone is kept. The prefix goes before the first line, not before each one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    err << "fsconfig: " << lines << "\n";
}

// Looks the control up by its name in one form's table and gives null when there is none;
// DesignedConfig then leaves that item at zero.
const ControlSpec* DesignedControl(const FormTable& table, const char* name) {
    for (const ControlSpec& control : table.controls)
        if (std::strcmp(control.name, name) == 0) return &control;
    return nullptr;
}

// The game directory as OK would save to it; an error line and status 2
// when there is none.
std::optional<int> CheckDirectory(const GameFiles& files, const std::string& typed, std::ostream& err) {
    // Several matching directories are reported before the test for existence, so the user gets
    // the list of candidates to choose from instead of a plain "no game directory".
    if (const auto& clash = files.DirectoryClash()) {
        err << "fsconfig: the game directory '" << typed << "' could be any of these:\n";
        for (const std::string& path : clash->paths) err << "    " << path << "\n";
        err << "Give its name exactly as it is spelled.\n";
        return kStatusBadArgument;
    }
    if (!files.DirectoryExists()) {
        err << "fsconfig: no game directory '" << typed << "'\n";
        return kStatusBadArgument;
    }
    return std::nullopt;
}

// Passes both the argument as typed and the game path made from it, the same pair that
// EditorState::FilesOf takes, so a directory is looked up here as it is for the forms.
GameFiles FilesOf(const HeadlessRequest& request) {
    return GameFiles(request.fileSystem, request.baseDirectory, request.gameArgument,
                     GamePathFromArgument(request.gameArgument));
}

// The game's rules as farspan reads them, the designed ones without a file
// (said on err with what becomes of them); false (the line said) when the
// file cannot be read.
bool ReadGameConfig(const GameFiles& files, FarspanConfig& config, const char* defaults, std::ostream& err) {
    // Starts from zeros, so nothing the caller had in config survives the read.
    config = FarspanConfig{};
    const ConfigFileRead read = ReadConfigFile(files, config);
    if (!read.exists) {
        // A missing file is not a failure: the designed values stand in and the result is true.
        // The text in defaults lets each caller say what they are used for, to be shown or to be
        // built upon.
        config = DesignedConfig();
        err << "fsconfig: there is no FSCONFIG.HST in " << files.Directory() << ": " << defaults << "\n";
        return true;
    }
    if (read.error) {
        err << "fsconfig: "
            << FileErrorLine(EditorFileError{"FSCONFIG.HST", read.error.dos, read.error.system}) << "\n";
        return false;
    }
    return true;
}

// The settings applied to config; each bad one said on err.
bool ApplySettings(const std::vector<std::string>& settings, FarspanConfig& config, std::ostream& err) {
    // A bad setting does not end the loop, so one run reports every mistake. The good ones are
    // still written to config, and the caller must drop config when the result is false. Settings
    // apply in order: with the same name given twice, the later value stands.
    bool good = true;
    for (const std::string& setting : settings) {
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            err << "fsconfig: --set needs NAME=VALUE, not '" << setting << "'\n";
            good = false;
            continue;
        }
        // Split at the first equals sign; anything after it, further equals signs included,
        // belongs to the value. An empty name or value is not caught here but refused by the
        // lookup or by StoreValue.
        const std::string name = setting.substr(0, equals), value = setting.substr(equals + 1);
        const ConfigItem* item = ItemNamed(name);
        if (item == nullptr) {
            err << "fsconfig: no item named '" << name << "' (the items: " << NamesText() << ")\n";
            good = false;
        } else if (!StoreValue(*item, value, config)) {
            err << Refusal(*item, value) << "\n";
            good = false;
        }
    }
    return good;
}

// OK's check of the whole configuration, each bad item said on err.
bool CheckWhole(const FarspanConfig& config, std::ostream& err) {
    // The whole record is checked, not just the items named by --set, so an out-of-range value
    // already in the file also stops the save until it is set anew.
    const std::vector<int> bad = BadConfigItems(config);
    for (const int number : bad) {
        // The cargo total is a rule over four items and has no row of its own, so it must be
        // handled before the number is used as an index.
        if (number == kCargoItem) {
            err << "fsconfig: TritaniumCost, DuraniumCost, MolybdenumCost and SuppliesCost add up to "
                << CargoTotal(config) << " (at most " << kCargoLimit
                << ", to fit on the largest freighter)\n";
            continue;
        }
        // Item numbers start at 1 and the bounds table at 0: item 3 is ConfigBounds()[2].
        const ConfigItem& item = ItemOf(ConfigBounds()[static_cast<size_t>(number - 1)]);
        err << Refusal(item, ValueText(item, config)) << "\n";
    }
    return bad.empty();
}

// A question OK would ask: --yes answers it, otherwise it refuses.
bool Answer(const std::string& question, bool yes, std::ostream& err) {
    // An empty question means there is nothing to ask, and counts as a yes.
    if (question.empty()) return true;
    // The question is printed even when --yes answers it, so the run's messages show what was
    // agreed to.
    PrintBox(err, question + (yes ? " Yes (--yes)" : " No: nothing was saved; --yes answers Yes"));
    return yes;
}

// What a save session found at its start; a status when the save cannot go on.
std::optional<int> ReportSession(const SaveSession& session, std::ostream& err) {
    // Said before the state is looked at, because a recovery can have news to tell whether or not
    // this session may go on.
    if (!session.RecoveryLine().empty()) err << "fsconfig: " << session.RecoveryLine() << "\n";
    if (session.Current() == SaveSession::State::Stopped) return kStatusJournalKept;
    if (session.Current() == SaveSession::State::Locked) {
        err << "fsconfig: " << LockText::kRefused << "\n";
        return kStatusGameLocked;
    }
    return std::nullopt;
}

}  // namespace

FarspanConfig DesignedConfig() {
    // The defaults come from the form tables themselves: a text box's designed caption is read as
    // its number, a check box's designed value as its toggle. Changing either on a form therefore
    // changes what a game without a configuration file gets here. The captions go through
    // StoreUnchecked, so no bounds are applied.
    FarspanConfig config{};
    const auto designed = [&config](const FormTable& table, std::span<const NumericField> fields) {
        for (const NumericField& field : fields)
            if (const ControlSpec* box = DesignedControl(table, field.box))
                StoreUnchecked(field, box->caption, config);
    };
    designed(MainFormTable(), MainFormFields());
    designed(MineralsFormTable(), MineralFields());
    for (const ToggleField& toggle : ToggleFields())
        if (const ControlSpec* box = DesignedControl(TogglesFormTable(), toggle.box))
            config.*toggle.field = box->value;
    return config;
}

// One NAME=VALUE line for each item, in the order of kItems; this is also the shape ApplySettings
// splits.
std::vector<std::string> ConfigLines(const FarspanConfig& config) {
    std::vector<std::string> lines;
    for (const ConfigItem& item : kItems)
        lines.push_back(std::string(item.name) + "=" + ValueText(item, config));
    return lines;
}

// Reads without opening a SaveSession, so it neither takes the lock nor recovers an interrupted
// save. Notices and errors go to err, which leaves out with nothing but the item lines, fit for a
// script to read.
int ShowConfiguration(const HeadlessRequest& request, std::ostream& out, std::ostream& err) {
    const GameFiles files = FilesOf(request);
    if (const auto status = CheckDirectory(files, request.gameArgument, err)) return *status;
    const RunNotice notice = NoticeOfRun(files);
    if (notice != RunNotice::None) err << "fsconfig: " << NoticeLine(notice) << "\n";
    // Other notices are said and the values still shown; with a recovery pending it stops before
    // the file is read.
    if (notice == RunNotice::AwaitsRecovery) return kStatusJournalKept;
    FarspanConfig config{};
    if (!ReadGameConfig(files, config, "these are the editor's defaults", err)) return kStatusFileError;
    for (const std::string& line : ConfigLines(config)) out << line << "\n";
    out.flush();
    return kStatusCompleted;
}

// Works in two saves. The first session reads the rules, applies and checks the settings, has
// every question answered and saves the rules; the second, for a new game only, prepares the
// databases. Each refusal before the first Save returns with the configuration unsaved. A failure
// in the second leaves the first standing, and the outcome line has to say so.
int SetConfiguration(const HeadlessRequest& request, std::ostream& out, std::ostream& err) {
    const GameFiles files = FilesOf(request);
    if (const auto status = CheckDirectory(files, request.gameArgument, err)) return *status;
    const std::string directory = files.Directory();
    std::string outcome = "Nothing saved";
    // Holds outcome by reference, so it prints the text as it is at the moment of return. Set
    // outcome before calling it. Every return below goes through it and prints one line on out;
    // the directory check above returns without one.
    const auto end = [&](int status) {
        out << outcome << "\n";
        out.flush();
        return status;
    };
    // Declared outside the try because the handler for file errors needs it. Empty until the rules
    // are saved, it tells FileErrorAfter whether the failure came before or after that point.
    std::string saved;
    try {
        // Held in an optional so that the session can be ended by reset() before the function
        // returns, and a second one made in its place.
        std::optional<SaveSession> session(std::in_place, files);
        if (const auto status = ReportSession(*session, err)) return end(*status);
        // Read under the lock, after an interrupted save was recovered.
        FarspanConfig config{};
        if (!ReadGameConfig(files, config, "the values are set on the editor's defaults", err))
            return end(kStatusFileError);
        // Settings are checked one by one first and the whole record after them, so a set of costs
        // is judged by its final total and not by the order in which the settings were given.
        if (!ApplySettings(request.settings, config, err)) return end(kStatusBadArgument);
        if (!CheckWhole(config, err)) return end(kStatusBadArgument);
        const GameFiles::ClashCheck clash = files.FileClash(FilesTheEditorSaves());
        // Thrown rather than reported here, so that it takes the same path as a failed read or
        // write in the handler below.
        if (clash.error) throw EditorFileError{clash.name, clash.error.dos, clash.error.system};
        if (clash.clash) {
            PrintBox(err, SpellingClashText(*clash.clash));
            return end(kStatusFileError);
        }
        // Every question is answered before anything is saved.
        const std::vector<PlayerFarspan> farspans = ReadPlayerFarspans(files);
        if (!Answer(LeftOutQuestion(farspans, config.NumberOfFarspans), request.yes, err))
            return end(kStatusStoppedBeforeAnyChange);
        // Asked before the rules are saved although it concerns the second save: a No must leave
        // the rules unsaved too.
        if (request.newGame && !Answer(NewGameOverFarspansQuestion(farspans), request.yes, err))
            return end(kStatusStoppedBeforeAnyChange);

        SavedRules rules;
        // The steps write through the files the session hands them, not through the outer files; a
        // new step that writes belongs inside this call and must use through as well.
        session->Save(
            [&](const GameFiles& through) { rules = SaveRules(through, config, !request.keepAuxHost); });
        session.reset();
        saved = SavedLine(directory, rules.AuxHostSaved());
        // Already the right line if the run ends here or if the second session is refused: rules
        // saved, databases untouched. The new game steps below overwrite it once they know more.
        outcome = saved + kDatabasesKept;
        if (rules.farspanLines.size() > 1) PrintBox(err, FarspanStartedTwiceText(rules.farspanLines));
        if (rules.hostLine && rules.hostLine->box) PrintBox(err, rules.hostLine->box->text);
        if (request.newGame) {
            // A fresh session can be refused like the first, for example when another program has
            // taken the lock in between. The rules stay saved in that case, and outcome still says
            // so.
            session.emplace(files);
            if (const auto status = ReportSession(*session, err))
                return end(*status == kStatusJournalKept ? kStatusJournalKept : kStatusGameLocked);
            AncientPlacement ancient;
            session->Save([&](const GameFiles& through) {
                ancient = PrepareNewGame(through, config, request.uniform);
            });
            session.reset();
            // Lack of room comes back as a result, not as an exception. The status is that of a
            // failure, although the line begins with what the first save did achieve.
            if (ancient.noRoom) {
                outcome = saved + kNoRoomDatabasesKept;
                PrintBox(err, kNoRoomText);
                return end(kStatusFileError);
            }
            outcome = saved + kNewGameCreated;
        }
    } catch (const EditorFileError& error) {
        outcome = FileErrorAfter(saved, error);
        PrintBox(err, FileErrorText(error) + "\r\n\r\nThe remaining steps have not been run.");
        return end(kStatusFileError);
    } catch (const SaveNotCompleted& stopped) {
        // StoppedSaveOf supplies both texts, and its line replaces whatever outcome held, even
        // when the rules were saved earlier. The status tells the caller that a journal remains.
        const StoppedSave what = StoppedSaveOf(stopped);
        outcome = what.line;
        PrintBox(err, what.box);
        return end(kStatusJournalKept);
    } catch (const SaveJournalNotRemoved& kept) {
        const StoppedSave what = StoppedSaveOf(kept);
        outcome = what.line;
        PrintBox(err, what.box);
        return end(kStatusJournalKept);
    }
    return end(kStatusCompleted);
}
