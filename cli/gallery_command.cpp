// zorvane-cli gallery: a session as a static site any browser opens from
// its folder.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "journal/session_gallery.h"

#include <filesystem>

namespace {

// The file names listed here are made by write_gallery(), not by this command, so a change there
// has to be carried over by hand.
const char kHelp[] =
    "Usage: zorvane-cli gallery RUN.zvs -o DIR\n"
    "\n"
    "Writes the session as a static site into DIR (made when it is not there),\n"
    "which opens from the folder in any browser, with no network and no script:\n"
    "  index.html          the settings, the fitness chart, the favourites, and\n"
    "                      the generations along the current line as rows of\n"
    "                      their fittest lifers, with the branches that leave it\n"
    "  generation-N.html   each generation's grid, and every lifer with its\n"
    "                      picture, program, raw fitness, nodes, how it came to be\n"
    "                      and links to the parents it inherits from\n"
    "  pictures/ID.svg     each distinct program's picture, drawn once\n";

const OptionSpec kOptions[] = {{"-o"}};

} // namespace

int run_gallery(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("gallery", kHelp, argc, argv, kOptions, &args)) {
        return *done;
    }
    if (const auto wrong = one_session_argument("gallery", args)) {
        return *wrong;
    }
    const auto out = args.get("-o");
    // An empty name is refused together with a missing one, since it names no folder.
    if (!out || out->empty()) {
        return usage_error("gallery", "-o DIR names the folder to write");
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    // Lives outside the try block so that it can be reported after the snapshot and the gallery
    // are gone.
    std::optional<GalleryFailure> failure;
    try {
        // The pages read the generations as they are written: all of one state.
        const ReadTransaction snapshot = session->reader().snapshot();
        // The gallery is given the session's reader, and the snapshot is declared before it, so it
        // stays open until the last page is written. The title is the file name without folder or
        // extension: runs/maze.zvs becomes maze.
        GallerySession gallery = session_gallery(
            session->reader(), std::filesystem::path(session->path()).stem().string());
        failure = write_gallery(gallery, *out);
    } catch (const SessionError& error) {
        // Two kinds of failure are kept apart. A session that cannot be read arrives as an
        // exception and is reported under the session's path; trouble with the output comes back
        // as a value naming the path it concerns.
        return input_error(session->path(), error.what());
    }
    if (failure) {
        return input_error(failure->path, failure->reason);
    }
    return kExitOk;
}
