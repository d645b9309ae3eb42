// Runs every benchmark, then prints each figure against its floor or
// baseline from the same run.

#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "parallel/parallel_for.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Time per lifer of each growth row, a column per session length.
Grid growth_grid() {
    // The last text stands in for cells that are deliberately not measured. Columns are filled
    // here and cells further down, both by walking kGrowthGenerations in order; the printer pairs
    // them by position alone, so the two loops must keep the same order.
    Grid grid{"How cost grows", "ns/lifer", {}, {}, "left out (too slow)"};
    for (const int generations : kGrowthGenerations) {
        grid.columns.push_back(std::to_string(generations) + " generations");
    }
    // These run parallel to kGrowthRows: the same index picks the title here and the benchmark
    // name below, so a reordering there has to be repeated here.
    const char* titles[] = {"Evolve", "Journal's write of one generation", "Open Session",
                            "Lineage of one lifer"};
    // Stops the build when a row is added on one side only. It compares counts, so two swapped
    // titles would still compile.
    static_assert(std::size(titles) == std::size(kGrowthRows));
    for (std::size_t row = 0; row < std::size(titles); ++row) {
        for (const int lifers : kGrowthLifers) {
            // One line per pair of growth row and population size. The inner brackets build a
            // std::string first; without them the expression would add two plain character
            // pointers, which does not compile.
            Grid::Row& line = grid.rows.emplace_back(
                Grid::Row{titles[row] + (", " + std::to_string(lifers)) + " lifers", {}});
            for (const int generations : kGrowthGenerations) {
                // An empty name marks a combination that is left out, and the printer writes the
                // grid's "left out" text for it. A real name without a figure, as after a filtered
                // run, gives a blank cell instead, so the two cases stay apart in the table.
                line.cells.push_back(growth_too_slow(kGrowthRows[row], lifers, generations)
                                         ? std::string()
                                         : growth_name(kGrowthRows[row], lifers, generations));
            }
        }
    }
    return grid;
}

} // namespace

// The order of the steps matters: the platform variable is set before the application object reads
// it, that object exists before a benchmark paints, and the benchmark flags are parsed before the
// run starts.
int main(int argc, char** argv) {
    // QPainter on a QImage needs no display, only the offscreen platform.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // QGuiApplication keeps a reference to this count, so it has to live as long as the
    // application. At 1 it shows Qt the program name alone, which leaves the flags in argv for the
    // benchmark library.
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    // Removes the flags it recognises from argv and lowers argc, so what remains after the program
    // name is unknown to it.
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program here with a failing exit code, before a long run with the
    // wrong settings.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // This count goes into the benchmark names as well as the efficiency sums. The names have to
    // match the registered ones exactly, since figures are looked up by name.
    const int all = hardware_threads();
    const std::string cores = std::to_string(all) + " threads";
    // Each entry gives a title, the measured name, the reference name, a unit and the kind of
    // comparison; some kinds add a thread count, a second reference or a pair of ceiling names.
    // Rows print in this order. A row is dropped silently when a benchmark it needs has no figure,
    // so a filtered run prints a shorter table, and so does a misspelt name. PlainTime and
    // Throughput use no reference, hence their empty ones. The unit is only a label: the reporter
    // computes nanoseconds per item, or millions of items per second for Throughput, whatever the
    // text says.
    RatioReporter reporter(
        {
            {"Empty parallel call on the pool vs starting its threads", kEmptyCallName,
             kThreadStartsName, "ns/call", Comparison::SpeedUp},
            {"Interpreter, measure mode", "interp/measure", "interp/floor", "ns/step",
             Comparison::TimeRatio},
            {"Picture making vs floor", "picture/fast", "picture/floor", "ns/segment",
             Comparison::TimeRatio},
            {"Picture making vs interpreter floor + picture floor", "picture/fast", "interp/floor",
             "ns/segment", Comparison::CombinedRatio, 1, "picture/floor"},
            {"Picture making vs QPainter per segment", "picture/fast", "picture/qpainter-lines",
             "ns/segment", Comparison::SpeedUp},
            {"Picture making vs straightforward cells", "picture/fast", "picture/straightforward",
             "ns/segment", Comparison::SpeedUp},
            {"Evolve, 48 lifers, 1 thread", evolve_name(48, 1, 1), "", "", Comparison::PlainTime},
            {"Evolve, 48 lifers, " + cores, evolve_name(48, all, 1), evolve_name(48, 1, 1), "",
             Comparison::Efficiency, all},
            {"Evolve, 48 lifers, " + cores + " vs 1 thread", evolve_name(48, all, 1),
             evolve_name(48, 1, 1), "ns/lifer", Comparison::TimeRatio},
            {"Evolve, 480 lifers, " + cores, evolve_name(480, all, 1), evolve_name(480, 1, 1), "",
             Comparison::Efficiency, all},
            {"Evolve, 480 lifers, " + cores + ", vs the machine's ceiling",
             evolve_name(480, all, 1), evolve_name(480, 1, 1), "", Comparison::CeilingShare, all,
             "", scaling_name(all), scaling_name(1)},
            {"Evolve, 4800 lifers, " + cores, evolve_name(4800, all, 1), evolve_name(4800, 1, 1),
             "", Comparison::Efficiency, all},
            {"Breeding alone, 4800 lifers, " + cores, "evolve/4800/breeding-only", "", "",
             Comparison::PlainTime},
            {"Evolve Five Generations, 480 lifers, " + cores, evolve_name(480, all, 5),
             evolve_name(480, 1, 5), "", Comparison::Efficiency, all},
            {"Evolve Five Generations, 480 lifers, " + cores + ", vs the machine's ceiling",
             evolve_name(480, all, 5), evolve_name(480, 1, 5), "", Comparison::CeilingShare, all,
             "", scaling_name(all), scaling_name(1)},
            {"Compute only (the machine's ceiling), " + cores, scaling_name(all), scaling_name(1),
             "", Comparison::Efficiency, all},
            {"Journal's write of one generation vs Evolve, 48 lifers", journal_write_name(48),
             evolve_name(48, all, 1), "ns/lifer", Comparison::TimeRatio},
            {"Journal's write of one generation vs Evolve, 4800 lifers", journal_write_name(4800),
             evolve_name(4800, all, 1), "ns/lifer", Comparison::TimeRatio},
            {"Evolve with scoring's texts for the journal vs without, 48 lifers",
             journal_evolve_name(48, true), journal_evolve_name(48, false), "ns/lifer",
             Comparison::TimeRatio},
            {"Evolve with scoring's texts for the journal vs without, 4800 lifers",
             journal_evolve_name(4800, true), journal_evolve_name(4800, false), "ns/lifer",
             Comparison::TimeRatio},
            {"zorvane-cli evolve --turtles 4800 --generations 5 vs five driver Evolves",
             kCliEvolveName, kFiveEvolvesName, "ns/lifer", Comparison::TimeRatio},
            {"zorvane-cli evolve --generations 1000, 48 lifers", kCliLongEvolveName, "", "",
             Comparison::PlainTime},
            {"zorvane-cli sheet of 480 lifers vs Ghostscript on their EPS files",
             cli_sheet_name(480), ghostscript_sheet_name(480), "ns/lifer", Comparison::SpeedUp},
            {"zorvane-cli sheet of 4800 lifers vs Ghostscript on their EPS files",
             cli_sheet_name(4800), ghostscript_sheet_name(4800), "ns/lifer", Comparison::SpeedUp},
            {"Gallery of 40 generations vs drawing its distinct programs as SVG", kGalleryWriteName,
             kGalleryPicturesName, "ns/program", Comparison::TimeRatio},
            {"Open Session, 4800 lifers, vs exporting its generation", kSessionOpenName,
             kSessionExportName, "ns/lifer", Comparison::TimeRatio},
            {"History open, 4800 lifers x 9 generations, vs exporting the newest", kHistoryOpenName,
             kSessionExportName, "ns/lifer", Comparison::TimeRatio},
            {"Lineage of generation 1000 vs decoding its programs once each", kLineageName,
             kLineageDecodeName, "ns/program", Comparison::TimeRatio},
            {"Lineage window's first screen, generation 1000 (ms)", kLineageFirstScreenName, "", "",
             Comparison::PlainTime},
            {"Lineage window's first screen vs decoding its programs once each",
             kLineageFirstScreenName, kFirstScreenDecodeName, "ns/program", Comparison::TimeRatio},
            {"Population file, read", "file/read", "", "MB/s", Comparison::Throughput},
            {"Population file, token scan (the read's floor)", "file/token-scan", "", "MB/s",
             Comparison::Throughput},
            {"Population file, read vs token scan", "file/read", "file/token-scan", "ns/byte",
             Comparison::TimeRatio},
            {"Population file, write", "file/write", "", "MB/s", Comparison::Throughput},
            {"Turtle animation, APNG, vs encoding its frames alone", "animation/apng",
             "animation/apng-frames-encoded", "ns/frame", Comparison::TimeRatio},
            {"Turtle animation, GIF, vs encoding its frames alone", "animation/gif",
             "animation/gif-frames-encoded", "ns/frame", Comparison::TimeRatio},
        },
        {growth_grid()});
    // The reporter takes the place of the library's default console output. It collects figures as
    // the runs are reported and prints the tables when the library finalizes it after the last
    // one, so nothing more has to be called for them.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
