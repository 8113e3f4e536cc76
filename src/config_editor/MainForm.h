// The main form Farspan: its start-up, the numeric fields and the game
// directory, the ways to leave (Cancel and Ctrl+W ask before changes are
// discarded), the keys line and the help box, and OK: the whole configuration
// checked with the turn processor's own rules, then saved, the turn processor
// registered and, on Yes, a new game prepared.
#pragma once
#include <string>
#include <vector>

#include "config_editor/EditorState.h"
#include "config_editor/MineralsForm.h"
#include "config_editor/OkSteps.h"
#include "config_editor/Saving.h"
#include "config_editor/TogglesForm.h"

class MainForm {
  public:
    MainForm(EditorState& state, TogglesForm& toggles, MineralsForm& minerals);
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    Form& form() { return form_; }

  private:
    void Load();
    void Place();
    bool AcceptGamePath();
    void RestoreGamePath();
    // The working configuration is not the one loaded.
    bool Changed() const;
    bool MayDiscard();
    void ShowHelp();
    bool CheckWholeConfig();
    // Each file OK writes has one spelling in the game directory; a box otherwise.
    bool CheckOneSpellingEach(const GameFiles& files);
    // Asks before a lower number of farspans leaves players' farspans in the
    // slots past it (question, empty when there are none); false when the
    // host answers No.
    bool MayLeaveFarspansOut(const std::string& question);

    // OK, over one look-up of the game directory: the checks, the save of the
    // rules, and the new game when the host answers Yes.
    void Ok();
    bool CheckBeforeSave(const GameFiles& files);
    // The rules saved under the session's lock, once the host allowed what
    // the players' farspans read there ask; false when nothing was saved (the
    // form stays, or the editor ends).
    bool SaveUnderLock(SaveSession& session, const GameFiles& files, SavedRules& rules);
    // The boxes after the save: AUXHOST2.INI's line.
    void ShowSavedBoxes(const SavedRules& rules);
    // The question of a new game and, on Yes, the one naming the farspans it
    // removes, counted under the lock of the save just made.
    bool WantsNewGame(const GameFiles& files);
    // The new game's three files, under a lock of their own; saved is the
    // line of the rules' save.
    void StartNewGame(const GameFiles& files, const std::string& saved);

    // Shows what the lock and recovery found; false when another program
    // holds the game, or when recovery had to stop (the editor then ends).
    bool ReportSession(const SaveSession& session);
    void EndAfterFileError(const EditorFileError& error);
    // A save that stopped at or past its commit point: the journal is kept.
    void EndAfterStoppedSave(const StoppedSave& stopped);

    EditorState& state_;
    TogglesForm& toggles_;
    MineralsForm& minerals_;
    Form form_;
    // The controls the handlers use, resolved when the form is built.
    std::vector<NumericBox> fields_;
    Control& gamePath_;
    WorkingConfig loaded_;  // the working configuration as it stood after start-up
};

// The line below the main form and the help box's text.
extern const char* const kKeysLine;
extern const char* const kHelpText;
