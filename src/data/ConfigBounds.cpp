// The bounds table and the checks over it.
#include "data/ConfigBounds.h"

#include <cfloat>
#include <cstdio>
#include <stdexcept>

namespace {

using C = FarspanConfig;
// Typed nulls for the field a row does not use. Each row sets exactly one of the two pointers, and
// the functions below test single to tell which.
constexpr LeSingle C::*kNoSingle = nullptr;
constexpr Le16 C::*kNoInteger = nullptr;

// clang-format off
constexpr ConfigBound kBounds[] = {
    // item, label, field, low, high, editor's lowest entry, cargo, shown in percent
    {1, "Number of Farspans", &C::NumberOfFarspans, kNoSingle, 1, 40, 1, false},
    {2, "Damage to destroy Farspan", &C::DamageToDestroy, kNoSingle, 250, 1500, 250, false},
    {3, "Chance ship will be lost in Hyperspace", kNoInteger, &C::ChanceLost, 0.1, 1.0, 0.1, false, true},
    {4, "Range that Farspans are visible to others", &C::VisibilityRange, kNoSingle, 20, 5000, 20, false},
    // The turn processor runs a game without alien ships; the editor offers 1 to 20.
    {5, "Maximum number of alien ships in play", &C::MaxAlienShips, kNoSingle, 0, 20, 1, false},
    {6, "Chance of alien ship appearing", &C::ChanceOfAlien, kNoSingle, 0, 10, 0, false, true},
    {7, "Neutronium", &C::NeutroniumCost, kNoSingle, 50, 1500, 50, false},
    {8, "Tritanium", &C::TritaniumCost, kNoSingle, 50, 1500, 50, true},
    {9, "Duranium", &C::DuraniumCost, kNoSingle, 50, 1500, 50, true},
    {10, "Molybdenum", &C::MolybdenumCost, kNoSingle, 50, 1500, 50, true},
    {11, "Supplies", &C::SuppliesCost, kNoSingle, 50, 1500, 50, true},
};
// clang-format on

}  // namespace

// Starts from entryLow, not low, so the alien ship row reads (1-20) although the turn accepts 0.
std::string RangeCaption(const ConfigBound& bound, const char* dash) {
    const auto number = [&](double value) {
        char text[32];
        if (bound.single != nullptr)
            std::snprintf(text, sizeof text, "%.1f", value);
        else
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        return std::string(text) + (bound.percent ? "%" : "");
    };
    return "(" + number(bound.entryLow) + dash + number(bound.high) + ")";
}

std::span<const ConfigBound> ConfigBounds() {
    return kBounds;
}

// Finds the row by comparing member pointers. A field without a row, such as the toggle
// AllowAlienShips, ends in the exception.
const ConfigBound& BoundOf(Le16 FarspanConfig::*field) {
    for (const ConfigBound& b : kBounds) {
        if (b.integer == field) return b;
    }
    throw std::out_of_range("no bound for this field");
}

const ConfigBound& BoundOf(LeSingle FarspanConfig::*field) {
    for (const ConfigBound& b : kBounds) {
        if (b.single == field) return b;
    }
    throw std::out_of_range("no bound for this field");
}

// The casts call the field's own conversion, which puts the value together from its little-endian
// bytes before it widens to double.
double ValueOf(const ConfigBound& bound, const FarspanConfig& config) {
    if (bound.single != nullptr) return static_cast<float>(config.*bound.single);
    return static_cast<int16_t>(config.*bound.integer);
}

bool WithinBounds(const ConfigBound& bound, double value, bool entryRange) {
    const double low = entryRange ? bound.entryLow : bound.low;
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. The test must precede the narrowing below.
    if (bound.single != nullptr) {
        // Beyond the singles' range a value is out of bounds, as its single would be infinite.
        if (!(value >= -FLT_MAX && value <= FLT_MAX)) return false;
        // Value and bounds are narrowed alike: 0.099999999 becomes the same single as 0.1 and
        // passes.
        const auto single = static_cast<float>(value);
        return single >= static_cast<float>(low) && single <= static_cast<float>(bound.high);
    }
    // Whole-number rows compare the value unrounded, so 1500.4 is outside a row that ends at 1500.
    return value >= low && value <= bound.high;
}

// A cargo row must have its integer field set, as it is read without a test. Neutronium does not
// count; the four others at 1500 each give 6000.
int CargoTotal(const FarspanConfig& config) {
    int32_t total = 0;
    for (const ConfigBound& b : kBounds) {
        if (b.cargo) total += static_cast<int16_t>(config.*b.integer);
    }
    return total;
}

// Uses the turn's bounds, so zero alien ships are no error here. The table lies in item order and
// the cargo item is added last, which keeps the list ascending; BadConfigItem relies on that when
// it takes the last entry.
std::vector<int> BadConfigItems(const FarspanConfig& config) {
    std::vector<int> bad;
    for (const ConfigBound& b : kBounds) {
        if (!WithinBounds(b, ValueOf(b, config))) bad.push_back(b.item);
    }
    if (CargoTotal(config) > kCargoLimit) bad.push_back(kCargoItem);
    return bad;
}
