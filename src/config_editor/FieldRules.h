// The acceptance rules of the editor's numeric fields: the whole text of the
// box counts, how its value is rounded, its message; the bounds come from the
// one table of data/ConfigBounds.h. A value is checked before it reaches
// WorkingConfig; out of range it changes nothing.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "data/ConfigBounds.h"
#include "data/FarspanConfig.h"

enum class FieldType {
    Integer,        // rounded half to even, then checked
    Single,         // checked in single precision and kept as a single
    SingleRounded,  // checked as a single, rounded to an integer when stored
};

struct NumericField {
    const char* box;  // the text box
    FieldType type;
    const ConfigBound& bound;  // the field of the record, its bounds and item number
    const char* message;       // shown with the title "Value Out Of Range"
    const char* range;         // the label beside the box that shows the bounds
};

std::span<const NumericField> MainFormFields();
std::span<const NumericField> MineralFields();

// A check box of the Toggles form and the toggle it holds (1 checked, 0 not).
struct ToggleField {
    const char* box;
    Le16 FarspanConfig::*field;
};
std::span<const ToggleField> ToggleFields();

// The value the whole text gives, when it lies in the field's entry range (a
// value that does not fit 16 bits is out of range).
std::optional<double> ValueInRange(const NumericField& field, const std::string& text);

// Accepting a field: its whole text, checked, stored. False when out of range.
bool AcceptField(const NumericField& field, const std::string& text, FarspanConfig& config);

// Stores the numeric value of text as the field keeps it, without a check
// (values beyond 16 bits are clamped, which every check then refuses).
void StoreUnchecked(const NumericField& field, const std::string& text, FarspanConfig& config);

// The field's value as its box shows it: NumberText without the leading blank.
std::string FieldText(const NumericField& field, const FarspanConfig& config);
