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
#include "cli/session_input.h"
#include "evolve/growth_limit.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "journal/session_journal.h"
#include "output/pop_file.h"
#include "output/safe_save.h"
#include "platform/tick.h"
#include "programs/error_log.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char kHelp[] =
    "Usage: zorvane-cli evolve [SETTINGS] [--seed S] [--generations G] [--from IN.lpf]\n"
    "                          [--stats OUT.csv] [--journal RUN.zvs] -o OUT.lpf\n"
    "       zorvane-cli evolve --from RUN.zvs [--generation N] [--seed S]\n"
    "                          [--generations G] [--stats OUT.csv] -o OUT.lpf\n"
    "\n"
    "Creates a population as New Population does, evolves it G times with every\n"
    "lifer live, and saves the last generation as a population file. The same\n"
    "seed and settings always give the same file. From a session, it goes on\n"
    "from generation N (default: the newest) with the session's settings, as a\n"
    "branch recorded in the same file.\n"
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
    "  --from RUN.zvs    a session to go on from, at generation --generation N\n"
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

const OptionSpec kRunOptions[] = {{"-o"},      {"--seed"},    {"--generations"}, {"--from"},
                                  {"--stats"}, {"--journal"}, kGenerationOption};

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
    const double seed = zorvane::tick_seed();
    std::fprintf(stderr, "zorvane-cli evolve: seed %s\n", format_double(seed).c_str());
    return seed;
}

// Records every generation; a failed write is told once per reason and
// tried again with the next generation.
class RunJournal {
public:
    explicit RunJournal(std::unique_ptr<SessionJournal> journal) : journal_(std::move(journal)) {}

    // The first generation of a new session is created; one a session goes
    // on from is in the file already.
    void record(const Population& pop, const Lineage& lineage, bool first,
                const ProgramTexts* texts) {
        const PopulationView view{pop, {}, -1, texts};
        if (first && journal_->current_generation() < 0) {
            journal_->record_created(view);
        } else if (!first) {
            journal_->record_bred(view, lineage);
        }
        failure_ = journal_->flush();
        if (!failure_.empty() && failure_ != told_) {
            input_error(journal_->path(), failure_ + " (breeding goes on)");
            told_ = failure_;
        }
    }
    // False, after the message, when the journal missed generations.
    bool finished() const {
        if (failure_.empty()) {
            return true;
        }
        input_error(journal_->path(), "the last generations could not be written: " + failure_);
        return false;
    }

private:
    std::unique_ptr<SessionJournal> journal_;
    std::string failure_;
    std::string told_;
};

// --from RUN.zvs [--generation G]: the session's settings, the journal that
// goes on in it, and the generation's newest state (the newest generation's
// when G is not given). False after the message.
struct SessionStart {
    std::unique_ptr<SessionJournal> journal;
    StateRecord state;
};
bool session_start(const std::string& path, std::optional<int> generation, SessionStart* start) {
    // The reader goes before the journal opens the file: its read-only hold
    // on a log's index would be the journal's too.
    {
        const auto session = open_session_input(path);
        if (!session) {
            return false;
        }
        const auto state = read_session_state(*session, generation);
        if (!state) {
            return false;
        }
        start->state = *state;
    }
    try {
        start->journal = SessionJournal::open_existing(path);
    } catch (const SessionError& error) {
        input_error(path, error.what());
        return false;
    }
    return true;
}

bool any_setting(const ParsedArgs& args) {
    for (const TextSetting& setting : kTextSettings) {
        if (args.has(setting.option)) {
            return true;
        }
    }
    for (const FractionSetting& setting : kFractionSettings) {
        if (args.has(setting.option)) {
            return true;
        }
    }
    return false;
}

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
    std::optional<int> from_generation;
    if (!generation_option(args, &from_generation, &problem)) {
        return usage_error("evolve", problem);
    }
    const auto from_path = args.get("--from");
    const bool from_session = from_path && is_session_path(*from_path);
    if (from_session && (args.has("--journal") || any_setting(args))) {
        return usage_error("evolve", "a session goes on in its own file with its own settings; "
                                     "--journal and SETTINGS go with a new run");
    }
    if (from_generation && !from_session) {
        return usage_error("evolve", "--generation goes with --from RUN.zvs");
    }
    WholeFile from;
    SessionStart start;
    if (from_session ? !session_start(*from_path, from_generation, &start)
                     : from_path && !read_input_file(*from_path, &from)) {
        return kExitBadInput;
    }
    const PopParams params =
        from_session ? start.journal->settings().params : pop_params_from(settings);
    if (const std::string too_large = grown_size_problem(params); !too_large.empty()) {
        return usage_error("evolve", too_large);
    }
    if (!from_session) {
        note_adjusted_counts(settings, params);
    }
    const double used_seed = seed ? *seed : clock_seed();
    process_random().seed_random(used_seed);
    write_pop_params_log(error_log(), params);

    EvolutionRun run(process_random(), params);
    if (!run.ready()) {
        return input_error(*out, "not enough memory for the populations");
    }
    std::optional<RunJournal> journal;
    if (from_session) {
        try {
            fill_population(start.state, &run.first_generation());
        } catch (const SessionError& error) {
            return input_error(*from_path, error.what());
        }
        if (start.state.generation != start.journal->current_generation()) {
            start.journal->record_current(start.state.generation, JournalEvent::Continue,
                                          {run.first_generation(), {}, -1});
        }
        journal.emplace(std::move(start.journal));
    } else {
        char* from_text = from.data.get();
        run.grow(from_text, from_text + from.size);
        if (const auto path = args.get("--journal")) {
            journal.emplace(
                std::make_unique<SessionJournal>(*path, SessionSettings{params, used_seed}));
        }
    }
    if (journal) {
        run.keep_texts();
    }
    bool first = true;
    run.run(static_cast<int>(generations), [&](const Population& pop, const Lineage& lineage) {
        if (journal) {
            journal->record(pop, lineage, first, run.texts());
        }
        first = false;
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
