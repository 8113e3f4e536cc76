// The editor's three forms as designed: every control with its container,
// cell, size and caption or initial text, and each form's focus order. Every
// name here, and each one the field rules give, is held to the form's
// controls when the form is built.
#pragma once
#include <span>

#include "tui/Form.h"

struct FormTable {
    FormSpec form;
    std::span<const ControlSpec> controls;
    std::span<const char* const> tabOrder;
};

// Where the main form stands on an 80-column screen; the two other forms keep
// their designed offsets from that corner wherever the main form goes.
constexpr int kMainTopAt80 = 1;
constexpr int kMainLeftAt80 = 3;

const FormTable& MainFormTable();      // Farspan
const FormTable& TogglesFormTable();   // Toggles
const FormTable& MineralsFormTable();  // frmEditMinerals
