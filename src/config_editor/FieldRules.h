// The acceptance rules of the editor's numeric fields: which characters count,
// how the value is rounded, its bounds and its message. A value is checked
// before it reaches WorkingConfig; out of range it changes nothing.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "data/FarspanConfig.h"

enum class FieldType {
    Integer,        // rounded half to even, then checked
    Single,         // checked in single precision and kept as a single
    SingleRounded,  // checked as a single, rounded to an integer when stored
};

struct NumericField {
    const char* box;  // the text box
    FieldType type;
    Le16 FarspanConfig::*integer;     // the field, for Integer and SingleRounded
    LeSingle FarspanConfig::*single;  // the field, for Single
    int characters;                   // only this many leading characters are read on accepting
    double low, high;                 // inclusive bounds
    const char* message;              // shown with the title "Value Out Of Range"
    bool cargo = false;               // a mineral that counts in the cargo total
};

// A check box of the Toggles form and the toggle it holds (1 checked, 0 not).
struct ToggleField {
    const char* box;
    Le16 FarspanConfig::*field;
};

std::span<const NumericField> MainFormFields();
std::span<const NumericField> MineralFields();
std::span<const ToggleField> ToggleFields();

// The value text gives, when it lies in the field's range (a value that does
// not fit 16 bits is out of range). The caller decides how much text counts.
std::optional<double> ValueInRange(const NumericField& field, const std::string& text);

// Accepting a field: its first characters, checked, stored. False when out of range.
bool AcceptField(const NumericField& field, const std::string& text, FarspanConfig& config);

// Stores the numeric value of text as the field keeps it, without a check
// (values beyond 16 bits are clamped, which every check then refuses).
void StoreUnchecked(const NumericField& field, const std::string& text, FarspanConfig& config);

// The field's value as its box shows it: NumberText without the leading blank.
std::string FieldText(const NumericField& field, const FarspanConfig& config);

// Tritanium, duranium, molybdenum and supplies, summed in 32 bits.
int CargoTotal(const FarspanConfig& config);
