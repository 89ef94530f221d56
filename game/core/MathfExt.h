/*
 * The int versions take the step itself, the float versions the number of steps per unit:
 * RoundBy(12, 5) is 10, RoundFloatBy(0.26, 10) about 0.3.
 */
#pragma once
// Rounding to steps; halves go to the even neighbour.

#include <cmath>

namespace game {

class MathfExt {
public:
    // The cast drops what a fractional step leaves: 1.3 by 0.5 gives 1.5, then 1.
    static int RoundBy(float value, float step) { return static_cast<int>(std::nearbyint(value / step) * step); }
    static float RoundFloatBy(float value, float n) { return std::nearbyint(value * n) / n; }
    static int CeilBy(float value, float step) { return static_cast<int>(std::ceil(value / step) * step); }
    static float CeilFloatBy(float value, float n) { return std::ceil(value * n) / n; }
    static int FloorBy(float value, float step) { return static_cast<int>(std::floor(value / step) * step); }
};

}  // namespace game
