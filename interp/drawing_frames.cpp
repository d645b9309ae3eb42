#include "interp/drawing_frames.h"

#include "interp/fit.h"
#include "interp/fitted_drawing.h"

#include <algorithm>
#include <cstdint>

namespace {

// Counts calls; a step-limited run needs no more to know where its frame ends.
class CountingSurface : public Surface {
public:
    void select_pen(int, int, int, int) override { ++calls; }
    void move_to(int, int) override { ++calls; }
    void line_to(int, int) override { ++calls; }

    std::size_t calls = 0;
};

} // namespace

std::span<const SurfaceCall> DrawingFrames::added_by(std::size_t frame) const {
    const std::size_t begin = frame == 0 ? 0 : ends[frame - 1];
    return std::span<const SurfaceCall>(calls).subspan(begin, ends[frame] - begin);
}

DrawingFrames drawing_frames(const TurtleStart& start, const ExprNode* program, float width,
                             float height, int frames) {
    DrawingFrames drawing;
    // Measured without the surface, which would otherwise get the measure
    // run's pens too, calls that no step-limited draw run makes.
    RecordingSurface whole;
    TurtleStart placed;
    const TurtleResult finished = draw_placed(start, program, [&](const Rect& bounds) {
        placed = fitted_start(start, fit_bounds(bounds, width, height));
        return PicturePlace{placed, &whole};
    });
    drawing.calls = std::move(whole.calls);
    // A run stopped by its limit counts the step past it.
    const std::int64_t steps = std::min(finished.counters.steps, start.max_steps);
    const auto count = static_cast<std::int64_t>(std::max(frames, 1));
    drawing.ends.reserve(static_cast<std::size_t>(count));
    TurtleStart limited = placed;
    for (std::int64_t i = 1; i < count; ++i) {
        limited.max_steps = steps * i / count;
        CountingSurface counter;
        run_turtle(&counter, limited, program, RunMode::Draw);
        drawing.ends.push_back(counter.calls);
    }
    drawing.ends.push_back(drawing.calls.size());
    return drawing;
}

void replay_calls(std::span<const SurfaceCall> calls, Surface* surface) {
    for (const SurfaceCall& call : calls) {
        switch (call.kind) {
        case SurfaceCall::SelectPen:
            surface->select_pen(call.a, call.b, call.c, call.d);
            break;
        case SurfaceCall::MoveTo:
            surface->move_to(call.a, call.b);
            break;
        case SurfaceCall::LineTo:
            surface->line_to(call.a, call.b);
            break;
        }
    }
}
