// zorvane-cli animate: a program drawing itself, as an animated SVG, APNG or
// GIF.

#include "cli/cli_file_report.h"
#include "cli/commands.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/program_source.h"
#include "cli/report.h"
#include "output/safe_save.h"
#include "platform/animation.h"

namespace {

// The defaults and the range of --fps are written out by hand, so a change to kMaxFps or
// kDefaultPictureSize needs one here too.
const char kHelp[] =
    "Usage: zorvane-cli animate PROGRAM -o OUT [--size WxH] [--duration SECONDS]\n"
    "                           [--fps N] [--hold SECONDS] [--max-steps N]\n"
    "\n"
    "Saves the program drawing itself step by step, in the order the turtle\n"
    "draws, as the editor's step slider shows it but fitted throughout as the\n"
    "finished picture is; the last frame is the picture 'render' draws at that\n"
    "size. The format follows OUT's extension:\n"
    "  .svg   an animated SVG (SMIL, no script); each line appears at its time\n"
    "  .png   an animated PNG (APNG)\n"
    "  .gif   a GIF; a frame of more than 256 colours has them reduced\n"
    "All three play for ever.\n"
    "\n"
    "PROGRAM is one of:\n"
    "  FILE                a turtle file (a header line, then the program)\n"
    "  --expr TEXT         program text, such as '( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )'\n"
    "  POP.lpf --lifer N   lifer N (from 0) of a population file\n"
    "  RUN.zvs [--generation G] --lifer N\n"
    "                      lifer N of a session's generation (its newest when G\n"
    "                      is not given)\n"
    "\n"
    "Options:\n"
    "  -o OUT              the file to write\n"
    "  --size WxH          the picture's size in pixels (default 512x512)\n"
    "  --duration SECONDS  how long the drawing takes (default 5)\n"
    "  --fps N             frames a second, from 1 to 50 (default 25; PNG and GIF)\n"
    "  --hold SECONDS      how long the finished picture stays before the drawing\n"
    "                      starts again (default 1)\n"
    "  --max-steps N       the step limit of the picture (default 10240)\n";

// The options that pick the program, such as --expr and --lifer, are not in this table;
// run_animate gets their result as a ProgramSource.
const OptionSpec kOptions[] = {{"-o"},    {"--size"}, {"--duration"},
                               {"--fps"}, {"--hold"}, {"--max-steps"}};

// The upper limit of both --duration and --hold; each call gives its own lower limit.
constexpr double kMaxSeconds = 600;
constexpr int kMaxFps = 50; // browsers slow down GIF frames shorter than 2 hundredths

// What the command line asks for; the size and timing set here stand when their options are not
// given.
struct AnimateRequest {
    std::string out;
    zorvane::AnimationFormat format = zorvane::AnimationFormat::Svg;
    TurtleStart start;
    int width = kDefaultPictureSize;
    int height = kDefaultPictureSize;
    zorvane::AnimationTiming timing;
};

// An option not given leaves *seconds as it was and counts as success. The range is checked on the
// value already written there, so after a false return *seconds may hold the refused number.
bool seconds_option(const ParsedArgs& args, const char* name, double low, double* seconds,
                    std::string* problem) {
    const auto text = args.get(name);
    if (text && (!parse_real(*text, seconds) || *seconds < low || *seconds > kMaxSeconds)) {
        *problem = std::string(name) + " takes seconds from " + format_double(low) + " to " +
                   format_double(kMaxSeconds) + ", not '" + *text + "'";
        return false;
    }
    return true;
}

// Stops at the first fault with its message in *problem; the request may then be partly filled and
// must not be used.
bool request_from(const ParsedArgs& args, AnimateRequest* request, std::string* problem) {
    const auto out = args.get("-o");
    if (!out) {
        *problem = "-o OUT names the file to write";
        return false;
    }
    request->out = *out;
    if (!zorvane::animation_format(*out, &request->format)) {
        *problem = "'" + *out + "' does not end in .svg, .png or .gif";
        return false;
    }
    // Needs the format found just above. An animated SVG times its lines instead of showing
    // frames, so a frame rate is refused rather than ignored.
    if (request->format == zorvane::AnimationFormat::Svg && args.get("--fps")) {
        *problem = "--fps does not apply to '" + *out + "'";
        return false;
    }
    std::int64_t max_steps = 0;
    // The chain ends at the first option that fails, so *problem keeps that one's message. A hold
    // of 0 is allowed, but a drawing must take at least 0.01 seconds.
    if (!max_steps_option(args, &max_steps, problem) ||
        !size_option(args, &request->width, &request->height, problem) ||
        !seconds_option(args, "--duration", 0.01, &request->timing.duration, problem) ||
        !seconds_option(args, "--hold", 0, &request->timing.hold, problem)) {
        return false;
    }
    request->start.max_steps = max_steps;
    // Starts from the timing's own default, so that storing it back below changes nothing when
    // --fps is not given. The range of 1 to kMaxFps makes the later cast to int lossless.
    std::int64_t fps = request->timing.fps;
    if (const auto text = args.get("--fps"); text && !parse_integer(*text, 1, kMaxFps, &fps)) {
        *problem = "--fps takes a whole number from 1 to " + std::to_string(kMaxFps) + ", not '" +
                   *text + "'";
        return false;
    }
    request->timing.fps = static_cast<int>(fps);
    return true;
}

} // namespace

// The whole command line is checked before the program is read, and the animation is complete in
// memory before the save starts, so a usage fault or a failed animation never gets as far as
// writing OUT.
int run_animate(int argc, char** argv) {
    ParsedArgs args;
    ProgramSource source;
    // A value here is the exit code of a command that is already over.
    if (const auto done =
            parse_program_command_args("animate", kHelp, argc, argv, kOptions, &args, &source)) {
        return *done;
    }
    std::string problem;
    AnimateRequest request;
    if (!request_from(args, &request, &problem)) {
        return usage_error("animate", problem);
    }
    const Tree program = read_program(source);
    if (!program) {
        return kExitBadInput;
    }
    const std::vector<unsigned char> bytes =
        zorvane::turtle_animation(request.format, request.start, program,
                                  QSize(request.width, request.height), request.timing);
    CliFileReport report;
    // No bytes means that the animation failed. The alert goes through the report so that
    // save_failed prints it in the same form as a failed write.
    if (bytes.empty()) {
        report.alert("Could not make the animation of '" + request.out + "': not enough memory.");
        return save_failed(report);
    }
    // save_failed prints the report's last alert, so the reason for a failed save has to reach the
    // user through that same report.
    return save_bytes(request.out, bytes.data(), bytes.size(), report) ? kExitOk
                                                                       : save_failed(report);
}
