// zorvane-cli history: a session's generations, one CSV row each.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "cli/session_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The column list in this text repeats the header line printed by run_history(), and the two have
// to stay the same.
const char kHelp[] = "Usage: zorvane-cli history RUN.zvs\n"
                     "\n"
                     "Prints the session's generations as CSV, one row per generation in the\n"
                     "order of their numbers: generation,parent,best,mean,worst,mean_nodes,live.\n"
                     "parent is the generation it was bred from (empty for a first generation);\n"
                     "best, mean and worst are raw fitness as bred, mean_nodes the mean program\n"
                     "size, live the live lifers of its newest state.\n";

} // namespace

int run_history(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("history", kHelp, argc, argv, {}, &args)) {
        return *done;
    }
    if (const auto wrong = one_session_argument("history", args)) {
        return *wrong;
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    // The records are fetched whole inside the try block, so a session error is reported before
    // any output and the formatting below needs no handler.
    std::vector<GenerationRecord> generations;
    try {
        generations = session->reader().generations();
    } catch (const SessionError& error) {
        return input_error(session->path(), error.what());
    }
    std::string csv = "generation,parent,best,mean,worst,mean_nodes,live\n";
    for (const GenerationRecord& g : generations) {
        // A generation without a parent leaves its field empty but keeps the comma, so the columns
        // stay aligned: generation 3 bred from 1 starts "3,1," and a first generation 0 starts
        // "0,,". Reals go through format_double() because std::to_string() would cut them to six
        // decimals.
        csv += std::to_string(g.number) + "," + (g.parent ? std::to_string(*g.parent) : "") + "," +
               format_double(g.best) + "," + format_double(g.mean) + "," + format_double(g.worst) +
               "," + format_double(g.mean_nodes) + "," + std::to_string(g.live) + "\n";
    }
    // Written in one piece and flushed at once, so that an output error is found while the exit
    // code can still tell it.
    if (std::fputs(csv.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        return input_error("standard output", std::strerror(errno));
    }
    return kExitOk;
}
