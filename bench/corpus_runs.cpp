/*
 * Works out a terminal trace and a list of line segments for each corpus program, stored at the
 * same index as the program's pointer. Each trace is replayed and compared with the reference
 * interpreter, and a mismatch ends the process. The work is done on the first call of corpus_runs,
 * and later calls share the result.
 */
#include "bench/corpus_runs.h"

#include "interp/recording_surface.h"
#include "interp/turtle.h"
#include "tests/perf/reference_turtle.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Carries the pen position through the recorded calls: a move only sets it, a line starts from it
// and leaves it at the line's end. MoveTo (1, 2), LineTo (5, 2), LineTo (5, 6) gives {1, 2, 5, 2}
// and {5, 2, 5, 6}. Other kinds of call are skipped.
std::vector<Segment> segments_of(const RecordingSurface& surface) {
    std::vector<Segment> segments;
    int x = 0;
    int y = 0;
    for (const SurfaceCall& call : surface.calls) {
        if (call.kind == SurfaceCall::MoveTo) {
            x = call.a;
            y = call.b;
        } else if (call.kind == SurfaceCall::LineTo) {
            segments.push_back({x, y, call.a, call.b});
            x = call.a;
            y = call.b;
        }
    }
    return segments;
}

// The floor must do the interpreter's work, no less: same bounds, same end.
void check_floor(const std::string& name, const ExprNode* program,
                 const std::vector<FlatAction>& trace) {
    const TurtleResult walked = reference_run(nullptr, TurtleStart{}, program, RunMode::Measure);
    const Rect& bounds = walked.bounds;
    const FlatResult flat = run_flat(trace);
    if (flat.bounds.left != bounds.left || flat.bounds.right != bounds.right ||
        flat.bounds.top != bounds.top || flat.bounds.bottom != bounds.bottom ||
        flat.x != walked.x || flat.y != walked.y || flat.turns != walked.counters.turns ||
        flat.color_changes != walked.counters.color_changes ||
        flat.fwd_distance != walked.counters.fwd_distance) {
        std::fprintf(stderr, "bench: the floor loop disagrees with the interpreter on %s\n",
                     name.c_str());
        // A ratio to a floor that does different work would mean nothing, so no benchmark may go
        // on from here.
        std::exit(1);
    }
}

CorpusRuns make_runs() {
    CorpusRuns runs;
    for (const CorpusEntry& entry : corpus().entries) {
        runs.programs.push_back(entry.program.get());
        runs.traces.push_back(trace_terminals(entry.program.get(), kDefaultMaxSteps));
        check_floor(entry.name, entry.program.get(), runs.traces.back());
        RecordingSurface surface;
        reference_draw_fitted(&surface, TurtleStart{}, entry.program.get(), 88, 88);
        runs.segments.push_back(segments_of(surface));
        runs.total_steps += static_cast<double>(runs.traces.back().size());
        runs.total_segments += static_cast<double>(runs.segments.back().size());
    }
    return runs;
}

} // namespace

const CorpusRuns& corpus_runs() {
    static const CorpusRuns runs = make_runs();
    return runs;
}
