#pragma once
// Where a metafile's picture lies on its reference device, for each mapping
// mode. The reference device is a typical screen: 1920 x 1080 pixels on
// 480 x 270 mm, so that one pixel is exactly 0.25 mm both ways.

#include "interp/rect.h"

enum class MapMode : int { Text = 1, LoMetric = 2, HiMetric = 3, LoEnglish = 4, HiEnglish = 5 };

inline constexpr int kReferenceWidthPixels = 1920;
inline constexpr int kReferenceHeightPixels = 1080;
inline constexpr int kReferenceWidthMillimetres = 480;
inline constexpr int kReferenceHeightMillimetres = 270;
inline constexpr int kReferencePixelHundredthsMm = 25;

// Hundredths of a millimetre per logical unit.
double hundredths_mm_per_unit(MapMode mode);

// Every mode but Text has +y pointing up the page.
bool y_points_up(MapMode mode);

struct MetafileExtent {
    Rect bounds; // reference-device pixels, inclusive
    Rect frame;  // hundredths of a millimetre, inclusive, y down as on the device
};

// The extent of a picture whose lines lie within logical (left <= right,
// top <= bottom in logical units), drawn with a pen of pen_width logical units
// (0: one device pixel).
MetafileExtent metafile_extent(MapMode mode, const Rect& logical, int pen_width);
