// fsconfig as a whole: the working copy of the configuration, the game
// directory, the three forms and their handlers. Nothing is written to any
// file before OK on the main form; Cancel, Ctrl+W on the main form and Ctrl+C
// end the editor without saving.
#pragma once
#include <functional>
#include <string>

#include "config_editor/FieldRules.h"
#include "config_editor/Initialisation.h"
#include "data/FarspanConfig.h"
#include "tui/Application.h"
#include "tui/Form.h"

struct EditorEnvironment {
    std::string baseDirectory;                    // the current directory: relative game paths start here
    std::string commandLine;                      // its first word is the game directory
    std::function<float()> uniform;               // values in [0, 1) for the farspan id shuffle
    FileSystem& fileSystem = SystemFileSystem();  // every file the editor reads or writes
};

class Editor {
  public:
    Editor(Application& app, EditorEnvironment environment);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Loads the main form and dispatches events until the editor ends; the
    // exit status: 0 after OK or Cancel, 1 after a file error or a full UFO file.
    int Run();

    const FarspanConfig& WorkingConfig() const { return working_; }
    const std::string& GamePath() const { return gamePath_; }
    Form& MainForm() { return main_; }
    Form& TogglesForm() { return toggles_; }
    Form& MineralsForm() { return minerals_; }

  private:
    // Enter accepts a numeric field, Esc restores it, leaving it accepts it (Editor.cpp).
    void WireNumericField(Form& form, const NumericField& field);
    void AcceptNumericField(Form& form, const NumericField& field);

    // Main form (MainForm.cpp).
    void WireMainForm();
    void LoadMainForm();
    void AcceptGamePath();
    void RestoreGamePath();
    void OkSequence();
    [[noreturn]] void EndAfterFileError(const EditorFileError& error);
    // The game directory of gamePath_, looked for afresh by each step.
    GameFiles Files() const { return FilesOf(gamePath_); }
    GameFiles FilesOf(const std::string& gamePath) const {
        return GameFiles(environment_.fileSystem, environment_.baseDirectory, gamePath, gamePath);
    }

    // Reading FSCONFIG.HST into the controls and the controls into WorkingConfig (LoadConfig.cpp).
    void LoadConfig();
    void TakeWorkingConfigFromControls();

    // Toggles (TogglesForm.cpp).
    void WireTogglesForm();

    // Mineral costs (MineralsForm.cpp).
    void WireMineralsForm();
    void UpdateCargoTotal();
    void ShowCargoWarnings(bool visible);
    void MineralsOk();

    Application& app_;
    EditorEnvironment environment_;
    FarspanConfig working_{};  // WorkingConfig
    std::string gamePath_;     // GamePath: empty or ending in a backslash
    Form main_;
    Form toggles_;
    Form minerals_;
};

// Uniform values in [0, 1) from a generator seeded from the time of day at its first draw.
std::function<float()> TimeSeededUniform();

// The whole editor on a screen; returns the exit status.
int RunEditor(Screen& screen, EditorEnvironment environment);
