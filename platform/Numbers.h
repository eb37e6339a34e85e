// Float-to-integer conversion used everywhere a float is handed on as an integer.
#pragma once
#include <cmath>

// Nearest integer, an exact tie going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
// Relies on the default rounding mode, which the program never changes.
inline int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }
