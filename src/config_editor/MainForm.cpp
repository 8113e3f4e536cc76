// The main form's handlers and the OK sequence.
#include "config_editor/MainForm.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

#include "config_editor/FormTables.h"
#include "config_editor/LoadConfig.h"
#include "config_editor/NewGame.h"
#include "config_editor/OkSteps.h"
#include "config_editor/Saving.h"
#include "core/CommandLine.h"
#include "core/ExitStatus.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "hostio/RunFiles.h"
#include "tui/TextEditing.h"

const char* const kKeysLine = "Tab next  Enter take value  Esc restore  Space press  Ctrl+W close  F1 help";

const char* const kHelpText =
    "Tab, Shift+Tab  next or previous field or button\r\n"
    "Enter           take the value typed; press the button\r\n"
    "Esc             put the field's value back; No in a question\r\n"
    "Space           press the button; tick or clear the check box\r\n"
    "Backspace, Delete, Left, Right, Home, End  edit the text of a field\r\n"
    "Y, N            answer a question\r\n"
    "Ctrl+W          close the form (the main form: leave, nothing saved)\r\n"
    "Ctrl+C          quit at once\r\n"
    "F1, ?           this help (? outside a text box)\r\n"
    "Mouse           a click on a field, button or check box\r\n"
    "\r\n"
    "The Path field chooses the game directory that OK saves to. It does not "
    "load that game's rules: the values on the forms stay as they are.";

namespace {

// WantsNewGame asks this once the rules are already saved, so a No keeps the new rules and leaves
// only the databases untouched.
const std::string kQuestion = std::string("Would you like to initialize the Farspan database, the") +
                              " Alien Ship database, and update the UFO database?" +
                              "  (Answering NO will leave all databases intact)" + "\r\n\r\n" +
                              "If you are starting a new game you should " + "intialize all databases.";

constexpr const char* kTitle = "Farspan Configuration";

// Strips blanks at both ends and nothing else; tabs stay. A text of blanks alone must return
// early, as substr from npos would throw.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string BoundText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A bound points at one member of the configuration, a single or an integer. A null single means
// the integer pointer is followed, so one of the two has to be set.
std::string ValueText(const ConfigBound& bound, const FarspanConfig& config) {
    if (bound.single != nullptr) return NumberTextBare(static_cast<float>(config.*bound.single));
    return NumberTextBare(static_cast<int>(config.*bound.integer));
}

// CheckWholeConfig uses this to say where a bad value can be edited; an item without a box here is
// announced as one of Edit Mineral Costs.
bool OnMainForm(int item) {
    for (const NumericField& field : MainFormFields()) {
        if (field.bound.item == item) return true;
    }
    return false;
}

}  // namespace

// fields_ and gamePath_ are looked up in form_, so form_ has to be declared before them in the
// class: members are initialised in declaration order, whatever the order of this list.
MainForm::MainForm(EditorState& state, TogglesForm& toggles, MineralsForm& minerals)
    : state_(state),
      toggles_(toggles),
      minerals_(minerals),
      form_(MainFormTable().form, MainFormTable().controls, MainFormTable().tabOrder),
      fields_(ResolveFields(form_, MainFormFields())),
      gamePath_(form_.Resolve("txtGamePath", ControlKind::TextBox, "the main form")) {
    const auto button = [this](const char* name) -> Control& {
        return form_.Resolve(name, ControlKind::Button, "the main form");
    };
    Control& cancel = button("btnCancel");
    cancel.SkipsChecking = true;
    form_.Load = [this] { Load(); };
    form_.Resize = [this] { Place(); };
    form_.Footer = kKeysLine;
    form_.QueryUnload = [this] { return MayDiscard(); };
    form_.Unload = [this] { state_.app.End(kStatusCompleted); };
    // Cancel asks the same question as closing the form does, but calls End itself.
    cancel.Click = [this] {
        if (MayDiscard()) state_.app.End(kStatusCompleted);
    };
    button("btnOK").Click = [this] { Ok(); };
    button("btnEditToggles").Click = [this] { toggles_.Show(); };
    button("btnEditMinerals").Click = [this] { minerals_.Show(); };
    // The caption is built from the field's own bound, so a changed limit needs no second edit
    // here.
    for (const NumericBox& field : fields_) {
        WireNumericBox(state_, field, {});
        field.range.Caption = RangeCaption(field.rule.bound);
    }

    gamePath_.Text.Bind(state_.working.pathText);
    // Enter can ignore the result, because a refusal has already put the focus back in the box;
    // Validate has to pass it on.
    gamePath_.KeyPress = [this](int key) {
        if (key == Key::Enter) AcceptGamePath();
        if (key == Key::Escape) RestoreGamePath();
    };
    gamePath_.Validate = [this](const FocusMove&) { return AcceptGamePath(); };
    state_.app.Help = [this] { ShowHelp(); };
}

// The order matters: the command line's path is set first since Files() depends on it, the other
// two forms are loaded before they are given the stored rules, and the copy for Changed is taken
// only when all values are in place.
void MainForm::Load() {
    state_.working.typedPath = state_.environment.commandLine;
    state_.working.gamePath = GamePathFromArgument(state_.environment.commandLine);
    const bool pathGiven = !state_.working.gamePath.empty();
    gamePath_.Text = state_.working.gamePath;
    Place();
    state_.app.Load(toggles_.form());
    state_.app.Load(minerals_.form());
    {
        // The lock is held while the files are read, after the recovery of an interrupted run.
        const GameFiles files = state_.Files();
        // The session ends with this block, so the game is not kept locked while the host edits
        // the forms.
        SaveSession session(files);
        // The result is deliberately not used: a locked game shows its box and its rules are still
        // read. Only a stopped recovery ends the editor, which the next line notices before the
        // form is shown.
        ReportSession(session);
        if (state_.app.Ending()) return;
        // With nothing stored, the boxes keep their designed contents.
        if (const auto stored = LoadConfig(state_, files)) {
            for (const NumericBox& field : fields_) field.box.Text = FieldText(field.rule, *stored);
            toggles_.ShowConfig(*stored);
            minerals_.ShowConfig(*stored);
        }
    }
    // The values start as the boxes show them.
    state_.working.values = TypedValues(state_.working);
    // Taken after the values are filled in; taken earlier, the values just read would count as
    // changes and leaving would ask about them.
    loaded_ = state_.working;
    state_.app.Show(form_);
    // Checked only once the form is shown, as a refusal opens a box and moves the focus. The box
    // still equals gamePath here, so the directory is looked up by the command line's own text.
    if (pathGiven) AcceptGamePath();
}

// On a screen 80 wide, a form 61 wide gives 19 / 2 = 9.5 and so Left 10, while one 63 wide gives
// 8.5 and so 8, halves going to the even number. A form wider than the screen starts at 0. The
// other two forms are placed beside this one, so its position must be set first.
void MainForm::Place() {
    // Centred as at start, whatever the size: nothing is left cut off.
    form_.Left = std::max(0, static_cast<int>(RoundHalfEven((state_.app.ScreenWidth() - form_.Width) / 2.0)));
    form_.Top = kMainTopAt80;
    toggles_.PlaceBeside(form_);
    minerals_.PlaceBeside(form_);
}

// Takes the path in the box as the game directory. typedPath and gamePath change together, and
// only after both checks; a refusal leaves the last accepted pair standing.
bool MainForm::AcceptGamePath() {
    Control& box = gamePath_;
    // The field shows the DOS form; the directory is looked for as typed. A
    // field left as it stands keeps its GamePath: "game1\" given on the
    // command line is GAME1\\, as the turn's log shows it.
    const bool unchanged = box.Text == state_.working.gamePath;
    const std::string typed = unchanged ? state_.working.typedPath : box.Text;
    const std::string dosPath = unchanged ? state_.working.gamePath : GamePathOf(typed);
    const GameFiles files = state_.FilesOf(typed, dosPath);
    const auto refuse = [&](const std::string& text, const char* title) {
        state_.app.MessageBox(text, title, MessageButtons::Ok);
        SelectAll(box);
        state_.app.SetFocus(box, false);
        return false;
    };
    // Asked before DirectoryExists, so that an ambiguous name gets the list of its candidates and
    // not the message that the path is invalid.
    if (const auto& clash = files.DirectoryClash()) {
        std::string text = "The Game Path " + typed + " could be any of these directories:\r\n";
        for (const std::string& path : clash->paths) text += "  " + path + "\r\n";
        return refuse(text + "\r\nType the name exactly as it is spelled.", "Several Directories");
    }
    // The path itself must be a directory; an empty path is the current directory.
    if (!files.DirectoryExists()) return refuse("Not a valid DOS path for Game Path.", "Directory Not Found");
    state_.working.typedPath = typed;
    state_.working.gamePath = dosPath;
    // The box now equals gamePath, so accepting it again takes the unchanged branch and searches
    // by typedPath, not by the DOS form. The text may have changed length, hence the look at the
    // selection.
    box.Text = state_.working.gamePath;
    KeepSelectionInText(box);
    return true;
}

// Esc goes back to the path last accepted, which need not be the one the editor started with.
void MainForm::RestoreGamePath() {
    Control& box = gamePath_;
    box.Text = Trimmed(state_.working.gamePath);
    SelectAll(box);
}

bool MainForm::Changed() const {
    // A value typed but not yet taken counts, on this form or the mineral costs.
    return !(state_.working == loaded_);
}

// Any answer but Yes keeps the form open, and an unchanged state is left without a question.
bool MainForm::MayDiscard() {
    if (!Changed()) return true;
    return state_.app.MessageBox("Discard your changes?", kTitle, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

void MainForm::ShowHelp() {
    state_.app.MessageBox(kHelpText, "Keys", MessageButtons::Ok);
}

// Where file names are case-sensitive, two files can share one DOS name, and a save could not tell
// which is meant. A clash returns false and keeps the form open; a failed listing also returns
// false but ends the editor.
bool MainForm::CheckOneSpellingEach(const GameFiles& files) {
    const GameFiles::ClashCheck check = files.FileClash(FilesTheEditorSaves());
    if (check.error) {
        // The directory could not be listed: nothing is saved.
        const EditorFileError error{check.name, check.error.dos, check.error.system};
        state_.outcome = FileErrorLine(error);
        EndAfterFileError(error);
        return false;
    }
    const auto& clash = check.clash;
    if (!clash) return true;
    state_.app.MessageBox(SpellingClashText(*clash), "One Name, Two Files", MessageButtons::Ok);
    return false;
}

// Gathers all the bad values into one box instead of stopping at the first, then moves the focus
// to the first one if it has a box on this form. A bad mineral cost moves no focus.
bool MainForm::CheckWholeConfig() {
    const std::vector<int> bad = BadConfigItems(state_.working.values);
    if (bad.empty()) return true;
    std::string text = "The turn processor would refuse these values, so nothing was saved:\r\n";
    for (int item : bad) {
        // The cargo total is a sum and is judged against kCargoLimit; it must be dealt with before
        // the look-up below, which takes item n from entry n - 1 of ConfigBounds.
        if (item == kCargoItem) {
            text += "\r\nCargo Total: " + NumberTextBare(CargoTotal(state_.working.values)) + " (at most " +
                    NumberTextBare(kCargoLimit) + ", Edit Mineral Costs)";
            continue;
        }
        const ConfigBound& b = ConfigBounds()[static_cast<size_t>(item - 1)];
        text += "\r\n" + std::string(b.label) + ": " + ValueText(b, state_.working.values) + " (" +
                BoundText(b.low) + " to " + BoundText(b.high) +
                (OnMainForm(item) ? ", main form)" : ", Edit Mineral Costs)");
    }
    state_.app.MessageBox(text, "Bad Configuration", MessageButtons::Ok);
    for (const NumericBox& field : fields_) {
        if (field.rule.bound.item == bad.front()) state_.app.SetFocus(field.box, false);
    }
    return false;
}

// True means the session may be used; a recovery that succeeded is reported and still gives true.
// A stopped recovery ends the editor here, but a lock only returns false and leaves the
// consequence to the caller: SaveUnderLock keeps the form, StartNewGame ends the editor.
bool MainForm::ReportSession(const SaveSession& session) {
    if (!session.RecoveryLine().empty())
        state_.app.MessageBox(session.RecoveryLine(), "Interrupted Run", MessageButtons::Ok);
    if (session.Current() == SaveSession::State::Stopped) {
        state_.outcome = session.RecoveryLine() + " Nothing saved";
        state_.app.End(kStatusJournalKept);
        return false;
    }
    if (session.Current() == SaveSession::State::Locked) {
        state_.app.MessageBox(LockText::kRefused, "Game Locked", MessageButtons::Ok);
        return false;
    }
    return true;
}

bool MainForm::MayLeaveFarspansOut(const std::string& question) {
    if (question.empty()) return true;
    return state_.app.MessageBox(question, kLeftOutTitle, MessageButtons::YesNo) == MessageResult::Yes;
}

// The values are checked first, as that needs no file; the directory is listed only if they pass,
// so one OK shows at most one of the two refusals.
bool MainForm::CheckBeforeSave(const GameFiles& files) {
    return CheckWholeConfig() && CheckOneSpellingEach(files);
}

// False means that nothing was written. The player farspans are read with the session already
// open, so the question and the save that follows it rest on the same state of the game. The
// session stays open on return, and rules is filled only by the save.
bool MainForm::SaveUnderLock(SaveSession& session, const GameFiles& files, SavedRules& rules) {
    if (!ReportSession(session)) return false;
    if (!MayLeaveFarspansOut(
            LeftOutQuestion(ReadPlayerFarspans(files), state_.working.values.NumberOfFarspans)))
        return false;
    // The line names the game as the host sees it; a path with a blank
    // would start nothing, as the host splits its lines at blanks.
    session.Save([&](const GameFiles& through) { rules = SaveRules(through, state_.working.values, true); });
    return true;
}

// The second question comes only when player farspans would be lost, and No to either one leaves
// the databases alone.
bool MainForm::WantsNewGame(const GameFiles& files) {
    if (state_.app.MessageBox(kQuestion, kTitle, MessageButtons::YesNo) != MessageResult::Yes) return false;
    const std::string removed = NewGameOverFarspansQuestion(ReadPlayerFarspans(files));
    return removed.empty() ||
           state_.app.MessageBox(removed, kNewGameTitle, MessageButtons::YesNo) == MessageResult::Yes;
}

void MainForm::ShowSavedBoxes(const SavedRules& rules) {
    // The lines after the first are the host's to remove: each starts the turn once more.
    if (rules.farspanLines.size() > 1) {
        const EditorBox twice = FarspanStartedBox(rules.farspanLines);
        state_.app.MessageBox(twice.text, twice.title, MessageButtons::Ok);
    }
    if (rules.hostLine && rules.hostLine->box)
        state_.app.MessageBox(rules.hostLine->box->text, rules.hostLine->box->title, MessageButtons::Ok);
}

void MainForm::StartNewGame(const GameFiles& files, const std::string& saved) {
    // The new game's three files take effect together or not at all.
    AncientPlacement ancient;
    {
        // Ok has released its session by now, so another program may have locked the game in
        // between and the state must be reported afresh.
        SaveSession session(files);
        if (!ReportSession(session)) {
            // The rules are already saved, so a lock ends the editor here instead of returning to
            // the form. If ReportSession has ended it already, that earlier status stands.
            state_.app.End(kStatusGameLocked);
            return;
        }
        session.Save([&](const GameFiles& through) {
            ancient = PrepareNewGame(through, state_.working.values, state_.environment.uniform);
        });
    }
    // Looked at after the block, so the box does not hold the lock. The rules saved before remain
    // saved, which is why the outcome begins with that line.
    if (ancient.noRoom) {
        state_.outcome = saved + kNoRoomDatabasesKept;
        state_.app.MessageBox(kNoRoomText, "No Room For Farspan", MessageButtons::Ok);
        state_.app.End(kStatusFileError);
        return;
    }
    state_.outcome = saved + kNewGameCreated;
}

// A plain return leaves the form open for another try; it is used only before the rules are saved.
// After that, control reaches the End at the bottom, with or without an exception.
void MainForm::Ok() {
    const GameFiles files = state_.Files();
    if (!CheckBeforeSave(files)) return;
    const std::string directory = files.Directory();
    // Declared outside the try so that the handler can tell an error before the save, when it is
    // still empty, from one in the new game's steps, when the rules are already on disk.
    std::string saved;
    try {
        // The lock and the recovery are those of the directory saved to (a
        // game locked now keeps the form); the lock stays until the host has
        // answered the questions about the game as this save leaves it.
        std::optional<SaveSession> session(std::in_place, files);
        SavedRules rules;
        if (!SaveUnderLock(*session, files, rules)) return;
        saved = SavedLine(directory, rules.AuxHostSaved());
        // The outcome is brought up to date before each round of boxes, so it matches what has
        // been done if the editor is quit from one of them.
        state_.outcome = saved;
        ShowSavedBoxes(rules);
        state_.outcome = saved + kDatabasesKept;
        const bool newGame = WantsNewGame(files);
        // StartNewGame opens its own session on the same directory, so this one must let go of the
        // lock first.
        session.reset();
        if (newGame) StartNewGame(files, saved);
    } catch (const EditorFileError& error) {
        state_.outcome = FileErrorAfter(saved, error);
        EndAfterFileError(error);
    } catch (const SaveNotCompleted& stopped) {
        EndAfterStoppedSave(StoppedSaveOf(stopped));
    } catch (const SaveJournalNotRemoved& kept) {
        EndAfterStoppedSave(StoppedSaveOf(kept));
    }
    // Every way out of OK ends the editor but a refusal before the save;
    // an end of its own keeps its status.
    state_.app.End(kStatusCompleted);
}

// Shows the box and sets the status only; the caller must have set the outcome line before.
void MainForm::EndAfterFileError(const EditorFileError& error) {
    // A save that could not start in its directory ran no step at all.
    const char* rest = error.directory.empty() ? "\r\n\r\nThe remaining steps have not been run." : "";
    state_.app.MessageBox(FileErrorText(error) + rest, "File Error", MessageButtons::Ok);
    state_.app.End(kStatusFileError);
}

// Unlike EndAfterFileError, this sets the outcome itself. The status is the one ReportSession
// gives for a stopped recovery, since here too a journal is left behind.
void MainForm::EndAfterStoppedSave(const StoppedSave& stopped) {
    state_.outcome = stopped.line;
    state_.app.MessageBox(stopped.box, "File Error", MessageButtons::Ok);
    state_.app.End(kStatusJournalKept);
}
