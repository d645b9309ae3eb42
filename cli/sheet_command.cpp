// zorvane-cli sheet: a population file drawn as the population window's grid.

#include "cli/cli_file_report.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/output_format.h"
#include "cli/report.h"
#include "cli/sheet_image.h"
#include "output/safe_save.h"

namespace {

const char kHelp[] = "Usage: zorvane-cli sheet POP.lpf -o OUT.png [--columns C]\n"
                     "\n"
                     "Draws every program of a population file as the population window shows\n"
                     "it: 88 x 88 cells at a pitch of 100 pixels, the first at (6, 6), each\n"
                     "picture stretched over its cell in the program's colours and framed as a\n"
                     "live turtle. Saves the grid as one PNG, 100 pixels per column and row.\n"
                     "\n"
                     "Options:\n"
                     "  -o OUT.png      the image to write\n"
                     "  --columns C     cells per row, from 1 (default 10; never more than the\n"
                     "                  population has cells)\n";

const OptionSpec kOptions[] = {{"-o"}, {"--columns"}};

constexpr int kDefaultColumns = 10;

} // namespace

// Checks the arguments, loads the population, makes the PNG in memory and only then saves it, so a
// failure before the save leaves the output file untouched. Usage errors are all found before the
// population file is opened.
int run_sheet(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done = parse_command_args("sheet", kHelp, argc, argv, kOptions, &args)) {
        return *done;
    }
    if (args.positionals.size() != 1) {
        return usage_error("sheet", args.positionals.empty()
                                        ? "no population file given"
                                        : "more than one population file given");
    }
    const auto out = args.get("-o");
    // A missing -o and a name with another extension get the same message, since the sheet is
    // written as PNG only.
    if (!out || output_format(*out) != OutputFormat::Png) {
        return usage_error("sheet", "-o OUT.png names the image to write");
    }
    // Keeps the default when --columns is absent. The limit of 10000 bounds the image at 1000000
    // pixels across and keeps the later cast to int in range.
    std::int64_t columns = kDefaultColumns;
    if (const auto text = args.get("--columns");
        text && !parse_integer(*text, 1, 10000, &columns)) {
        return usage_error("sheet",
                           "--columns takes a whole number from 1 to 10000, not '" + *text + "'");
    }
    const std::string& path = args.positionals[0];
    int loaded = 0;
    PopulationPtr pop = read_population_file(path, &loaded);
    if (!pop) {
        return kExitBadInput;
    }
    // Must come before the columns are worked out: a count of 0 would make used_columns 0 and the
    // image 0 pixels wide.
    if (loaded == 0) {
        return input_error(path, "no programs in the file");
    }
    // A short population narrows the image instead of leaving empty columns: 7 programs with the
    // default of 10 make one row 700 pixels wide, while 25 programs make three rows of 1000
    // pixels, the last half filled.
    const int used_columns = static_cast<int>(columns < loaded ? columns : loaded);
    const std::vector<unsigned char> png = population_sheet_png(*pop, loaded, used_columns);
    // Empty bytes mean that memory ran out, so the message names the output file, not the
    // population file.
    if (png.empty()) {
        return input_error(*out,
                           "not enough memory for a sheet of " + std::to_string(loaded) + " cells");
    }
    CliFileReport report;
    if (!save_bytes(*out, png.data(), png.size(), report)) {
        return save_failed(report);
    }
    return kExitOk;
}
