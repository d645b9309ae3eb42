// zorvane-cli render: one program's picture, or the program itself, in the
// format that the output file's extension names.

#include "cli/cli_file_report.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/program_source.h"
#include "cli/report.h"
#include "evolve/settings.h"
#include "output/eps.h"
#include "output/metafile.h"
#include "output/metafile_settings.h"
#include "output/pop_file.h"
#include "output/safe_save.h"
#include "output/turtle_file.h"
#include "platform/fitted_picture.h"

namespace {

const char kHelp[] =
    "Usage: zorvane-cli render PROGRAM -o OUT [--max-steps N] [--size WxH] [--pen W]\n"
    "                          [--map LM|HM|LE|HE|TX]\n"
    "\n"
    "Saves the program in the format of OUT's extension:\n"
    "  .png, .svg   the picture stretched over W x H pixels as the turtle editor\n"
    "               shows it (turtle +y up, the program's colours, on white)\n"
    "  .eps         Encapsulated PostScript that runs the program\n"
    "  .emf         an enhanced metafile, one turtle unit per logical unit\n"
    "  .txt         a turtle file\n"
    "  .lpf         a population file of one lifer\n"
    "\n"
    "PROGRAM is one of:\n"
    "  FILE                a turtle file (a header line, then the program)\n"
    "  --expr TEXT         program text, such as '( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )'\n"
    "  POP.lpf --lifer N   lifer N (from 0) of a population file\n"
    "\n"
    "Options:\n"
    "  -o OUT           the file to write\n"
    "  --max-steps N    the step limit of the picture (default 10240; PNG, SVG,\n"
    "                   EPS and EMF)\n"
    "  --size WxH       the picture's size in pixels (default 512x512; PNG, SVG)\n"
    "  --pen W          the pen width (PNG and SVG default 0, the thinnest line;\n"
    "                   EMF default 1)\n"
    "  --map CODE       the metafile's mapping mode (EMF only): LM 0.1 mm (default),\n"
    "                   HM 0.01 mm, LE 0.01 in, HE 0.001 in, TX device pixels\n";

// The options that belong to render alone. An option added here also needs a rule in
// option_applies, or it is accepted for every format.
const OptionSpec kOptions[] = {{"-o"}, {"--max-steps"}, {"--size"}, {"--pen"}, {"--map"}};

// What the command line asked for, filled and checked by request_from. The format has no value of
// its own until request_from sets it, so nothing may read it before that call has succeeded.
struct RenderRequest {
    std::string out;
    OutputFormat format;
    TurtleStart start;
    int width = kDefaultPictureSize;
    int height = kDefaultPictureSize;
    // Stays LM when --map is absent, the default that the help text states.
    std::string map_code = "LM";
};

// Which options each format uses; any other is a usage error.
bool option_applies(const std::string& option, OutputFormat format) {
    const bool picture = format == OutputFormat::Png || format == OutputFormat::Svg;
    if (option == "--size") {
        return picture;
    }
    if (option == "--pen") {
        return picture || format == OutputFormat::Emf;
    }
    if (option == "--map") {
        return format == OutputFormat::Emf;
    }
    // The turtle and population files hold the program itself, not a run of it, so a step limit
    // would have no effect on them.
    if (option == "--max-steps") {
        return format != OutputFormat::Txt && format != OutputFormat::Lpf;
    }
    // An option not named above, such as -o, goes with every format.
    return true;
}

// Turns the parsed options into a request. The format is settled first, because the check of the
// other options and the default pen width both depend on it. On false, problem holds the text for
// usage_error and the request may be only partly filled.
bool request_from(const ParsedArgs& args, RenderRequest* request, std::string* problem) {
    const auto out = args.get("-o");
    if (!out) {
        *problem = "-o OUT names the file to write";
        return false;
    }
    request->out = *out;
    request->format = output_format(*out);
    if (request->format == OutputFormat::Unknown) {
        *problem = "'" + *out + "' does not end in .png, .svg, .eps, .emf, .txt or .lpf";
        return false;
    }
    // Only options that were given are checked, so defaults never raise a complaint: "-o a.eps
    // --size 64x64" stops here with "--size does not apply to 'a.eps'", while "-o a.eps" alone
    // passes.
    for (const auto& [option, value] : args.values) {
        if (!option_applies(option, request->format)) {
            *problem = option + " does not apply to '" + *out + "'";
            return false;
        }
    }
    std::int64_t max_steps = 0;
    if (!max_steps_option(args, &max_steps, problem)) {
        return false;
    }
    request->start.max_steps = max_steps;
    // The default must be in place before --pen is read below, which then replaces it: an EMF file
    // without --pen gets width 1, a PNG or SVG gets 0.
    request->start.pen_width = request->format == OutputFormat::Emf ? 1 : 0;
    if (!size_option(args, &request->width, &request->height, problem)) {
        return false;
    }
    std::int64_t pen = 0;
    if (const auto text = args.get("--pen")) {
        // The metafile's limit on the pen holds for PNG and SVG too, so one range and one message
        // serve the three formats that take the option.
        if (!parse_integer(*text, 0, kMaxMetafilePenWidth, &pen)) {
            *problem = "--pen takes a whole number from 0 to " +
                       std::to_string(kMaxMetafilePenWidth) + ", not '" + *text + "'";
            return false;
        }
        request->start.pen_width = static_cast<std::int32_t>(pen);
    }
    if (const auto code = args.get("--map")) {
        // The comparison is exact, so "lm" is refused. save_render hands the code to
        // map_mode_for_code without another check.
        if (*code != "LM" && *code != "HM" && *code != "LE" && *code != "HE" && *code != "TX") {
            *problem = "--map takes LM, HM, LE, HE or TX, not '" + *code + "'";
            return false;
        }
        request->map_code = *code;
    }
    return true;
}

// Makes the whole file in memory before save_bytes is called, so that a picture that cannot be
// made leaves the output path untouched. Empty bytes are the one sign of failure for both formats.
bool save_picture(RenderRequest& request, const Tree& program, CliFileReport& report) {
    QByteArray bytes;
    if (request.format == OutputFormat::Svg) {
        bytes = zorvane::fitted_svg(request.start, program, QSize(request.width, request.height));
    } else {
        const QImage image =
            zorvane::fitted_image(request.start, program, QSize(request.width, request.height));
        // A null image skips the encoder and becomes empty bytes, so the check below covers a
        // failed drawing and a failed encoding alike.
        bytes = image.isNull() ? QByteArray() : zorvane::png_bytes(image);
    }
    if (bytes.isEmpty()) {
        report.alert("Could not make the picture of '" + request.out + "': not enough memory.");
        return false;
    }
    return save_bytes(request.out, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                      report);
}

bool save_one_lifer(const std::string& path, const Tree& program, CliFileReport& report) {
    PopParams params = default_pop_params();
    // Set before new_population sees the settings, so that the population is made for exactly the
    // one lifer filled in below.
    params.pop_size = 1;
    PopulationPtr pop = new_population(params);
    if (!pop) {
        report.alert("Could not save '" + path + "': not enough memory.");
        return false;
    }
    pop->lifers[0].program = program;
    return save_pop_file(path, *pop, report);
}

bool save_render(RenderRequest& request, const Tree& program, CliFileReport& report) {
    switch (request.format) {
    case OutputFormat::Png:
    case OutputFormat::Svg:
        return save_picture(request, program, report);
    case OutputFormat::Eps:
        return save_eps_path(request.out, request.start, program, report);
    case OutputFormat::Emf:
        // The pen width goes in twice, inside start and as an argument of its own. Both come from
        // the same field, so they agree.
        return save_metafile_path(request.out, request.start, program,
                                  map_mode_for_code(request.map_code), request.start.pen_width,
                                  report);
    case OutputFormat::Txt:
        return save_turtle_path(request.out, program, report);
    case OutputFormat::Lpf:
        return save_one_lifer(request.out, program, report);
    // request_from has already refused this value, so run_render does not get here. The false
    // below would come without an alert in the report.
    case OutputFormat::Unknown:
        break;
    }
    return false;
}

} // namespace

// Settles every usage error before the program is read and reads the program before anything is
// saved, so a wrong option gives exit code 2 even when the program is bad as well, and a bad
// program leaves the output file alone.
int run_render(int argc, char** argv) {
    ParsedArgs args;
    ProgramSource source;
    if (const auto done =
            parse_program_command_args("render", kHelp, argc, argv, kOptions, &args, &source)) {
        // A value here means that the command is already over, and is its exit code.
        return *done;
    }
    std::string problem;
    RenderRequest request;
    if (!request_from(args, &request, &problem)) {
        return usage_error("render", problem);
    }
    const Tree program = read_program(source);
    if (!program) {
        return kExitBadInput;
    }
    CliFileReport report;
    const bool saved = save_render(request, program, report);
    return saved ? kExitOk : save_failed(report);
}
