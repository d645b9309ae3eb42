// zorvane-cli favourites: the lifers a session keeps as favourites.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/json_object.h"
#include "cli/report.h"
#include "cli/session_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Names the keys of each output line, so it has to change together with the add calls in
// run_favourites().
const char kHelp[] = "Usage: zorvane-cli favourites RUN.zvs\n"
                     "\n"
                     "Prints the lifers the session keeps as favourites (Keep as Favourite in\n"
                     "the population window) as JSON Lines, by generation and lifer. Each line\n"
                     "holds generation, lifer (from 0), fitness (raw) and program, as the lifer\n"
                     "was when it was kept.\n";

} // namespace

int run_favourites(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("favourites", kHelp, argc, argv, {}, &args)) {
        return *done;
    }
    if (const auto wrong = one_session_argument("favourites", args)) {
        return *wrong;
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    // All lines are gathered before any is printed. A session error halfway through then leaves
    // standard output empty instead of ending in a partial list that looks whole.
    std::string lines;
    try {
        for (const FavouriteRecord& favourite : session->reader().favourites()) {
            JsonObject json;
            json.add_integer("generation", favourite.generation);
            json.add_integer("lifer", favourite.lifer);
            json.add_real("fitness", favourite.fitness);
            // The program is held through a pointer that may be null; such a favourite is still
            // listed, with an empty string, so each line has the same keys.
            json.add_string("program", favourite.program ? *favourite.program : std::string());
            lines += json.text() + "\n";
        }
    } catch (const SessionError& error) {
        return input_error(session->path(), error.what());
    }
    // fputs() may only fill the buffer, so a full disk or closed pipe can show up first at the
    // flush. Testing both keeps the exit code honest. A session without favourites prints nothing
    // and succeeds, unlike export.
    if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        return input_error("standard output", std::strerror(errno));
    }
    return kExitOk;
}
