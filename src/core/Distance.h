// Distances between map points, in single precision as the game computes them.
#pragma once
#include <cmath>

inline float Distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}
