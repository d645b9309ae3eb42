/*
 * Has draw_placed measure the program and then draw it into a metafile surface. Between the two a
 * function from the caller turns the measured bounds into the start and logical rectangle of the
 * draw run. The file export changes only the pen there, while the clipboard picture also stretches
 * each axis.
 */
#include "output/metafile.h"

#include "interp/fitted_drawing.h"
#include "output/default_extension.h"
#include "output/metafile_surface.h"
#include "output/safe_save.h"

#include <cerrno>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// The program measured from start, then drawn as a metafile from where
// placed puts it: its start for the draw run and the logical rectangle that
// holds every point that run draws.
struct MetafilePlace {
    TurtleStart start;
    Rect logical;
};

std::vector<std::uint8_t> draw_metafile(const TurtleStart& start, const ExprNode* program,
                                        MapMode mode,
                                        const std::function<MetafilePlace(const Rect&)>& placed) {
    // Made only inside the callback, since the header is the first record and needs the measured
    // bounds.
    std::optional<MetafileSurface> surface;
    draw_placed(start, program, [&](const Rect& bounds) {
        const MetafilePlace place = placed(bounds);
        surface.emplace(mode, metafile_extent(mode, place.logical, place.start.pen_width));
        return PicturePlace{place.start, &*surface};
    });
    return surface->finish();
}

} // namespace

bool save_metafile_path(const std::string& chosen_path, const TurtleStart& start,
                        const ExprNode* program, MapMode mode, int pen_width, FileReport& report) {
    const std::string path = with_default_extension(chosen_path, kMetafileExtension);
    TurtleStart drawn = start;
    drawn.pen_width = pen_width;
    const std::vector<std::uint8_t> bytes =
        draw_metafile(start, program, mode, [&](const Rect& bounds) {
            return MetafilePlace{drawn, bounds};
        });
    // The surface reports a failure only as an empty result, with no error code, so lack of memory
    // is given as the reason.
    if (bytes.empty()) {
        report.alert(save_failure_text(path, ENOMEM));
        return false;
    }
    return save_bytes(path, bytes.data(), bytes.size(), report);
}

std::vector<std::uint8_t> metafile_bytes(const TurtleStart& start, const ExprNode* program) {
    return draw_metafile(start, program, MapMode::LoMetric, [&](const Rect& bounds) {
        // Each axis has its own scale, so proportions are not kept: bounds 508 wide and 254 high
        // get 40 and 80.
        const double sx = kClipboardSpan / (bounds.right - bounds.left);
        const double sy = kClipboardSpan / (bounds.bottom - bounds.top);
        TurtleStart stretched = start;
        stretched.x_scale = sx;
        stretched.y_scale = sy;
        stretched.pen_width = 0;
        // Rounded outward to hold every stretched point: x from 1 to 4 has sx 6773.33, and 6773.33
        // to 27093.33 becomes 6773 to 27094.
        return MetafilePlace{stretched,
                             {static_cast<std::int32_t>(std::floor(bounds.left * sx)),
                              static_cast<std::int32_t>(std::floor(bounds.top * sy)),
                              static_cast<std::int32_t>(std::ceil(bounds.right * sx)),
                              static_cast<std::int32_t>(std::ceil(bounds.bottom * sy))}};
    });
}
