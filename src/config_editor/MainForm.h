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
    // WorkingConfig with the values the main form's boxes hold, taken or not.
    FarspanConfig Typed() const;
    bool Changed() const;
    bool MayDiscard();
    void ShowHelp();
    bool CheckWholeConfig();
    // Each file OK writes has one spelling in the game directory; a box otherwise.
    bool CheckOneSpellingEach();
    // Asks before a lower number of farspans leaves players' farspans in the
    // slots past it; false when the host answers No.
    bool MayLeaveFarspansOut();
    void Ok();
    // Shows what the lock and recovery found; false when another program
    // holds the game. Ends the editor when recovery had to stop.
    bool ReportSession(const SaveSession& session);
    [[noreturn]] void EndAfterFileError(const EditorFileError& error);

    EditorState& state_;
    TogglesForm& toggles_;
    MineralsForm& minerals_;
    Form form_;
    // The controls the handlers use, resolved when the form is built.
    std::vector<NumericBox> fields_;
    Control& gamePath_;
    FarspanConfig loaded_{};  // WorkingConfig as it stood after start-up
    std::string loadedPath_;
};

// The line below the main form and the help box's text.
extern const char* const kKeysLine;
extern const char* const kHelpText;
