// zorvane-cli stats: one measure run from the windows' initial turtle, and
// everything it counted, as one line of JSON.

#include "cli/commands.h"
#include "cli/json_object.h"
#include "cli/options.h"
#include "cli/program_source.h"
#include "cli/program_text.h"
#include "cli/report.h"
#include "evolve/fitness.h"
#include "interp/turtle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] =
    "Usage: zorvane-cli stats PROGRAM [--max-steps N] [--multipliers F,T,L,C,R,P]\n"
    "\n"
    "Runs the program once in measure mode from the windows' initial turtle\n"
    "(heading 0, pen down, black) and prints one JSON object on one line: the\n"
    "counters, the final turtle, the bounds [left, top, right, bottom], whether\n"
    "the run completed, its fitness, the tree's size and the program's text.\n"
    "\n"
    "PROGRAM is one of:\n"
    "  FILE                a turtle file (a header line, then the program)\n"
    "  --expr TEXT         program text, such as '( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )'\n"
    "  POP.lpf --lifer N   lifer N (from 0) of a population file\n"
    "\n"
    "Options:\n"
    "  --max-steps N       the step limit (default 10240)\n"
    "  --multipliers ...   the six fitness multipliers, forward, turns, loops,\n"
    "                      colours, repeats, repetitions, each from 0 to 1\n"
    "                      (default 0.5,0.3,0.2,0.1,0.1,0.05)\n";

const OptionSpec kOptions[] = {{"--max-steps"}, {"--multipliers"}};

std::string stats_json(const TurtleState& state, const Rect& bounds, bool completed, double fitness,
                       const ExprNode* program) {
    JsonObject json;
    json.add_integer("steps", state.steps);
    json.add_integer("turns", state.turns);
    json.add_integer("right_turns", state.right_turns);
    json.add_integer("left_turns", state.left_turns);
    json.add_integer("loops", state.loops);
    json.add_integer("pos_loops", state.pos_loops);
    json.add_integer("neg_loops", state.neg_loops);
    json.add_integer("color_changes", state.color_changes);
    json.add_integer("repeat_blocks", state.repeat_blocks);
    json.add_integer("repetitions", state.repetitions);
    json.add_real("fwd_distance", state.fwd_distance);
    json.add_real("x", state.x);
    json.add_real("y", state.y);
    json.add_real("heading", state.heading);
    json.add_integer("pen_up", state.pen_up);
    json.add_integer("red", state.red);
    json.add_integer("green", state.green);
    json.add_integer("blue", state.blue);
    json.add_integers("bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom});
    json.add_bool("completed", completed);
    json.add_real("fitness", fitness);
    json.add_integer("nodes", count_nodes(program));
    json.add_integer("function_nodes", count_function_nodes(program));
    json.add_integer("depth", tree_depth(program));
    json.add_string("program", expr_line_text(program));
    return json.text();
}

} // namespace

int run_stats(int argc, char** argv) {
    ParsedArgs args;
    ProgramSource source;
    if (const auto done =
            parse_program_command_args("stats", kHelp, argc, argv, kOptions, &args, &source)) {
        return *done;
    }
    std::string problem;
    std::int64_t max_steps = 0;
    FitnessMultipliers multipliers;
    if (!max_steps_option(args, &max_steps, &problem) ||
        !multipliers_option(args, &multipliers, &problem)) {
        return usage_error("stats", problem);
    }
    const ExprTree program = read_program(source);
    if (program == nullptr) {
        return kExitBadInput;
    }
    TurtleState state = initial_turtle_state();
    state.max_steps = max_steps;
    Rect bounds{};
    const bool completed = run_turtle(nullptr, &state, program.get(), &bounds) != 0;
    const double fitness = evaluate_fitness(state, multipliers);
    const std::string line = stats_json(state, bounds, completed, fitness, program.get()) + "\n";
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        return input_error("standard output", std::strerror(errno));
    }
    return kExitOk;
}
