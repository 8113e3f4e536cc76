#include "config_editor/FieldRules.h"

#include <cfloat>
#include <cmath>

#include "core/NumberText.h"
#include "core/Numeric.h"

namespace {

using C = FarspanConfig;
constexpr LeSingle C::*kNoSingle = nullptr;
constexpr Le16 C::*kNoInteger = nullptr;

constexpr NumericField kMainFields[] = {
    {"txtNumberOfGates", FieldType::Integer, &C::NumberOfFarspans, kNoSingle, 2, 1, 40,
     "Illegal value for Number of Farspans."},
    {"txtDamageToDestroy", FieldType::Integer, &C::DamageToDestroy, kNoSingle, 4, 250, 1500,
     "Illegal value for Damage To Destroy Farspans."},
    {"txtChanceLost", FieldType::Single, kNoInteger, &C::ChanceLost, 3, 0.1, 1.0,
     "Illegal value for Chance To Be Lost."},
    {"txtVisibilityRange", FieldType::Integer, &C::VisibilityRange, kNoSingle, 4, 20, 5000,
     "Illegal value for Visibility Range."},
    {"txtMaxAlienShips", FieldType::Integer, &C::MaxAlienShips, kNoSingle, 3, 1, 20,
     "Illegal value for Maximum Number of Alien Ships."},
    {"txtChanceOfAlien", FieldType::SingleRounded, &C::ChanceOfAlien, kNoSingle, 4, 0, 10,
     "Illegal value for Chance Of Alien Ship."},
};

constexpr NumericField kMineralFields[] = {
    {"txtNeutronium", FieldType::Integer, &C::NeutroniumCost, kNoSingle, 4, 50, 1500,
     "Illegal value for Neutronium.", false},
    {"txtTritanium", FieldType::Integer, &C::TritaniumCost, kNoSingle, 4, 50, 1500,
     "Illegal value for Tritanium.", true},
    {"txtDuranium", FieldType::Integer, &C::DuraniumCost, kNoSingle, 4, 50, 1500,
     "Illegal value for Duranium.", true},
    {"txtMolybdenum", FieldType::Integer, &C::MolybdenumCost, kNoSingle, 4, 50, 1500,
     "Illegal value for Molybdenum.", true},
    {"txtSupplies", FieldType::Integer, &C::SuppliesCost, kNoSingle, 4, 50, 1500,
     "Illegal value for Supplies.", true},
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

std::optional<double> ValueInRange(const NumericField& field, const std::string& text) {
    const double value = NumericValue(text);
    switch (field.type) {
        case FieldType::Integer: {
            if (!FitsInt16(value)) return std::nullopt;
            const double rounded = RoundHalfEven(value);
            if (rounded < field.low || rounded > field.high) return std::nullopt;
            return rounded;
        }
        case FieldType::Single:
        case FieldType::SingleRounded: {
            // The bounds are singles too, so an entry of 0.1 meets 0.1.
            const float single = Single(value);
            if (!(single >= Single(field.low)) || single > Single(field.high)) return std::nullopt;
            return single;
        }
    }
    return std::nullopt;
}

bool AcceptField(const NumericField& field, const std::string& text, FarspanConfig& config) {
    const std::string read = text.substr(0, static_cast<size_t>(field.characters));
    const std::optional<double> value = ValueInRange(field, read);
    if (!value) return false;
    if (field.type == FieldType::Single) {
        config.*field.single = Single(*value);
    } else {
        config.*field.integer = RoundToInt16(*value);
    }
    return true;
}

void StoreUnchecked(const NumericField& field, const std::string& text, FarspanConfig& config) {
    const double value = NumericValue(text);
    if (field.type == FieldType::Single) {
        config.*field.single = Single(value);
    } else {
        config.*field.integer = RoundToInt16(value);
    }
}

std::string FieldText(const NumericField& field, const FarspanConfig& config) {
    if (field.type == FieldType::Single) return NumberTextBare(static_cast<float>(config.*field.single));
    return NumberTextBare(static_cast<int>(config.*field.integer));
}

int CargoTotal(const FarspanConfig& c) {
    return static_cast<int>(c.TritaniumCost) + c.DuraniumCost + c.MolybdenumCost + c.SuppliesCost;
}
