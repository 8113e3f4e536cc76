// What the editor's three forms share: the working configuration, the game
// directory and the files in it, the toolkit, and the line that tells the host
// at the end what was saved. Nothing is written to any file before OK.
#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "config_editor/FieldRules.h"
#include "config_editor/Initialisation.h"
#include "data/FarspanConfig.h"
#include "tui/Application.h"
#include "tui/Form.h"

struct EditorEnvironment {
    std::string baseDirectory;                    // the current directory: relative game paths start here
    std::string commandLine;                      // the game directory as given on the command line
    std::function<float()> uniform;               // values in [0, 1) for the farspan id shuffle
    FileSystem& fileSystem = SystemFileSystem();  // every file the editor reads or writes
};

// The configuration as the forms edit it: each numeric box is bound to its
// text here and the Path box to pathText; each check box to its toggle in
// values, which its click sets at once, and a value is taken into values when its box
// accepts it. OK saves values in the game directory.
struct WorkingConfig {
    FarspanConfig values{};            // WorkingConfig: the values taken
    std::map<int, std::string> texts;  // each numeric box's text, by the record's item
    std::string gamePath;              // GamePath: empty or ending in a backslash
    std::string typedPath;             // the same directory as typed, by which it is looked for
    std::string pathText;              // the Path box's text
};

// The values with each box's text read as its field keeps it, taken or not.
FarspanConfig TypedValues(const WorkingConfig& working);

// The same edits, as the host would see them: the values taken and typed,
// the game directory taken and the one the Path box names. The host has
// changed something while the working configuration is not the one loaded.
bool operator==(const WorkingConfig& a, const WorkingConfig& b);

// The GamePath a Path box's text gives when it is accepted.
std::string GamePathOf(const std::string& text);

struct EditorState {
    Application& app;
    EditorEnvironment environment;
    WorkingConfig working;
    std::string outcome = "Nothing saved";

    // The game directory, looked up afresh: once for each start-up or OK.
    GameFiles Files() const { return FilesOf(working.typedPath, working.gamePath); }
    GameFiles FilesOf(const std::string& typed, const std::string& dosPath) const {
        return GameFiles(environment.fileSystem, environment.baseDirectory, typed, dosPath);
    }
};

// A numeric field's rule and the two controls it names on its form.
struct NumericBox {
    const NumericField& rule;
    Control& box;    // the text box
    Control& range;  // the label that shows the bounds
};

// The rules' controls on form, resolved as the form is built: a rule naming a
// control the form does not hold, or one of another kind, is FormTableError.
std::vector<NumericBox> ResolveFields(const Form& form, std::span<const NumericField> fields);

// A check box of the Toggles form and the toggle it holds.
struct ToggleBox {
    const ToggleField& toggle;
    Control& box;
};
std::vector<ToggleBox> ResolveToggles(const Form& form, std::span<const ToggleField> toggles);

// A numeric text box: Enter accepts it, Esc puts the accepted value back, and
// leaving it is allowed only once its value is accepted (a press of a button
// that skips checking, Cancel, asks nothing). accepted runs after each
// accepted value.
void WireNumericBox(EditorState& state, const NumericBox& field, std::function<void()> accepted);

// The text of a file error for its message box, and for the line at the end.
std::string FileErrorText(const EditorFileError& error);
std::string FileErrorLine(const EditorFileError& error);

// Uniform values in [0, 1) from a generator seeded from the time of day at its first draw.
std::function<float()> TimeSeededUniform();
