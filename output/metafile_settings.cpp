#include "output/metafile_settings.h"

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
    int width = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        width = width * 10 + (c - '0');
        if (width >= kMaxMetafilePenWidth) {
            return kMaxMetafilePenWidth;
        }
    }
    return width;
}
