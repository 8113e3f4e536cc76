// The editor on an 80 x 25 MemoryScreen over a temporary game directory
// (started in its root with the command line "GAME" unless told otherwise),
// and the screen cells of the controls the tests use.
#pragma once
#include <memory>
#include <string>

#include "config_editor/Editor.h"
#include "support/GameDir.h"
#include "tui/MemoryScreen.h"

// Main form at row 1, column 3 on 80 columns: inside Frame2 from (4, 6).
namespace MainCells {
constexpr int kBoxColumn = 55;
constexpr int kGatesRow = 4, kDamageRow = 5, kChanceLostRow = 6, kVisibilityRow = 7, kMaxAliensRow = 8,
              kChanceOfAlienRow = 9;
constexpr int kEditMineralsRow = 10, kEditMineralsColumn = 12;
constexpr int kEditTogglesRow = 10, kEditTogglesColumn = 44;
constexpr int kGamePathRow = 15, kGamePathColumn = 7;
constexpr int kOkRow = 18, kOkColumn = 49;
constexpr int kCancelRow = 18, kCancelColumn = 63;
}  // namespace MainCells

// Toggles at row 4, column 10: inside from (5, 11).
namespace ToggleCells {
constexpr int kColumn = 15;
constexpr int kGravitonicRow = 6, kCloakedRow = 7, kAncientRow = 8, kAliensRow = 10;
constexpr int kOkRow = 11, kOkColumn = 32;
}  // namespace ToggleCells

// frmEditMinerals at row 3, column 15: inside Frame1 from (6, 19).
namespace MineralCells {
constexpr int kBoxColumn = 36;
constexpr int kNeutroniumRow = 6, kTritaniumRow = 8, kDuraniumRow = 9, kMolybdenumRow = 10, kSuppliesRow = 11;
constexpr int kTotalRow = 13, kTotalColumn = 37;
constexpr int kOkRow = 14, kOkColumn = 22;
}  // namespace MineralCells

struct EditorRun {
    GameDir g;
    MemoryScreen screen;
    Application app{screen};
    std::unique_ptr<Editor> editor;
    std::string commandLine = "GAME";

    explicit EditorRun(int width = 80, int height = 25) : screen(width, height) {}

    // Builds the editor (so tests can prepare files first) and runs the script.
    int Execute() {
        editor = std::make_unique<Editor>(app, EditorEnvironment{g.Root(), commandLine, [] { return 0.5f; }});
        return editor->Execute();
    }
    const FarspanConfig& Working() const { return editor->WorkingConfig(); }
    Form& Main() const { return editor->Main(); }
    Form& Minerals() const { return editor->Minerals(); }
    Form& Toggles() const { return editor->Toggles(); }
    std::string FocusName() const;  // "form.control" of the form on top

    // Clicks a text box (of the main form unless told), empties it, types
    // text and presses Enter.
    EditorRun& Enter(int row, const std::string& text, int column = MainCells::kBoxColumn) {
        screen.Click(row, column).Keys({Key::End});
        for (int i = 0; i < 70; ++i) screen.Keys({Key::Backspace});
        screen.Type(text).Keys({Key::Enter});
        return *this;
    }
};

inline std::string EditorRun::FocusName() const {
    for (Form* f : {&Minerals(), &Toggles(), &Main()}) {
        if (f->Visible()) return f->Name + "." + (f->Focus() ? f->Focus()->Name : "");
    }
    return "";
}

// The configuration a file holds after a save of these values.
inline FarspanConfig EditorDefaults() {
    FarspanConfig c = GameDir::DefaultConfig();
    c.NumberOfFarspans = 40;
    c.MaxAlienShips = 20;
    return c;
}

inline std::vector<uint8_t> ConfigBytes(const FarspanConfig& c) {
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    return std::vector<uint8_t>(p, p + sizeof c);
}
