// zorvane-cli: Zorvane's programs, pictures and evolution without a window.

#include "cli/commands.h"
#include "cli/report.h"

#include <cstdio>
#include <cstring>

namespace {

// Picks a command by the first argument and hands it the rest of the line. The table kCommands
// feeds both the search in main and the list in print_overview, so one new row makes a command
// callable and listed. Help and version are answered before the table is searched, and a word
// found nowhere ends with the usage exit code.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

// The rows appear in the help in this order. The first matching name wins, so names must differ.
const Command kCommands[] = {
    {"stats", run_stats, "run a program once and print what the turtle did, as JSON"},
    {"evolve", run_evolve, "create a population, breed it, and save it"},
    {"render", run_render, "save a program's picture: PNG, SVG, EPS, EMF, or as a file"},
    {"sheet", run_sheet, "draw a population file as the window's grid, in one PNG"},
    {"history", run_history, "a session's generations and their fitness, as CSV"},
    {"export", run_export, "save one generation of a session as a population file"},
    {"lineage", run_lineage, "a session lifer's ancestors back to the first generation"},
    {"animate", run_animate, "save a program drawing itself: animated SVG, APNG or GIF"},
    {"timelapse", run_timelapse, "save a session's generations as an animation"},
    {"favourites", run_favourites, "the lifers a session keeps as favourites, as JSON"},
    {"gallery", run_gallery, "a session as a static site of its pictures, for any browser"},
};

void print_overview(std::FILE* stream) {
    std::fputs("Usage: zorvane-cli COMMAND [ARGUMENTS]\n\nCommands:\n", stream);
    for (const Command& command : kCommands) {
        std::fprintf(stream, "  %-9s %s\n", command.name, command.summary);
    }
    std::fputs("\nRun 'zorvane-cli COMMAND --help' for a command's arguments,\n"
               "'zorvane-cli --version' for the version.\n",
               stream);
}

} // namespace

int main(int argc, char** argv) {
    // The comparisons below read argv[1], so this test has to come first.
    if (argc < 2) {
        std::fputs("zorvane-cli: no command given (see 'zorvane-cli --help')\n", stderr);
        return kExitUsage;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        print_overview(stdout);
        return kExitOk;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        // The two literals are joined at compile time, so ZORVANE_VERSION must expand to a string
        // literal.
        std::puts("zorvane-cli " ZORVANE_VERSION);
        return kExitOk;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            // The shift makes the command's name its argv[0]: for "zorvane-cli stats a.txt" the
            // command gets argc 2 and "stats", "a.txt".
            return command.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "zorvane-cli: unknown command '%s' (see 'zorvane-cli --help')\n", argv[1]);
    return kExitUsage;
}
