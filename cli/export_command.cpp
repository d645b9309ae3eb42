// zorvane-cli export: one generation of a session as the population file
// Save Population writes.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/file_report.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "output/pop_file.h"

namespace {

const char kHelp[] = "Usage: zorvane-cli export RUN.zvs [--generation G] -o OUT.lpf\n"
                     "\n"
                     "Writes generation G of the session (its newest state; the newest\n"
                     "generation when G is not given) as the population file that Save\n"
                     "Population writes at that generation.\n";

const OptionSpec kOptions[] = {{"-o"}, kGenerationOption};

} // namespace

int run_export(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("export", kHelp, argc, argv, kOptions, &args)) {
        return *done;
    }
    std::optional<int> generation;
    std::string problem;
    if (!generation_option(args, &generation, &problem)) {
        return usage_error("export", problem);
    }
    if (args.positionals.size() != 1) {
        return usage_error("export", args.positionals.empty() ? "no RUN.zvs given"
                                                              : "more than one file given");
    }
    const auto out = args.get("-o");
    if (!out) {
        return usage_error("export", "-o OUT.lpf names the population file to write");
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    const auto state = read_session_state(*session, generation);
    if (!state) {
        return kExitBadInput;
    }
    const PopulationPtr pop = session_population(*session, *state);
    if (!pop) {
        return kExitBadInput;
    }
    CliFileReport report;
    return save_pop_file(*out, *pop, report) ? kExitOk : save_failed(report);
}
