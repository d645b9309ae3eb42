#include "output/metafile.h"

#include "output/default_extension.h"
#include "output/metafile_surface.h"
#include "output/safe_save.h"

#include <cerrno>
#include <cmath>

namespace {

// The state is reset and set up for the draw run; logical holds every point
// that run draws.
std::vector<std::uint8_t> draw_metafile(TurtleState* state, const Tree& program, MapMode mode,
                                        const Rect& logical) {
    MetafileSurface surface(mode, metafile_extent(mode, logical, state->pen_width));
    run_turtle(&surface, state, program, nullptr);
    return surface.finish();
}

Rect measure(TurtleState* state, const Tree& program) {
    reset_turtle(state);
    Rect bounds{};
    run_turtle(nullptr, state, program, &bounds);
    return bounds;
}

} // namespace

bool save_metafile_path(const std::string& chosen_path, TurtleState* state, const Tree& program,
                        MapMode mode, int pen_width, FileReport& report) {
    const std::string path = with_default_extension(chosen_path, kMetafileExtension);
    const Rect bounds = measure(state, program);
    reset_turtle(state);
    state->pen_width = pen_width;
    const std::vector<std::uint8_t> bytes = draw_metafile(state, program, mode, bounds);
    if (bytes.empty()) {
        report.alert(save_failure_text(path, ENOMEM));
        return false;
    }
    return save_bytes(path, bytes.data(), bytes.size(), report);
}

std::vector<std::uint8_t> metafile_bytes(TurtleState* state, const Tree& program) {
    const Rect bounds = measure(state, program);
    const double sx = kClipboardSpan / (bounds.right - bounds.left);
    const double sy = kClipboardSpan / (bounds.bottom - bounds.top);
    reset_turtle(state);
    state->x_scale = sx;
    state->y_scale = sy;
    state->pen_width = 0;
    const Rect stretched{static_cast<std::int32_t>(std::floor(bounds.left * sx)),
                         static_cast<std::int32_t>(std::floor(bounds.top * sy)),
                         static_cast<std::int32_t>(std::ceil(bounds.right * sx)),
                         static_cast<std::int32_t>(std::ceil(bounds.bottom * sy))};
    return draw_metafile(state, program, MapMode::LoMetric, stretched);
}
