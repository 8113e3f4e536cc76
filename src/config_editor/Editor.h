// fsconfig as a whole: the shared state and the three forms over it. The
// editor ends through OK, Cancel, Ctrl+W on the main form or Ctrl+C, and
// then one line says what was saved.
#pragma once
#include <string>

#include "config_editor/EditorState.h"
#include "config_editor/MainForm.h"
#include "config_editor/MineralsForm.h"
#include "config_editor/TogglesForm.h"

class Editor {
  public:
    Editor(Application& app, EditorEnvironment environment);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Loads the main form and dispatches events until the editor ends; the
    // exit status (core/ExitStatus.h): 0 after OK or leaving, 1 after a file
    // error or a full UFO file, 4 when the game is locked at a new game's
    // saves, 5 when a save could not be completed (the journal is kept), 129
    // when the terminal went away, 130 after Ctrl+C.
    int Execute();

    const FarspanConfig& WorkingConfig() const { return state_.working.values; }
    const std::string& GamePath() const { return state_.working.gamePath; }
    // What happened, for the one line on standard output at the end.
    const std::string& Outcome() const { return state_.outcome; }
    Form& Main() { return main_.form(); }
    Form& Toggles() { return toggles_.form(); }
    Form& Minerals() { return minerals_.form(); }

  private:
    EditorState state_;
    TogglesForm toggles_;
    MineralsForm minerals_;
    MainForm main_;
};

struct EditorResult {
    int status;
    std::string outcome;
};

// The whole editor on a screen.
EditorResult EditConfiguration(Screen& screen, EditorEnvironment environment);
