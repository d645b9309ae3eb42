// Making a cell picture, per drawn segment: the fast path against a plain
// integer line loop (the floor) and against one QPainter call per segment.

#include "bench/corpus_runs.h"
#include "bench/ratio_report.h"
#include "interp/cell_picture.h"
#include "interp/turtle.h"
#include "platform/painter_surface.h"
#include "tests/perf/reference_turtle.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int kCell = 88;

void BM_PictureFloor(benchmark::State& bench) {
    const CorpusRuns& runs = corpus_runs();
    std::vector<std::uint32_t> pixels(kCell * kCell);
    for (auto _ : bench) {
        for (const auto& segments : runs.segments) {
            draw_segments_floor(segments, 0xFF000000u, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    bench.counters[kItemsCounter] = runs.total_segments;
}
BENCHMARK(BM_PictureFloor)->Name("picture/floor")->Unit(benchmark::kMillisecond)->UseRealTime();

// QPainter's share alone: the recorded segments, one drawLine each.
void BM_PictureQPainterLines(benchmark::State& bench) {
    const CorpusRuns& runs = corpus_runs();
    QImage image(kCell, kCell, QImage::Format_RGB32);
    for (auto _ : bench) {
        for (const auto& segments : runs.segments) {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 0));
            for (const Segment& s : segments) {
                painter.drawLine(QPoint(s.x0, s.y0), QPoint(s.x1, s.y1));
            }
        }
    }
    bench.counters[kItemsCounter] = runs.total_segments;
}
BENCHMARK(BM_PictureQPainterLines)
    ->Name("picture/qpainter-lines")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The straightforward cell picture: cos and sin per move, two runs, and a
// QPainter surface.
void BM_PictureStraightforward(benchmark::State& bench) {
    const CorpusRuns& runs = corpus_runs();
    QImage image(kCell, kCell, QImage::Format_RGB32);
    for (auto _ : bench) {
        for (const ExprNode* program : runs.programs) {
            image.fill(Qt::white);
            QPainter painter(&image);
            zorvane::PainterSurface surface(painter);
            reference_draw_fitted(&surface, TurtleStart{}, program, kCell, kCell);
        }
    }
    bench.counters[kItemsCounter] = runs.total_segments;
}
BENCHMARK(BM_PictureStraightforward)
    ->Name("picture/straightforward")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

namespace {

// The cells' way: one recording walk, the fit, the replay into the pixels.
void BM_PictureFast(benchmark::State& bench) {
    const CorpusRuns& runs = corpus_runs();
    CellImage cell;
    MoveLog log;
    for (auto _ : bench) {
        for (const ExprNode* program : runs.programs) {
            make_cell_picture(TurtleStart{}, program, &log, &cell);
            benchmark::DoNotOptimize(cell.pixels);
        }
    }
    bench.counters[kItemsCounter] = runs.total_segments;
}
BENCHMARK(BM_PictureFast)->Name("picture/fast")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
