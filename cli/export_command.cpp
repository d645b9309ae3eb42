// zorvane-cli export: one generation of a session as the population file
// Save Population writes.

#include "cli/cli_file_report.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "output/pop_file.h"

namespace {

// The two forms in the usage line are alternatives, and run_export() enforces that they are not
// combined.
const char kHelp[] =
    "Usage: zorvane-cli export RUN.zvs [--generation G | --favourites] -o OUT.lpf\n"
    "\n"
    "Writes generation G of the session (its newest state; the newest\n"
    "generation when G is not given) as the population file that Save\n"
    "Population writes at that generation. With --favourites, writes the\n"
    "lifers the session keeps as favourites instead, one line each, in the\n"
    "order 'zorvane-cli favourites' prints them.\n";

const OptionSpec kOptions[] = {{"-o"}, kGenerationOption, {"--favourites", true}};

// The favourites as a state of their own, one lifer each; nullopt after the
// message.
std::optional<StateRecord> favourites_state(SessionFile& session) {
    // Only the lifers are filled in; the other fields keep their defaults. The result has the type
    // read_session_state() gives, so one path turns either into a population.
    StateRecord kept;
    try {
        for (FavouriteRecord& favourite : session.reader().favourites()) {
            // Filled by position, so these values must keep the order of the record's fields. The
            // sixth, true, marks each favourite as live, whatever became of the lifer in its
            // generation.
            kept.lifers.push_back({favourite.program,
                                   favourite.program_id,
                                   favourite.fitness,
                                   0,
                                   favourite.nodes,
                                   true,
                                   {}});
        }
    } catch (const SessionError& error) {
        input_error(session.path(), error.what());
        return std::nullopt;
    }
    // An empty list is an error here because there would be no program to write; the check comes
    // before the output file is touched.
    if (kept.lifers.empty()) {
        input_error(session.path(), "the session keeps no favourites");
        return std::nullopt;
    }
    return kept;
}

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
    if (const auto wrong = one_session_argument("export", args)) {
        return *wrong;
    }
    const auto out = args.get("-o");
    if (!out) {
        return usage_error("export", "-o OUT.lpf names the population file to write");
    }
    const bool favourites = args.has("--favourites");
    // A favourite carries its own generation, so a generation number would have nothing to select.
    if (favourites && generation) {
        return usage_error("export", "--favourites and --generation exclude each other");
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    // Either call may come back empty, after its own message for the favourites. The line below
    // maps that to a null population, so a single test covers a failed read and a failed build.
    const auto state =
        favourites ? favourites_state(*session) : read_session_state(*session, generation);
    const PopulationPtr pop = state ? session_population(*session, *state) : nullptr;
    if (!pop) {
        return kExitBadInput;
    }
    CliFileReport report;
    // The session is only read; success depends on the save alone.
    return save_pop_file(*out, *pop, report) ? kExitOk : save_failed(report);
}
