#pragma once
// How a turtle position becomes a pixel or bounds coordinate: floor(v + 0.5).

#include <algorithm>
#include <cmath>
#include <cstdint>

// Rounded coordinates are held within +-1e9: the grown bounds, and any width
// or height taken from them, then still fit in 32 bits.
inline constexpr double kCoordinateLimit = 1e9;

// A far-flung turtle saturates at the limit instead of wrapping. Inside the
// limit the truncating conversion, stepped down for negative fractions, is
// floor exactly and needs no library call.
inline std::int32_t round_coordinate(double value) {
    const double shifted = value + 0.5;
    if (shifted > -kCoordinateLimit && shifted < kCoordinateLimit) {
        const auto truncated = static_cast<std::int32_t>(shifted);
        return truncated - (static_cast<double>(truncated) > shifted);
    }
    const double rounded = std::floor(shifted);
    if (std::isnan(rounded)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(rounded, -kCoordinateLimit, kCoordinateLimit));
}
