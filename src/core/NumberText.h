// How numbers read in every log line, message and editor field: one leading
// blank for zero and positive values, the minus sign otherwise; singles with at
// most seven significant digits, no trailing zeros, no zero before the point.
#pragma once
#include <cstdint>
#include <string>

std::string NumberText(int64_t value);
std::string NumberText(int value);
std::string NumberText(float value);

// The same text without the leading blank of a zero or positive number.
std::string NumberTextBare(int64_t value);
std::string NumberTextBare(int value);
std::string NumberTextBare(float value);

// A single-precision value computed from other numbers: worked out in double
// precision and rounded once to single, so 100 of 300 percent reads 33.33333
// and a check value of 84 tenths reads 8.4.
inline float ToSingle(double value) {
    return static_cast<float>(value);
}

// part / whole * 100 as a single (whole must not be 0).
inline float PercentOf(int part, int whole) {
    return ToSingle(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}
