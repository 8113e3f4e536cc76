// Numbers typed as text and the conversions to the 16-bit fields of the files.
#pragma once
#include <cstdint>
#include <string>

// The number a text begins with: leading blanks skipped, an optional sign,
// digits, an optional decimal point and an optional exponent; reading stops at
// the first character that cannot continue the number. No number gives 0.
double NumericValue(const std::string& text);

// The largest whole number not above value, as std::floor gives it (-0.0 and
// the values too large to hold a fraction stay as they are), worked out here so
// that farspan needs nothing of the maths library.
double Floor(double value);

// Nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// True when value lies within the range of a 16-bit signed integer.
bool FitsInt16(double value);

// Rounds half-to-even and clamps into 16 bits (for values already checked, or
// where a clamped value is the sound result).
int16_t RoundToInt16(double value);

// Clamps a 32/64-bit result into a 16-bit field.
int16_t ClampToInt16(int64_t value);
