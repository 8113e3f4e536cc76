// The editor's three forms as designed: every control with its container,
// cell, size and caption or initial text, and each form's focus order.
#pragma once
#include <span>

#include "tui/Form.h"

struct FormTable {
    FormSpec form;
    std::span<const ControlSpec> controls;
    std::span<const char* const> tabOrder;
};

const FormTable& MainFormTable();      // Farspan
const FormTable& TogglesFormTable();   // Toggles
const FormTable& MineralsFormTable();  // frmEditMinerals
