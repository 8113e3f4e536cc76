// The fields of the main and mineral costs forms, and their rules.
#include "config_editor/FieldRules.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/NumberText.h"
#include "core/Numeric.h"

namespace {

using C = FarspanConfig;

// Label names count within one form, so Label7 here and Label7 in the mineral table do not clash.
// ChanceOfAlien is SingleRounded: the entry is checked as a single, yet the record keeps it in an
// integer member. Each message ends in a full stop, which RefusalOf takes off before adding its
// own words.
const NumericField kMainFields[] = {
    {"txtNumberOfGates", FieldType::Integer, BoundOf(&C::NumberOfFarspans),
     "Illegal value for Number of Farspans.", "Label2"},
    {"txtDamageToDestroy", FieldType::Integer, BoundOf(&C::DamageToDestroy),
     "Illegal value for Damage To Destroy Farspans.", "Label4"},
    {"txtChanceLost", FieldType::Single, BoundOf(&C::ChanceLost), "Illegal value for Chance To Be Lost.",
     "Label7"},
    {"txtVisibilityRange", FieldType::Integer, BoundOf(&C::VisibilityRange),
     "Illegal value for Visibility Range.", "Label8"},
    {"txtMaxAlienShips", FieldType::Integer, BoundOf(&C::MaxAlienShips),
     "Illegal value for Maximum Number of Alien Ships.", "Label9"},
    {"txtChanceOfAlien", FieldType::SingleRounded, BoundOf(&C::ChanceOfAlien),
     "Illegal value for Chance Of Alien Ship.", "Label15"},
};

const NumericField kMineralFields[] = {
    {"txtNeutronium", FieldType::Integer, BoundOf(&C::NeutroniumCost), "Illegal value for Neutronium.",
     "Label11"},
    {"txtTritanium", FieldType::Integer, BoundOf(&C::TritaniumCost), "Illegal value for Tritanium.",
     "Label7"},
    {"txtDuranium", FieldType::Integer, BoundOf(&C::DuraniumCost), "Illegal value for Duranium.", "Label9"},
    {"txtMolybdenum", FieldType::Integer, BoundOf(&C::MolybdenumCost), "Illegal value for Molybdenum.",
     "Label8"},
    {"txtSupplies", FieldType::Integer, BoundOf(&C::SuppliesCost), "Illegal value for Supplies.", "Label6"},
};

constexpr ToggleField kToggleFields[] = {
    {"chkCloaked", &C::CloakedCanUse},
    {"chkGravitonic", &C::GravitonicCanUse},
    {"chkAllowAncient", &C::AllowAncient},
    {"chkAllowAlienShips", &C::AllowAlienShips},
};

// A double as the nearest single; beyond the singles' range it is infinite,
// which every bound refuses.
float Single(double value) {
    // Compared before the cast, because converting a double outside the range of float is
    // undefined. 1e39 becomes infinity here and then fails the isfinite test in ValueInRange.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

}  // namespace

std::span<const NumericField> MainFormFields() {
    return kMainFields;
}
std::span<const NumericField> MineralFields() {
    return kMineralFields;
}
std::span<const ToggleField> ToggleFields() {
    return kToggleFields;
}

bool IsNumberText(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    // A text that is empty or all blanks ends here, before text[i] is read.
    if (i == std::string::npos) return false;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > start;
    };
    if (text[i] == '+' || text[i] == '-') ++i;
    bool any = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        // digits() stands first because it also moves i: with the operands swapped, "1.5" would
        // skip the call and leave the 5 unread. Keeping the earlier result lets "1." pass, while
        // "." alone has no digit on either side and is refused.
        any = digits() || any;
    }
    if (!any) return false;
    if (i < text.size() && std::strchr("eEdD", text[i]) != nullptr) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent letter must be followed by digits, so "1e" and "1e+" are refused rather than
        // read as 1.
        if (!digits()) return false;
    }
    return text.find_first_not_of(" \t", i) == std::string::npos;
}

std::optional<FieldRefusal> RefusalOf(const NumericField& field, const std::string& text) {
    if (!IsNumberText(text)) {
        std::string message = field.message;
        if (!message.empty() && message.back() == '.') message.pop_back();
        return FieldRefusal{"Not A Number", message + ": not a number."};
    }
    // Tests whether a value came back, not whether it is zero, so an entry of 0 passes where the
    // bounds allow it.
    if (!ValueInRange(field, text)) return FieldRefusal{"Value Out Of Range", field.message};
    return std::nullopt;
}

// Compares against config after AcceptField has stored the text; called earlier it would compare
// with the previous value. A SingleRounded field takes the integer path, so "12.4", stored as 12,
// counts as changed.
bool KeptAsTyped(const NumericField& field, const std::string& text, const FarspanConfig& config) {
    const double typed = NumericValue(text);
    if (field.type == FieldType::Single) return config.*field.bound.single == Single(typed);
    return static_cast<double>(config.*field.bound.integer) == typed;
}

std::optional<double> ValueInRange(const NumericField& field, const std::string& text) {
    if (!IsNumberText(text)) return std::nullopt;
    const double value = NumericValue(text);
    switch (field.type) {
        case FieldType::Integer: {
            if (!FitsInt16(value)) return std::nullopt;
            // Rounding comes before the bounds, so the rounded value is what must lie within them:
            // 2.5 is checked as 2 and 3.5 as 4.
            const double rounded = RoundHalfEven(value);
            if (!WithinBounds(field.bound, rounded, true)) return std::nullopt;
            return rounded;
        }
        case FieldType::Single:
        case FieldType::SingleRounded: {
            // Checked as the single the field keeps: an entry of 0.1 meets the bound 0.1.
            const float single = Single(value);
            if (!std::isfinite(single) || !WithinBounds(field.bound, single, true)) return std::nullopt;
            // For SingleRounded this is still unrounded: the bounds apply to the entry as typed,
            // and AcceptField rounds it afterwards.
            return single;
        }
    }
    return std::nullopt;
}

bool AcceptField(const NumericField& field, const std::string& text, FarspanConfig& config) {
    const std::optional<double> value = ValueInRange(field, text);
    // A refused text leaves config as it was, so a caller can keep showing the last accepted
    // value.
    if (!value) return false;
    if (field.type == FieldType::Single) {
        config.*field.bound.single = Single(*value);
    } else {
        // An Integer value arrives here already whole; for SingleRounded this is where the
        // rounding happens.
        config.*field.bound.integer = RoundToInt16(*value);
    }
    return true;
}

// Takes the same two storage paths as AcceptField but skips ValueInRange, so config can end up
// holding a value outside its bounds. A Single beyond the range of float is stored as infinity.
void StoreUnchecked(const NumericField& field, const std::string& text, FarspanConfig& config) {
    const double value = NumericValue(text);
    if (field.type == FieldType::Single) {
        config.*field.bound.single = Single(value);
    } else {
        config.*field.bound.integer = RoundToInt16(value);
    }
}

// Only FieldType::Single may read bound.single; the two other types keep their value in the
// integer member.
std::string FieldText(const NumericField& field, const FarspanConfig& config) {
    if (field.type == FieldType::Single)
        return NumberTextBare(static_cast<float>(config.*field.bound.single));
    return NumberTextBare(static_cast<int>(config.*field.bound.integer));
}
