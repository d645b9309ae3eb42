// zorvane-cli stats: one measure run from the windows' initial turtle, and
// everything it counted, as one line of JSON.

#include "cli/commands.h"
#include "cli/json_object.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/program_source.h"
#include "cli/report.h"
#include "evolve/fitness.h"
#include "interp/turtle.h"
#include "programs/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Usage: zorvane-cli stats PROGRAM [--max-steps N] [--multipliers F,T,L,C,R,P]\n"
    "       zorvane-cli stats POP.lpf|RUN.zvs [--generation G] [--best K] [OPTIONS]\n"
    "\n"
    "Runs the program once in measure mode from the windows' initial turtle\n"
    "(heading 0, pen down, black) and prints one JSON object on one line: the\n"
    "counters, the final turtle, the bounds [left, top, right, bottom], whether\n"
    "the run completed, its fitness, the tree's size and the program's text.\n"
    "Given a whole population, prints one such line per lifer, each starting\n"
    "with its index (\"lifer\").\n"
    "\n"
    "PROGRAM is one of:\n"
    "  FILE                a turtle file (a header line, then the program)\n"
    "  --expr TEXT         program text, such as '( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )'\n"
    "  POP.lpf --lifer N   lifer N (from 0) of a population file\n"
    "  RUN.zvs [--generation G] --lifer N\n"
    "                      lifer N of a session's generation G (default: its newest)\n"
    "A whole population is POP.lpf or RUN.zvs [--generation G] without --lifer.\n"
    "\n"
    "Options:\n"
    "  --max-steps N       the step limit (default 10240)\n"
    "  --multipliers ...   the six fitness multipliers, forward, turns, loops,\n"
    "                      colours, repeats, repetitions, each from 0 to 1\n"
    "                      (default 0.5,0.3,0.2,0.1,0.1,0.05; a session's own)\n"
    "  --best K            of a whole population, only the K fittest, fittest\n"
    "                      first (ties in lifer order)\n";

const OptionSpec kOptions[] = {{"--max-steps"}, {"--multipliers"}, {"--best"}};

// A finished line of output beside the fitness it is sorted by, so that ordering the lifers needs
// neither a second run nor a look into the JSON.
struct LiferStats {
    double fitness;
    std::string line;
};

// One measure run of the program; its JSON members go into json.
double add_stats(JsonObject& json, const Tree& program, std::int64_t max_steps,
                 const FitnessMultipliers& multipliers) {
    // The step limit is the only thing changed from the default start, so every program is
    // measured from the same turtle and the results can be compared.
    TurtleStart start;
    start.max_steps = max_steps;
    const TurtleResult result = run_turtle(nullptr, start, program, RunMode::Measure);
    const TurtleCounters& counters = result.counters;
    // Worked out from the counters alone, so one run serves both the counts and the fitness. The
    // value is also returned for population_stats to sort by.
    const double fitness = evaluate_fitness(counters, multipliers);
    json.add_integer("steps", counters.steps);
    json.add_integer("turns", counters.turns);
    json.add_integer("right_turns", counters.right_turns);
    json.add_integer("left_turns", counters.left_turns);
    json.add_integer("loops", counters.loops);
    json.add_integer("pos_loops", counters.pos_loops);
    json.add_integer("neg_loops", counters.neg_loops);
    json.add_integer("color_changes", counters.color_changes);
    json.add_integer("repeat_blocks", counters.repeat_blocks);
    json.add_integer("repetitions", counters.repetitions);
    json.add_real("fwd_distance", counters.fwd_distance);
    json.add_real("x", result.x);
    json.add_real("y", result.y);
    json.add_real("heading", result.heading);
    json.add_integer("pen_up", result.pen_up);
    json.add_integer("red", result.red);
    json.add_integer("green", result.green);
    json.add_integer("blue", result.blue);
    const Rect& bounds = result.bounds;
    // The order is the one the help text promises: left, top, right, bottom.
    json.add_integers("bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom});
    json.add_bool("completed", result.finished);
    json.add_real("fitness", fitness);
    // These describe the tree and not the run, so they cover the whole program even when the step
    // limit ended the run early.
    json.add_integer("nodes", count_nodes(program));
    json.add_integer("function_nodes", count_function_nodes(program));
    json.add_integer("depth", tree_depth(program));
    json.add_string("program", expr_line_text(program));
    return fitness;
}

// Writes the text and turns a failed write into exit code 1. The flush matters because output is
// buffered: without it, a full disk might show only after the command had returned success.
int print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        return input_error("standard output", std::strerror(errno));
    }
    return kExitOk;
}

// Measures every lifer, then sorts and cuts the list if --best was given. The multipliers are
// taken by value because a session's own may replace them here.
int population_stats(const ParsedArgs& args, const ProgramSource& source, std::int64_t max_steps,
                     FitnessMultipliers multipliers) {
    // Stays -1 when --best is absent. The option accepts only counts from 1, so best > 0 below
    // tells whether it was given.
    std::int64_t best = -1;
    if (const auto text = args.get("--best"); text && !parse_integer(*text, 1, INT32_MAX, &best)) {
        return usage_error("stats", "--best takes a count from 1, not '" + *text + "'");
    }
    PopulationPtr pop;
    std::vector<SourceLifer> lifers;
    std::optional<SessionSettings> session;
    if (!read_population_source(source, &pop, &lifers, &session)) {
        return kExitBadInput;
    }
    // An explicit --multipliers wins over the session's own, and those win over the defaults.
    // Without the test for the option, a session would silently override what the user typed.
    if (session && !args.has("--multipliers")) {
        multipliers = session->params.multipliers;
    }
    std::vector<LiferStats> rows;
    for (const SourceLifer& lifer : lifers) {
        JsonObject json;
        // Added before the other members so that each line starts with the lifer's index, as the
        // help text says.
        json.add_integer("lifer", lifer.index);
        const double fitness = add_stats(json, lifer.program, max_steps, multipliers);
        rows.push_back({fitness, json.text() + "\n"});
    }
    // Without --best the rows stay in the order in which the source gave the lifers.
    if (best > 0) {
        // A stable sort keeps ties in lifer order: with fitnesses 0.4, 0.9 and 0.4 for lifers 0, 1
        // and 2, --best 2 prints lifer 1 and then lifer 0.
        std::stable_sort(rows.begin(), rows.end(), [](const LiferStats& a, const LiferStats& b) {
            return a.fitness > b.fitness;
        });
        // The minimum keeps resize from growing the list, which would add blank rows when K
        // exceeds the population.
        rows.resize(std::min(rows.size(), static_cast<std::size_t>(best)));
    }
    // All lines are joined and printed at once, so nothing reaches standard output until every
    // lifer has been measured.
    std::string text;
    for (const LiferStats& row : rows) {
        text += row.line;
    }
    return print(text);
}

} // namespace

// Checks the options shared by both forms of the command, then splits: a whole population goes to
// population_stats, which reads --best itself, and a single program is measured here and printed
// as one line without a lifer index.
int run_stats(int argc, char** argv) {
    ParsedArgs args;
    ProgramSource source;
    if (const auto done = parse_program_command_args("stats", kHelp, argc, argv, kOptions, &args,
                                                     &source, true)) {
        return *done;
    }
    std::string problem;
    std::int64_t max_steps = 0;
    FitnessMultipliers multipliers;
    if (!max_steps_option(args, &max_steps, &problem) ||
        !multipliers_option(args, &multipliers, &problem)) {
        return usage_error("stats", problem);
    }
    if (source.kind == ProgramSource::WholePopulation) {
        return population_stats(args, source, max_steps, multipliers);
    }
    // Refused before the program is read, so the usage error comes first even when the program
    // could not be read either.
    if (args.has("--best")) {
        return usage_error("stats", "--best goes with a whole population");
    }
    const Tree program = read_program(source);
    if (!program) {
        return kExitBadInput;
    }
    JsonObject json;
    // The returned fitness is not needed here, since it is already a member of the JSON.
    add_stats(json, program, max_steps, multipliers);
    return print(json.text() + "\n");
}
