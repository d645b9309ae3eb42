// zorvane-cli timelapse: a session's line of generations, one frame each.

#include "cli/cli_file_report.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "output/safe_save.h"
#include "platform/timelapse.h"

namespace {

const char kHelp[] = "Usage: zorvane-cli timelapse RUN.zvs -o OUT [--generation G] [--grid]\n"
                     "\n"
                     "Saves one frame per generation along the line from generation 0 to G (the\n"
                     "newest generation when G is not given), each generation as the state its\n"
                     "child on the line was bred from (G as its newest state). A frame shows the\n"
                     "generation's fittest lifer in 512 x 512 pixels, or with --grid its whole\n"
                     "grid as the window draws it, ten cells a row; the generation's number and\n"
                     "best raw fitness are in the top left corner. Each frame shows for 0.2\n"
                     "seconds, the last one a second more, played for ever. The format follows\n"
                     "OUT's extension: .svg (an animated SVG of PNG pictures, no script), .png\n"
                     "(an animated PNG) or .gif.\n";

const OptionSpec kOptions[] = {{"-o"}, kGenerationOption, {"--grid", true}};

} // namespace

// Settles all usage errors before the session is opened, then builds the whole animation in memory
// and saves it last. A failure while the frames are made therefore leaves any earlier output file
// as it was.
int run_timelapse(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("timelapse", kHelp, argc, argv, kOptions, &args)) {
        return *done;
    }
    // Stays empty when --generation is absent. The newest generation can be looked up only once
    // the session is open, so the choice is made further down.
    std::optional<int> generation;
    std::string problem;
    if (!generation_option(args, &generation, &problem)) {
        return usage_error("timelapse", problem);
    }
    if (const auto wrong = one_session_argument("timelapse", args)) {
        return *wrong;
    }
    const auto out = args.get("-o");
    zorvane::AnimationFormat format{};
    if (!out) {
        return usage_error("timelapse", "-o OUT names the file to write");
    }
    // The extension alone picks the format. It is tested before the session is opened, so a wrong
    // name costs no reading.
    if (!zorvane::animation_format(*out, &format)) {
        return usage_error("timelapse", "'" + *out + "' does not end in .svg, .png or .gif");
    }
    const auto session = open_session_input(args.positionals[0]);
    // open_session_input has already printed the reason, so only the exit code is left to give.
    if (!session) {
        return kExitBadInput;
    }
    std::vector<unsigned char> bytes;
    // Covers the making of the frames as well as the lookup of the generation, because both read
    // from the session and can meet a SessionError. The message names the session file, not the
    // output.
    try {
        SessionReader& reader = session->reader();
        bytes = zorvane::session_timelapse(reader,
                                           generation ? *generation : reader.newest_generation(),
                                           args.has("--grid"), format);
    } catch (const SessionError& error) {
        return input_error(session->path(), error.what());
    }
    CliFileReport report;
    // Empty bytes mean that memory ran out. The alert goes into the report before save_failed
    // turns the report into the exit code, the same path that a failed save takes below.
    if (bytes.empty()) {
        report.alert("Could not make the timelapse '" + *out + "': not enough memory.");
        return save_failed(report);
    }
    return save_bytes(*out, bytes.data(), bytes.size(), report) ? kExitOk : save_failed(report);
}
