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

// Whether the whole text is one number, blanks before and after it aside: a
// sign, digits with at most one point among or before them, and an exponent
// (E or D, digits after it). "1,5", "12abc" and an empty text are none.
bool IsNumberText(const std::string& text);

// Why a field refuses a text: its box's title and text. Text that is no
// number: "Not A Number", "Illegal value for Chance To Be Lost: not a
// number."; a number out of the entry range: "Value Out Of Range" with the
// field's message.
struct FieldRefusal {
    std::string title;
    std::string text;
};
std::optional<FieldRefusal> RefusalOf(const NumericField& field, const std::string& text);

// The value the whole text gives, when it is a number within the field's
// entry range (a value that does not fit 16 bits is out of range).
std::optional<double> ValueInRange(const NumericField& field, const std::string& text);

// Whether the field keeps the text's value as typed: false for "2.5" in an
// integer field, which is saved as 2. A text the field does not keep as
// typed shows the value saved once accepted.
bool KeptAsTyped(const NumericField& field, const std::string& text, const FarspanConfig& config);

// Accepting a field: its whole text, checked, stored. False when out of range.
bool AcceptField(const NumericField& field, const std::string& text, FarspanConfig& config);

// Stores the numeric value of text as the field keeps it, without a check
// (values beyond 16 bits are clamped, which every check then refuses).
void StoreUnchecked(const NumericField& field, const std::string& text, FarspanConfig& config);

// The field's value as its box shows it: NumberText without the leading blank.
std::string FieldText(const NumericField& field, const FarspanConfig& config);
