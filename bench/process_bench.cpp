// zorvane-cli as a user runs it, a child process, against what it stands in
// for: `evolve` against the driver's Evolves in this process, `sheet` against
// Ghostscript drawing the same lifers from their EPS files.

#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "interp/turtle.h"
#include "output/eps.h"
#include "output/pop_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; it is passed on so that the child gets
// this process's environment.
extern char** environ;

namespace {

// A small sheet, where Ghostscript's start-up is a good part of its time,
// and a large one, where it is not.
constexpr int kSheetSizes[] = {480, 4800};

// True when the program ran and exited with 0; its output goes to /dev/null.
bool run_quietly(const std::vector<std::string>& args) {
    // Holds pointers into the strings of `args`, which therefore have to stay unchanged until the
    // spawn is done. The cast only meets the parameter type of posix_spawnp.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument list has no length of its own; the null pointer ends it.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Looks a bare name such as "gs" or "rm" up in PATH, while a name with a slash is used as a
    // path. It returns an error number, with 0 for success.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order of the tests matters: without a successful spawn there is no child to wait for,
    // and `status` means something only once waitpid has returned this pid. A child ended by a
    // signal fails WIFEXITED and counts as a failure.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A scratch folder with lifers grown at the default settings from seed 0.5:
// one population file, and one EPS file per lifer as Save Turtle PostScript
// writes it.
struct SheetFiles {
    std::string folder;
    // Input of the zorvane-cli sheet; the `eps` files are Ghostscript's. Both are written from one
    // population, so the two programs draw the same lifers.
    std::string population;
    std::vector<std::string> eps;

    explicit SheetFiles(int lifers) {
        char name[] = "/tmp/zorvane-bench-XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        population = folder + "/sheet.lpf";
        PopParams params = default_pop_params();
        params.pop_size = lifers;
        const PopulationPtr pop = new_population(params);
        RandomStream random;
        random.seed_random(0.5);
        random_population(random, pop.get());
        std::FILE* stream = std::fopen(population.c_str(), "w");
        write_pop(stream, *pop);
        // Closing writes out the buffered text, which the child processes need to find in the
        // file.
        std::fclose(stream);
        for (int i = 0; i < pop->params.pop_size; ++i) {
            // write_eps takes the bounds as an argument, so each program runs once in measure mode
            // before its file is written.
            const TurtleStart start;
            const Rect bounds =
                run_turtle(nullptr, start, pop->lifers[i].program, RunMode::Measure).bounds;
            eps.push_back(folder + "/lifer" + std::to_string(i) + ".eps");
            std::FILE* file = std::fopen(eps.back().c_str(), "w");
            write_eps(file, pop->lifers[i].program, bounds, start.max_steps);
            std::fclose(file);
        }
    }
    ~SheetFiles() {
        const std::vector<std::string> remove = {"rm", "-rf", folder};
        run_quietly(remove);
    }
};

// Made once per size, when a benchmark first needs it.
const SheetFiles& sheet_files(int lifers) {
    static std::map<int, SheetFiles> files;
    // try_emplace builds the files in place, and only for a size not seen before. That matters
    // because the destructor removes the folder: a temporary or a copy would take the files with
    // it. Map entries do not move, so the returned reference stays valid as other sizes are added.
    return files.try_emplace(lifers, lifers).first->second;
}

// One iteration is one whole child process, start-up included. The first failure ends the
// benchmark, and the reporter then leaves it out of its figures.
void run_or_fail(benchmark::State& bench, const std::vector<std::string>& args) {
    for (auto _ : bench) {
        if (!run_quietly(args)) {
            bench.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
    }
}

void BM_CliEvolve(benchmark::State& bench) {
    // Only the folder is needed here, and asking for it before the loop keeps its making out of
    // the timing.
    const std::string out = sheet_files(kSheetSizes[0]).folder + "/evolved.lpf";
    run_or_fail(bench, {ZORVANE_CLI_PATH, "evolve", "--turtles", "4800", "--generations", "5",
                        "--seed", "0.5", "-o", out});
    // Lifers of one generation, so the ns/lifer figure covers all five generations together.
    bench.counters[kItemsCounter] = 4800;
}
BENCHMARK(BM_CliEvolve)->Name(kCliEvolveName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliLongEvolve(benchmark::State& bench) {
    const std::string out = sheet_files(kSheetSizes[0]).folder + "/evolved-long.lpf";
    run_or_fail(bench,
                {ZORVANE_CLI_PATH, "evolve", "--generations", "1000", "--seed", "0.5", "-o", out});
    bench.counters[kItemsCounter] = 48;
}
BENCHMARK(BM_CliLongEvolve)->Name(kCliLongEvolveName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliSheet(benchmark::State& bench, int lifers) {
    const SheetFiles& files = sheet_files(lifers);
    run_or_fail(bench, {ZORVANE_CLI_PATH, "sheet", files.population, "-o",
                        files.folder + "/sheet.png", "--columns", "10"});
    bench.counters[kItemsCounter] = lifers;
}

void BM_GhostscriptSheet(benchmark::State& bench, int lifers) {
    const SheetFiles& files = sheet_files(lifers);
    // -dNOPAUSE and -dBATCH keep Ghostscript from waiting for input between pages and after the
    // last file. The %04d in the output name becomes the page number, giving each page its own
    // picture.
    std::vector<std::string> args = {"gs",
                                     "-q",
                                     "-dNOPAUSE",
                                     "-dBATCH",
                                     "-sDEVICE=png16m",
                                     "-r9",
                                     "-sOutputFile=" + files.folder + "/gs%04d.png"};
    // The files follow the options, because Ghostscript handles its arguments in order.
    args.insert(args.end(), files.eps.begin(), files.eps.end());
    run_or_fail(bench, args);
    bench.counters[kItemsCounter] = lifers;
}

void register_sheets() {
    for (const int lifers : kSheetSizes) {
        benchmark::RegisterBenchmark(cli_sheet_name(lifers).c_str(), BM_CliSheet, lifers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(ghostscript_sheet_name(lifers).c_str(), BM_GhostscriptSheet,
                                     lifers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// The comma expression registers the sheets during static initialization, so they are known before
// main runs the benchmarks.
const bool registered = (register_sheets(), true);

} // namespace

// The registration and the table in main both take the name from here, for example
// "process/cli-sheet-480", so they cannot drift apart.
std::string cli_sheet_name(int lifers) {
    return "process/cli-sheet-" + std::to_string(lifers);
}

std::string ghostscript_sheet_name(int lifers) {
    return "process/gs-" + std::to_string(lifers) + "-eps";
}
