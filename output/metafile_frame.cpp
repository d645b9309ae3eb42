/*
 * Converts a logical rectangle to hundredths of a millimetre, widens it by half the pen, and
 * derives the device pixels from that.
 */
#include "output/metafile_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Clamps before the cast, as converting a double outside the 32-bit range is undefined.
std::int32_t clamped(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

} // namespace

double hundredths_mm_per_unit(MapMode mode) {
    switch (mode) {
    case MapMode::Text:
        return kReferencePixelHundredthsMm;
    case MapMode::LoMetric:
        return 10.0;
    case MapMode::HiMetric:
        return 1.0;
    case MapMode::LoEnglish:
        return 25.4;
    case MapMode::HiEnglish:
        return 2.54;
    }
    return 10.0;
}

bool y_points_up(MapMode mode) {
    return mode != MapMode::Text;
}

MetafileExtent metafile_extent(MapMode mode, const Rect& logical, int pen_width) {
    const double unit = hundredths_mm_per_unit(mode);
    // A pen thinner than one device pixel counts as one, so width 0 gives 12.5.
    const double half_pen = std::max(pen_width * unit, double{kReferencePixelHundredthsMm}) / 2;
    double top = logical.top * unit;
    double bottom = logical.bottom * unit;
    if (y_points_up(mode)) {
        // Negating reverses the order, so bottom supplies the top: 0 to 50 in LoMetric becomes
        // -500 to 0.
        top = -logical.bottom * unit;
        bottom = -logical.top * unit;
    }
    const double frame_left = std::floor(logical.left * unit - half_pen);
    const double frame_top = std::floor(top - half_pen);
    const double frame_right = std::ceil(logical.right * unit + half_pen);
    const double frame_bottom = std::ceil(bottom + half_pen);
    constexpr double pixel = kReferencePixelHundredthsMm;
    MetafileExtent extent{};
    extent.frame = {clamped(frame_left), clamped(frame_top), clamped(frame_right),
                    clamped(frame_bottom)};
    // Taken from the rounded frame, again outward: LoMetric x from 0 to 100 with pen 0 has frame
    // -13 to 1013 and bounds -1 to 41.
    extent.bounds = {
        clamped(std::floor(frame_left / pixel)), clamped(std::floor(frame_top / pixel)),
        clamped(std::ceil(frame_right / pixel)), clamped(std::ceil(frame_bottom / pixel))};
    return extent;
}
