// Distances between map points, in single precision as the game computes them.
#pragma once
#include <cmath>
#include <cstdlib>

inline float Distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// The distance between two map points as construction measures it to planets:
// the differences taken whole, then as singles.
inline float MapDistance(int x1, int y1, int x2, int y2) {
    return Distance(static_cast<float>(std::abs(x1 - x2)), static_cast<float>(std::abs(y1 - y2)));
}
