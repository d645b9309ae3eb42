#pragma once
// The mapping dialog's values as the metafile export uses them.

#include "output/metafile_frame.h"

#include <string>

// "LM", "HM", "LE", "HE", "TX"; any other code is LoMetric.
MapMode map_mode_for_code(const std::string& code);

// The pen field's leading decimal digits; none gives 0. Widths beyond what a
// picture can use are held at kMaxMetafilePenWidth.
inline constexpr int kMaxMetafilePenWidth = 100000;
int pen_width_from_text(const std::string& text);
