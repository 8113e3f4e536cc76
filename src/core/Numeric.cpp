/*
 * Turns typed text into a double and brings doubles and wide integers into 16 bits. Both
 * double-to-16-bit functions go through RoundHalfEven, which itself rests on Floor, so a change to
 * either shifts what FitsInt16 accepts and what RoundToInt16 stores.
 */
#include "core/Numeric.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

double NumericValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Only accepted characters are copied, so strtod never sees forms such as hex, "inf" or "nan".
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        // A 'd' exponent is rewritten as 'e', which strtod understands: "1.5d3" gives 1500.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

double Floor(double value) {
    // From 2^52 on a double holds no fraction; a NaN fails the comparison.
    if (!(std::fabs(value) < 4503599627370496.0)) return value;
    // The cast cuts toward zero, so a negative fraction lands too high: -2.5 gives -2, and the
    // last line lowers it to -3.
    const double toward = static_cast<double>(static_cast<int64_t>(value));
    if (toward == value) return value;
    return toward > value ? toward - 1.0 : toward;
}

double RoundHalfEven(double value) {
    // Worked out by hand rather than through the floating-point rounding mode,
    // which is process state and costs a mode switch on every call.
    if (!std::isfinite(value)) return value;
    const double below = Floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // Exactly half: an even below is kept. For 3.5, below is 3 and Floor(1.5) * 2 is 2, so the
    // result is 4.
    return Floor(below * 0.5) * 2.0 == below ? below : below + 1.0;
}

bool FitsInt16(double value) {
    if (std::isnan(value)) return false;
    const double r = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 fits, 32767.5 becomes 32768 and does not.
    return r >= -32768.0 && r <= 32767.0;
}

int16_t RoundToInt16(double value) {
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double r = RoundHalfEven(value);
    if (r < -32768.0) return INT16_MIN;
    if (r > 32767.0) return INT16_MAX;
    return static_cast<int16_t>(r);
}

int16_t ClampToInt16(int64_t value) {
    if (value < INT16_MIN) return INT16_MIN;
    if (value > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(value);
}
