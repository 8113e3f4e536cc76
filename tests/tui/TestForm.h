// The forms toolkit's test form on a MemoryScreen: a small form of every kind
// of control, its cells on the screen, and a harness that runs it with
// scripted keys and clicks and counts the handlers' calls.
#pragma once
#include <string>
#include <vector>

#include "tui/Application.h"
#include "tui/Form.h"
#include "tui/MemoryScreen.h"
#include "tui/MessageBox.h"

constexpr FormSpec kTestForm{"frmTest", "Test Form", 2, 4, 12, 40};

constexpr ControlSpec kTestControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, 0, 0, 5, 30, "Group"},
    {"lblLeft", ControlKind::Label, "Frame1", 0, 1, 1, 10, "Left"},
    {"lblRight", ControlKind::Label, "Frame1", 1, 1, 1, 10, "Right", Align::Right},
    {"lblCentre", ControlKind::Label, "Frame1", 2, 1, 1, 10, "Mid", Align::Centre},
    {"lblHidden", ControlKind::Label, nullptr, 5, 20, 1, 6, "Hidden", Align::Left, false},
    {"txtA", ControlKind::TextBox, nullptr, 5, 1, 1, 6, "abc"},
    {"txtB", ControlKind::TextBox, nullptr, 6, 1, 1, 6, "hello"},
    {"chkC", ControlKind::CheckBox, nullptr, 7, 1, 1, 20, "Check me", Align::Left, true, 1},
    {"btnGo", ControlKind::Button, nullptr, 7, 24, 3, 10, "Go"},
};

constexpr const char* kTestTabOrder[] = {"txtA", "txtB", "chkC", "btnGo"};

// Screen cells of the test form's controls (form inside starts at row 3, column 5).
constexpr int kTxtARow = 8, kTxtAColumn = 6;
constexpr int kTxtBRow = 9;
constexpr int kChkRow = 10, kChkColumn = 6;
constexpr int kButtonRow = 10, kButtonColumn = 29;

// n cells of the horizontal border line.
inline std::string Line(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "─";
    return out;
}

struct Harness {
    MemoryScreen screen;
    Application app{screen};
    Form form{kTestForm, kTestControls, kTestTabOrder};
    int clicks = 0;
    std::vector<int> keys;

    explicit Harness(int width = 80, int height = 25) : screen(width, height) {
        form["btnGo"].Click = [this] { ++clicks; };
        form["txtA"].KeyPress = [this](int key) { keys.push_back(key); };
    }
    Control& operator[](const char* name) { return form[name]; }
    int Execute() { return app.Execute(form); }
};
