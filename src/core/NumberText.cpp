/*
 * Formats whole numbers and singles as text. The signed forms do the work, and the bare ones call
 * them and strip the leading blank, so both show the same digits.
 */
#include "core/NumberText.h"

#include <cmath>
#include <cstdio>

std::string NumberText(int64_t value) {
    std::string digits = std::to_string(value);
    return value >= 0 ? " " + digits : digits;
}

std::string NumberText(int value) {
    return NumberText(static_cast<int64_t>(value));
}

std::string NumberText(float value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value > 0 ? " Inf" : "-Inf";
    if (value == 0.0f) return " 0";
    char buffer[64];
    // %G drops trailing zeros and turns to an exponent when seven digits do not suffice: 12345678
    // reads 1.234568E+07.
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    std::string text = buffer;
    std::string sign;
    // The sign comes off first, so that -0.5 loses its zero too and reads -.5.
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    } else {
        sign = " ";
    }
    // No zero before the decimal point: 0.5 reads .5
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return sign + text;
}

namespace {
std::string DropBlank(std::string text) {
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}
}  // namespace

std::string NumberTextBare(int64_t value) {
    return DropBlank(NumberText(value));
}
std::string NumberTextBare(int value) {
    return DropBlank(NumberText(value));
}
std::string NumberTextBare(float value) {
    return DropBlank(NumberText(value));
}
