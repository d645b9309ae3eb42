// A turtle drawing itself: the whole animation (the frames cut from one draw
// run, each drawn by adding its new lines to the last, then encoded) against
// the encoding of the very same frames alone, made beforehand.

#include "bench/ratio_report.h"
#include "platform/animation.h"
#include "programs/reader.h"

#include <benchmark/benchmark.h>

namespace {

using zorvane::AnimationFormat;

// 10240 steps of short lines in a slowly turning ring, its colour changing.
constexpr char kProgram[] = "( REPEAT_100 ( REPEAT_100 ( FWD_10 ) ( RIGHT_45 ) ( RIGHT_1 ) "
                            "( GRN_1 ) ) ( RED_3 ) )";
const QSize kSize(512, 512);

struct Frame {
    QImage image;
    QRect changed;
    int milliseconds;
};

// The default 5 s at 25 frames a second, drawn once and kept.
const std::vector<Frame>& drawn_frames() {
    static const std::vector<Frame> frames = [] {
        const ExprTree program = parse_expr(kProgram);
        const zorvane::AnimationTiming timing;
        const DrawingFrames drawing =
            drawing_frames(TurtleStart{}, program.get(), kSize.width(), kSize.height(),
                           zorvane::drawing_frame_count(AnimationFormat::Png, timing));
        std::vector<Frame> kept;
        zorvane::for_each_drawing_frame(drawing, kSize, timing,
                                        [&](const QImage& image, const QRect& changed, int ms) {
                                            kept.push_back({image.copy(), changed, ms});
                                            return true;
                                        });
        return kept;
    }();
    return frames;
}

void BM_Animation(benchmark::State& bench, AnimationFormat format) {
    const ExprTree program = parse_expr(kProgram);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(
            zorvane::turtle_animation(format, TurtleStart{}, program.get(), kSize, {}));
    }
    bench.counters[kItemsCounter] = static_cast<double>(drawn_frames().size());
}

void BM_EncodeFrames(benchmark::State& bench, AnimationFormat format) {
    const std::vector<Frame>& frames = drawn_frames();
    for (auto _ : bench) {
        zorvane::AnimationWriter writer(format, kSize);
        for (const Frame& frame : frames) {
            writer.add_frame(frame.image, frame.milliseconds, frame.changed);
        }
        benchmark::DoNotOptimize(writer.finish());
    }
    bench.counters[kItemsCounter] = static_cast<double>(frames.size());
}

BENCHMARK_CAPTURE(BM_Animation, apng, AnimationFormat::Png)
    ->Name("animation/apng")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_EncodeFrames, apng, AnimationFormat::Png)
    ->Name("animation/apng-frames-encoded")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Animation, gif, AnimationFormat::Gif)
    ->Name("animation/gif")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_EncodeFrames, gif, AnimationFormat::Gif)
    ->Name("animation/gif-frames-encoded")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
