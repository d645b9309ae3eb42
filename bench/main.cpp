// Runs every benchmark, then prints each figure against its floor or
// baseline from the same run.

#include "bench/ratio_report.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // QPainter on a QImage needs no display, only the offscreen platform.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter({
        {"Interpreter, measure mode", "interp/measure", "interp/floor", "ns/step",
         Comparison::TimeRatio},
        {"Picture making vs floor", "picture/fast", "picture/floor", "ns/segment",
         Comparison::TimeRatio},
        {"Picture making vs QPainter per segment", "picture/fast", "picture/qpainter-lines",
         "ns/segment", Comparison::SpeedUp},
        {"Picture making vs straightforward cells", "picture/fast", "picture/straightforward",
         "ns/segment", Comparison::SpeedUp},
        {"Population file, read", "file/read", "", "MB/s", Comparison::Throughput},
        {"Population file, write", "file/write", "", "MB/s", Comparison::Throughput},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
