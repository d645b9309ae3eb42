// The interpreter on whatever parse_expr returns, under a small step limit
// taken from the first byte. Every run must end (libFuzzer's time-out catches
// one that does not), keep its counters consistent, and a fitted picture must
// stay inside its cell; the grid's fast picture (one logged measure run,
// replayed into the cell) must have the pixels of the plainly drawn cell. The
// straightforward tree walk of the exactness tests, which shares none of the
// interpreter's code, is the oracle wherever it runs in reasonable time: the
// measure run, the draw run, the fitted cell and the fast picture must give
// its bounds, turtle and surface calls.

#include "fuzz/fuzz_text.h"
#include "interp/cell_picture.h"
#include "interp/fitted_drawing.h"
#include "interp/recording_surface.h"
#include "interp/turtle.h"
#include "programs/reader.h"
#include "tests/perf/reference_turtle.h"
#include "tests/perf/turtle_difference.h"

#include <cstring>

namespace {

constexpr float kCell = kCellPixels;

// Checks every call against what a surface may be asked to do, and keeps it.
class CheckingSurface : public RecordingSurface {
public:
    explicit CheckingSurface(float limit) : limit_(limit) {}

    void select_pen(int width, int red, int green, int blue) override {
        if (width < 0 || !channel(red) || !channel(green) || !channel(blue)) {
            property_failed("pen out of range: width " + std::to_string(width) + " rgb " +
                            std::to_string(red) + "," + std::to_string(green) + "," +
                            std::to_string(blue));
        }
        RecordingSurface::select_pen(width, red, green, blue);
    }
    void move_to(int x, int y) override {
        check_point("move_to", x, y);
        RecordingSurface::move_to(x, y);
    }
    void line_to(int x, int y) override {
        check_point("line_to", x, y);
        ++lines;
        RecordingSurface::line_to(x, y);
    }

    std::int64_t lines = 0;

private:
    static bool channel(int value) { return value >= 0 && value <= 255; }
    void check_point(const char* call, int x, int y) const {
        if (limit_ > 0 && (x < 0 || y < 0 || x > limit_ || y > limit_)) {
            property_failed(std::string(call) + " outside the cell: " + std::to_string(x) + "," +
                            std::to_string(y));
        }
    }
    float limit_; // 0: no bound on the points
};

void expect(bool holds, const std::string& what) {
    if (!holds) {
        property_failed(what);
    }
}

void check_run(const TurtleResult& r, std::int64_t max_steps, const char* run) {
    const std::string in = std::string(" in the ") + run + " run";
    const TurtleCounters& c = r.counters;
    if (!r.finished) {
        expect(c.steps == max_steps + 1, "stopped with steps " + std::to_string(c.steps) + in);
    } else {
        expect(c.steps <= max_steps, "ran to its end past the limit" + in);
    }
    expect(r.heading >= -360 && r.heading <= 360, "heading " + std::to_string(r.heading) + in);
    expect(c.turns == c.right_turns + c.left_turns, "turn counters disagree" + in);
    expect(c.loops == c.pos_loops + c.neg_loops, "loop counters disagree" + in);
    expect(c.turns >= 0 && c.color_changes >= 0 && c.repeat_blocks >= 0 && c.repetitions >= 0,
           "a counter went negative" + in);
}

bool same_counters(const TurtleCounters& a, const TurtleCounters& b) {
    return a.steps == b.steps && a.turns == b.turns && a.loops == b.loops &&
           a.color_changes == b.color_changes && a.repeat_blocks == b.repeat_blocks &&
           a.repetitions == b.repetitions && a.fwd_distance == b.fwd_distance;
}

bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The run against the straightforward walk's run of the same program.
void expect_as_walked(const TurtleResult& run, const TurtleResult& walked, const char* what) {
    const std::string difference = turtle_difference(run, walked);
    expect(difference.empty(), std::string(what) + " differs from the walk's: " + difference);
}

// The walk enters every node on every pass, also where no terminal runs (a
// REPEAT_100 of REPEAT_100s of an empty BLOCK has no step to stop it), so it
// is the oracle only where that stays short: each entry of the root or pass
// of a loop leads to at most one entry of each node before the next pass.
bool walk_is_short(const ExprNode* program, const TurtleCounters& measured) {
    constexpr double kMostEntries = 1 << 20;
    return measured.repetitions >= 0 &&
           count_nodes(program) * (1.0 + measured.repetitions) <= kMostEntries;
}

void expect_calls_as_walked(const RecordingSurface& run, const RecordingSurface& walked,
                            const char* what) {
    expect(run.calls == walked.calls,
           std::string(what) + " makes other surface calls than the walk: " +
               std::to_string(run.calls.size()) + " vs " + std::to_string(walked.calls.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_error_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::int64_t max_steps = data[0] * 8;
    const std::vector<char> text = fuzz_text(data + 1, size - 1);
    ExprTree program = parse_expr(text.data());
    if (!program) {
        return 0;
    }

    TurtleStart start;
    start.max_steps = max_steps;
    const TurtleResult measured = run_turtle(nullptr, start, program.get(), RunMode::Measure);
    const Rect& bounds = measured.bounds;
    check_run(measured, max_steps, "measure");
    expect(bounds.left <= -2 && bounds.top <= -2 && bounds.right >= 2 && bounds.bottom >= 2,
           "bounds do not hold the grown origin");

    CheckingSurface free_surface(0);
    const TurtleResult drawn = run_turtle(&free_surface, start, program.get(), RunMode::Draw);
    check_run(drawn, max_steps, "draw");
    expect(drawn.finished == measured.finished && same_counters(measured.counters, drawn.counters),
           "measure and draw runs disagree");
    expect(free_surface.lines <= drawn.counters.steps, "more lines than steps");

    CheckingSurface cell_surface(kCell);
    const TurtleResult cell = draw_fitted(&cell_surface, start, program.get(), kCell, kCell);

    static CellImage plain_pixels;
    static CellImage fast_pixels;
    fill_cell(&plain_pixels, kCellWhite);
    CellSurface plain_surface(&plain_pixels);
    const TurtleResult plain = draw_fitted(&plain_surface, start, program.get(), kCell, kCell);
    MoveLog log;
    const TurtleResult fast = make_cell_picture(start, program.get(), &log, &fast_pixels);
    expect(same_counters(plain.counters, fast.counters) && plain.x == fast.x && plain.y == fast.y,
           "the fast cell picture's run disagrees with the plain one");
    expect(std::memcmp(plain_pixels.pixels, fast_pixels.pixels, sizeof plain_pixels.pixels) == 0,
           "the fast cell picture's pixels differ from the plain one's");

    if (walk_is_short(program.get(), measured.counters)) {
        const TurtleResult walked_measure =
            reference_run(nullptr, start, program.get(), RunMode::Measure);
        expect(walked_measure.finished == measured.finished,
               "the measure run's result differs from the walk's");
        expect(same_rect(bounds, walked_measure.bounds),
               "the measured bounds differ from the walk's");
        expect_as_walked(measured, walked_measure, "the measure run's turtle");

        RecordingSurface walked_surface;
        const TurtleResult walked_draw =
            reference_run(&walked_surface, start, program.get(), RunMode::Draw);
        expect_as_walked(drawn, walked_draw, "the draw run's turtle");
        expect_calls_as_walked(free_surface, walked_surface, "the draw run");

        walked_surface.calls.clear();
        const TurtleResult walked_cell =
            reference_draw_fitted(&walked_surface, start, program.get(), kCell, kCell);
        expect_as_walked(cell, walked_cell, "the fitted cell's turtle");
        expect_calls_as_walked(cell_surface, walked_surface, "the fitted cell");
        expect_as_walked(fast, walked_cell, "the fast cell picture's turtle");
    }

    return 0;
}
