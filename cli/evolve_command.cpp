// zorvane-cli evolve: what a population window does when it is created and
// then evolved, with every lifer live, and the result saved.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/evolution_run.h"
#include "cli/file_report.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/report.h"
#include "evolve/growth_limit.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "journal/session_journal.h"
#include "output/pop_file.h"
#include "output/safe_save.h"
#include "platform/tick.h"
#include "programs/error_log.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

const char kHelp[] =
    "Usage: zorvane-cli evolve [SETTINGS] [--seed S] [--generations G] [--from IN.lpf]\n"
    "                          [--stats OUT.csv] [--journal RUN.zvs] -o OUT.lpf\n"
    "\n"
    "Creates a population as New Population does, evolves it G times with every\n"
    "lifer live, and saves the last generation as a population file. The same\n"
    "seed and settings always give the same file.\n"
    "\n"
    "Options:\n"
    "  -o OUT.lpf        the population file to write\n"
    "  --seed S          seed of the random stream, from 0 up to (not including) 1;\n"
    "                    without it a seed is drawn from the clock and printed\n"
    "  --generations G   generations to breed (default 1; 0 keeps the first)\n"
    "  --from IN.lpf     programs that replace the first lifers, in file order,\n"
    "                    before the first fitness is taken\n"
    "  --stats OUT.csv   one row per generation, 0 included: best, mean and worst\n"
    "                    raw fitness, and mean nodes per program\n"
    "  --journal RUN.zvs a new session file that records every generation; a\n"
    "                    failed write is reported and breeding goes on\n"
    "\n"
    "SETTINGS, as the settings dialog takes them (defaults in brackets):\n"
    "  --turtles N    population size, even, at least 8 [48]\n"
    "  --depth N      depth of grown programs, at least 1 [9]\n"
    "  --children N   most children of a grown block or repeat [4]\n"
    "  --pcross P     crossover probability [0.8]\n"
    "  --pmutate P    probability of a fresh subtree in a crossover [0.2]\n"
    "  --pfnode P     probability of a function node [0.75]\n"
    "  --pcolor P     probability of a colour terminal [0.1]\n"
    "  --fwdmult M, --turnmult M, --loopmult M, --clrmult M, --rptmult M,\n"
    "  --repmult M    fitness multipliers [0.5, 0.3, 0.2, 0.1, 0.1, 0.05]\n"
    "Probabilities and multipliers run from 0 to 1 and are held in single\n"
    "precision, as the dialog's sliders hold them.\n";

struct TextSetting {
    const char* option;
    std::string PopSettings::*field;
};
const TextSetting kTextSettings[] = {{"--turtles", &PopSettings::turtles},
                                     {"--depth", &PopSettings::depth},
                                     {"--children", &PopSettings::children}};

struct FractionSetting {
    const char* option;
    float PopSettings::*field;
};
const FractionSetting kFractionSettings[] = {
    {"--pcross", &PopSettings::pcross},     {"--pmutate", &PopSettings::pmutate},
    {"--pfnode", &PopSettings::pfnode},     {"--pcolor", &PopSettings::pcolor},
    {"--fwdmult", &PopSettings::fwdmult},   {"--turnmult", &PopSettings::turnmult},
    {"--loopmult", &PopSettings::loopmult}, {"--clrmult", &PopSettings::clrmult},
    {"--rptmult", &PopSettings::rptmult},   {"--repmult", &PopSettings::repmult}};

const OptionSpec kRunOptions[] = {{"-o"},     {"--seed"},  {"--generations"},
                                  {"--from"}, {"--stats"}, {"--journal"}};

// The run's own options and one per setting.
std::vector<OptionSpec> evolve_options() {
    std::vector<OptionSpec> options(std::begin(kRunOptions), std::end(kRunOptions));
    for (const TextSetting& setting : kTextSettings) {
        options.push_back({setting.option});
    }
    for (const FractionSetting& setting : kFractionSettings) {
        options.push_back({setting.option});
    }
    return options;
}

constexpr std::int64_t kMaxGenerations = 1000000;

bool settings_from(const ParsedArgs& args, PopSettings* settings, std::string* problem) {
    *settings = default_pop_settings();
    for (const TextSetting& setting : kTextSettings) {
        const auto text = args.get(setting.option);
        std::int64_t ignored = 0;
        if (text && !parse_integer(*text, INT32_MIN, INT32_MAX, &ignored)) {
            *problem = std::string(setting.option) + " takes a whole number, not '" + *text + "'";
            return false;
        }
        if (text) {
            settings->*setting.field = *text;
        }
    }
    for (const FractionSetting& setting : kFractionSettings) {
        const auto text = args.get(setting.option);
        if (text && !unit_fraction(*text, &(settings->*setting.field))) {
            *problem =
                std::string(setting.option) + " takes a number from 0 to 1, not '" + *text + "'";
            return false;
        }
    }
    return true;
}

// What the dialog's rules made of the typed counts, when that differs.
void note_adjusted_counts(const PopSettings& settings, const PopParams& params) {
    const std::int32_t typed = read_setting_integer(settings.turtles.c_str());
    if (typed != params.pop_size) {
        std::fprintf(stderr, "zorvane-cli evolve: %d turtles make a population of %d\n", typed,
                     params.pop_size);
    }
    const std::int32_t depth = read_setting_integer(settings.depth.c_str());
    if (depth != params.max_depth) {
        std::fprintf(stderr, "zorvane-cli evolve: depth %d is taken as %d\n", depth,
                     params.max_depth);
    }
}

// --seed S in [0, 1); nullopt when absent.
bool seed_option(const ParsedArgs& args, std::optional<double>* seed, std::string* problem) {
    const auto text = args.get("--seed");
    if (!text) {
        return true;
    }
    double value = 0;
    if (!parse_real(*text, &value) || value < 0.0 || value >= 1.0) {
        *problem = "--seed takes a number from 0 up to (not including) 1, not '" + *text + "'";
        return false;
    }
    *seed = value;
    return true;
}

// New Population's seed from the clock, told so that the run can be repeated.
double clock_seed() {
    const double seed = tick_seed();
    std::fprintf(stderr, "zorvane-cli evolve: seed %s\n", format_double(seed).c_str());
    return seed;
}

// Records every generation; a failed write is told once per reason and
// tried again with the next generation.
class RunJournal {
public:
    RunJournal(const std::string& path, const SessionSettings& settings)
        : journal_(path, settings) {}

    void record(int generation, const Population& pop) {
        const PopulationView view{pop, {}, -1};
        if (generation == 0) {
            journal_.record_created(view);
        } else {
            journal_.record_bred(view, {});
        }
        failure_ = journal_.flush();
        if (!failure_.empty() && failure_ != told_) {
            input_error(journal_.path(), failure_ + " (breeding goes on)");
            told_ = failure_;
        }
    }
    // False, after the message, when the journal missed generations.
    bool finished() const {
        if (failure_.empty()) {
            return true;
        }
        input_error(journal_.path(), "the last generations could not be written: " + failure_);
        return false;
    }

private:
    SessionJournal journal_;
    std::string failure_;
    std::string told_;
};

} // namespace

int run_evolve(int argc, char** argv) {
    ParsedArgs args;
    if (const auto done =
            parse_command_args("evolve", kHelp, argc, argv, evolve_options(), &args)) {
        return *done;
    }
    if (!args.positionals.empty()) {
        return usage_error("evolve", "unexpected argument '" + args.positionals[0] + "'");
    }
    const auto out = args.get("-o");
    if (!out) {
        return usage_error("evolve", "-o OUT.lpf names the population file to write");
    }
    std::string problem;
    PopSettings settings;
    std::int64_t generations = 1;
    std::optional<double> seed;
    if (!settings_from(args, &settings, &problem) || !seed_option(args, &seed, &problem)) {
        return usage_error("evolve", problem);
    }
    if (const auto text = args.get("--generations");
        text && !parse_integer(*text, 0, kMaxGenerations, &generations)) {
        return usage_error("evolve", "--generations takes a whole number from 0 to " +
                                         std::to_string(kMaxGenerations) + ", not '" + *text + "'");
    }
    WholeFile from;
    if (const auto path = args.get("--from"); path && !read_input_file(*path, &from)) {
        return kExitBadInput;
    }
    const PopParams params = pop_params_from(settings);
    if (const std::string too_large = grown_size_problem(params); !too_large.empty()) {
        return usage_error("evolve", too_large);
    }
    note_adjusted_counts(settings, params);
    const double used_seed = seed ? *seed : clock_seed();
    process_random().seed_random(used_seed);
    write_pop_params_log(error_log(), params);

    EvolutionRun run(process_random(), params);
    if (!run.ready()) {
        return input_error(*out, "not enough memory for the populations");
    }
    std::optional<RunJournal> journal;
    if (const auto path = args.get("--journal")) {
        journal.emplace(*path, SessionSettings{params, used_seed});
    }
    char* from_text = from.data.get();
    run.run(from_text, from_text + from.size, static_cast<int>(generations),
            [&](int generation, const Population& pop) {
                if (journal) {
                    journal->record(generation, pop);
                }
            });

    CliFileReport report;
    if (const auto stats = args.get("--stats")) {
        if (!save_text(
                *stats, [&](std::FILE* stream) { run.write_figures(stream); }, report)) {
            return save_failed(report);
        }
    }
    if (!save_pop_file(*out, run.current(), report)) {
        return save_failed(report);
    }
    return !journal || journal->finished() ? kExitOk : kExitBadInput;
}
