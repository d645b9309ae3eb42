/*
 * Turns the dialog's texts into a mapping mode and a pen width; codes are compared exactly, so a
 * lower-case "hm" falls through to LoMetric.
 */
#include "output/metafile_settings.h"

#include "output/text_format.h"

MapMode map_mode_for_code(const std::string& code) {
    if (code == "HM") {
        return MapMode::HiMetric;
    }
    if (code == "LE") {
        return MapMode::LoEnglish;
    }
    if (code == "HE") {
        return MapMode::HiEnglish;
    }
    if (code == "TX") {
        return MapMode::Text;
    }
    return MapMode::LoMetric;
}

int pen_width_from_text(const std::string& text) {
    return static_cast<int>(leading_number(text, kMaxMetafilePenWidth));
}
