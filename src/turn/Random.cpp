#include "turn/Random.h"

#include "core/Numeric.h"

int RandomSource::Draw(int n) {
    return static_cast<int>(Floor(static_cast<double>(n) * static_cast<double>(Next()))) + 1;
}

float SeededRandom::Next() {
    // 24 random bits give every single in [0, 1) on an even grid, never 1.
    return static_cast<float>(engine_() >> 40) / 16777216.0f;
}
