// zorvane-cli evolve: what a population window does when it is created and
// then evolved, with every lifer live, and the result saved. Every run is a
// breeding session, recorded in a session file or in none.

#include "cli/cli_file_report.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/progress_bar.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "cli/stop_signals.h"
#include "evolve/generation_figures.h"
#include "evolve/grow.h"
#include "evolve/growth_limit.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "journal/session_file.h"
#include "journal/session_records.h"
#include "output/pop_file.h"
#include "output/safe_save.h"
#include "platform/tick.h"
#include "programs/error_log.h"
#include "session/breeding_session.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Plain text that nothing below derives from the code. A new option, default or range has to be
// changed here as well as in the tables and checks it describes.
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

// Pairs an option with the PopSettings member it fills. The pointer to member lets one loop in
// settings_from() serve every row, so a further text setting needs a row in the table and no new
// branch.
struct TextSetting {
    const char* option;
    std::string PopSettings::*field;
};
// These three stay strings, as a dialog's edit fields would hold them. pop_params_from() turns
// them into numbers later, so the command line and the dialog go through the same rules.
const TextSetting kTextSettings[] = {{"--turtles", &PopSettings::turtles},
                                     {"--depth", &PopSettings::depth},
                                     {"--children", &PopSettings::children}};

// The same pairing for settings held as float. It needs a struct of its own because a pointer to a
// float member and one to a string member are different types.
struct FractionSetting {
    const char* option;
    float PopSettings::*field;
};
// evolve_options(), settings_from() and any_setting() all walk this table. A row added here is
// therefore accepted, parsed and refused beside a session without further edits.
const FractionSetting kFractionSettings[] = {
    {"--pcross", &PopSettings::pcross},     {"--pmutate", &PopSettings::pmutate},
    {"--pfnode", &PopSettings::pfnode},     {"--pcolor", &PopSettings::pcolor},
    {"--fwdmult", &PopSettings::fwdmult},   {"--turnmult", &PopSettings::turnmult},
    {"--loopmult", &PopSettings::loopmult}, {"--clrmult", &PopSettings::clrmult},
    {"--rptmult", &PopSettings::rptmult},   {"--repmult", &PopSettings::repmult}};

// Options of the run itself. They are kept apart from the two setting tables so that any_setting()
// does not count them: --seed and --stats stay allowed with a session, while --journal is refused
// by a check of its own.
const OptionSpec kRunOptions[] = {{"-o"},      {"--seed"},    {"--generations"}, {"--from"},
                                  {"--stats"}, {"--journal"}, kGenerationOption};

// The run's own options and one per setting.
std::vector<OptionSpec> evolve_options() {
    // Built at each call from the three tables, so the parser cannot know fewer settings than
    // settings_from() reads.
    std::vector<OptionSpec> options(std::begin(kRunOptions), std::end(kRunOptions));
    for (const TextSetting& setting : kTextSettings) {
        options.push_back({setting.option});
    }
    for (const FractionSetting& setting : kFractionSettings) {
        options.push_back({setting.option});
    }
    return options;
}

// Upper limit of --generations. It fits an int, which is what makes the cast in run_evolve()
// lossless once parse_integer() has accepted the value.
constexpr std::int64_t kMaxGenerations = 1000000;

// Starts from the defaults and overwrites only what was given. On false, *settings may be partly
// filled and *problem holds the usage message, so the caller must not go on with the settings.
bool settings_from(const ParsedArgs& args, PopSettings* settings, std::string* problem) {
    *settings = default_pop_settings();
    for (const TextSetting& setting : kTextSettings) {
        const auto text = args.get(setting.option);
        std::int64_t ignored = 0;
        // The parse is only a check: its number is dropped and the typed text is stored. The range
        // is the full 32 bits, so a count that is a whole number but too small, such as --turtles
        // 3, passes here and is left to pop_params_from().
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
        // unit_fraction() writes straight into the member that the row points to. With the option
        // absent the && stops first and the default stays.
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
    // Reads the setting's text a second time to recover the number as typed, since PopParams holds
    // only the adjusted one. Equal numbers print nothing, so a run with accepted counts stays
    // silent.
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
    // The upper end is excluded: 0 and 0.999 pass, 1 is refused. On failure *seed is left as it
    // was.
    if (!parse_real(*text, &value) || value < 0.0 || value >= 1.0) {
        *problem = "--seed takes a number from 0 up to (not including) 1, not '" + *text + "'";
        return false;
    }
    *seed = value;
    return true;
}

// Shared by new_session() and resumed_session(), so that a locked file reads the same whichever
// way it was reached.
const char kInUse[] = "another Zorvane program is writing this session";

// Tells a failed write of the session once per reason: breeding goes on, and
// the next generation's write tries again.
class WriteReport {
public:
    // Keeps a reference to the session, so the session must outlive each call made on this object.
    explicit WriteReport(const BreedingSession& session) : session_(session) {}

    // Meant to be called after each step that may write. Only the last reason told is remembered:
    // failures A, A, B, A print three messages, and a success in between does not clear the
    // memory, so A, success, A prints one.
    void after_command() {
        const std::string& failure = session_.write_failure();
        if (!failure.empty() && failure != told_) {
            input_error(session_.path(), failure + " (breeding goes on)");
            told_ = failure;
        }
    }
    // False, after the message, when the file misses the last generations.
    bool finished() const {
        // Asks for the state at the end, not for what happened on the way. A failure that a later
        // write made good leaves the text empty and counts as success.
        const std::string& failure = session_.write_failure();
        if (failure.empty()) {
            return true;
        }
        input_error(session_.path(), "the last generations could not be written: " + failure);
        return false;
    }

private:
    const BreedingSession& session_;
    // The last reason printed; empty until the first failure.
    std::string told_;
};

// A new run's session; the file --journal names is made and locked before
// anything is bred. Null after the message.
std::unique_ptr<BreedingSession> new_session(const SessionSettings& settings,
                                             const std::optional<std::string>& journal) {
    // Stays empty without --journal, and the session is then constructed with no file to record
    // in.
    std::optional<BreedingSession::NewFile> file;
    if (journal) {
        file = BreedingSession::NewFile{*journal, false};
    }
    // Only session errors are turned into messages here. A std::bad_alloc passes through to
    // run_evolve(), which has its own answer for it.
    try {
        return std::make_unique<BreedingSession>(settings, process_random(), file);
    } catch (const SessionInUse&) {
        input_error(*journal, kInUse);
    } catch (const SessionError& error) {
        input_error(*journal, error.what());
    }
    return nullptr;
}

// Empty when the session can number `generations` more after its newest.
std::string generation_room_problem(int newest, std::int64_t generations) {
    // Generations still free after the newest. The count starts from the newest in the file even
    // when the run branches off an older one, because new numbers follow the newest.
    const std::int64_t room = std::int64_t{kMaxGeneration} - newest;
    // Asking for 0 generations passes even in a full session, so its last generation can still be
    // saved as a population file.
    if (generations <= room) {
        return {};
    }
    const std::string last = "its last generation number (" + std::to_string(kMaxGeneration) + ")";
    if (room <= 0) {
        return "the session has reached " + last;
    }
    // With newest three below kMaxGeneration and 5 generations asked for, room is 3 and the
    // message says "room for 3 more generations"; a room of 1 drops the s.
    return "the session has room for " + std::to_string(room) + " more generation" +
           (room == 1 ? "" : "s") + " before " + last;
}

// --from RUN.zvs [--generation G]: the session, locked before anything else,
// showing generation G (default: the newest generation) scored and with every
// lifer live, and checked to have room for the run. Null after the message.
std::unique_ptr<BreedingSession>
resumed_session(const std::string& path, std::optional<int> generation, std::int64_t generations) {
    try {
        // Resuming comes first because it takes the lock. The newest generation read below then
        // cannot be moved on by another Zorvane program before breeding starts.
        std::unique_ptr<BreedingSession> session = BreedingSession::resume(path, process_random());
        int newest = 0;
        int from = 0;
        {
            // A second, short-lived opening of the same file, used only to look up numbers. The
            // block closes it before the session goes on to change anything.
            SessionFile file(path);
            newest = file.reader().newest_generation();
            // Without --generation, from equals newest and the lookup below is for a generation
            // the file has just reported.
            from = generation.value_or(newest);
            // A generation it does not hold is told before anything is written.
            file.reader().newest_state(from);
        }
        // The file's own settings: its problem, not the command line's.
        if (const std::string too_large = grown_size_problem(session->params());
            !too_large.empty()) {
            input_error(path, too_large);
            return nullptr;
        }
        // Checked before continue_from(), so a run that could not be numbered to its end is
        // refused before a branch is begun.
        if (const std::string no_room = generation_room_problem(newest, generations);
            !no_room.empty()) {
            input_error(path, no_room);
            return nullptr;
        }
        // Compared with the generation the resumed session shows, which need not be the newest. If
        // it is already the wanted one there is nothing to branch from, and it only needs its
        // scores, which breed() reads first.
        if (from != session->generation()) {
            session->continue_from(from);
        } else {
            session->score_all();
        }
        // The retire step would breed a window's retired lifers with fitness 0.
        for (int i = 0; i < session->lifer_count(); ++i) {
            // One retired lifer is enough: mark_all(true) makes the whole population live, so the
            // loop can end there. With all lifers live already, no marking is done at all.
            if (!session->live(i)) {
                session->mark_all(true);
                break;
            }
        }
        return session;
    } catch (const SessionInUse&) {
        input_error(path, kInUse);
    } catch (const SessionError& error) {
        input_error(path, error.what());
    }
    return nullptr;
}

// Breeds the shown generation `generations` times, one at a time so that a
// stop signal is heard between two. The figures of each generation, the
// first one's included.
std::vector<GenerationFigures> breed(BreedingSession& session, int generations,
                                     WriteReport& writes) {
    // Expects a generation that is already scored, since its figures are taken before any
    // breeding.
    const int lifers = session.lifer_count();
    // The bar counts lifers, with one extra generation for the first. The cast widens before the
    // multiplication: 1000001 generations of 4000 lifers come to 4000004000, more than 32 bits
    // hold.
    ProgressBar progress("evolve", static_cast<std::int64_t>(generations + 1) * lifers);
    std::vector<GenerationFigures> figures{session.figures()};
    progress.advance(lifers);
    // Reports a write that failed while the session was being set up, before the first evolve()
    // can replace the reason.
    writes.after_command();
    // The signal is tested before each generation, so one that is under way is always finished. A
    // signal that came earlier, during growth, breeds nothing and leaves just the first
    // generation's row.
    for (int g = 0; g < generations && stop_signal() == 0; ++g) {
        session.evolve(1);
        figures.push_back(session.figures());
        progress.advance(lifers);
        writes.after_command();
    }
    return figures;
}

// A header line, then one row per generation bred, numbered from the first.
void write_figures(std::FILE* stream, const std::vector<GenerationFigures>& figures) {
    std::fputs("generation,best,mean,worst,mean_nodes\n", stream);
    // Numbers are positions in this run, not session numbers. A session resumed at generation 40
    // with --generations 2 gets rows 0, 1 and 2, row 0 being generation 40.
    for (std::size_t g = 0; g < figures.size(); ++g) {
        const GenerationFigures& row = figures[g];
        std::fprintf(stream, "%zu,%s,%s,%s,%s\n", g, format_double(row.best).c_str(),
                     format_double(row.mean).c_str(), format_double(row.worst).c_str(),
                     format_double(row.mean_nodes).c_str());
    }
}

// Tells whether a setting was typed at all, whatever its value. Even a setting equal to its
// default is refused beside a session.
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
    // A value here is the exit code of a command that is already over; an empty one means that
    // args is filled and the run goes on.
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
    // Settings are checked for a session too, so a malformed one is reported as such before the
    // rule that a session takes none.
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
    // The path alone decides which of the two meanings --from has, and everything below that
    // differs between a new run and a resumed one hangs on this flag.
    const bool from_session = from_path && is_session_path(*from_path);
    if (from_session && (args.has("--journal") || any_setting(args))) {
        return usage_error("evolve", "a session goes on in its own file with its own settings; "
                                     "--journal and SETTINGS go with a new run");
    }
    if (from_generation && !from_session) {
        return usage_error("evolve", "--generation goes with --from RUN.zvs");
    }
    WholeFile from;
    // The file is read before new_session() creates a journal, so an unreadable population file
    // leaves no empty session behind.
    if (!from_session && from_path && !read_input_file(*from_path, &from)) {
        return kExitBadInput;
    }
    // Describes a new run only. A resumed one takes its parameters from the session, which is why
    // the log and the size check there ask session->params().
    const PopParams params = pop_params_from(settings);
    if (!from_session) {
        if (const std::string too_large = grown_size_problem(params); !too_large.empty()) {
            return usage_error("evolve", too_large);
        }
        note_adjusted_counts(settings, params);
    }
    // Seeded once, before a session is resumed: a second seeding would
    // change the stream.
    const double used_seed = seed ? *seed : zorvane::tick_seed();
    // Growth and breeding draw from this one stream, so its state here, with the settings and any
    // --from programs, fixes the result.
    process_random().seed_random(used_seed);
    // Installed before the session is opened, so that a signal during a long growth is noted and
    // breed() can stop in an orderly way.
    catch_stop_signals();
    std::unique_ptr<BreedingSession> session;
    try {
        session = from_session ? resumed_session(*from_path, from_generation, generations)
                               : new_session({params, used_seed}, args.get("--journal"));
    } catch (const std::bad_alloc&) {
        return input_error(*out, "not enough memory for the populations");
    }
    if (!session) {
        return kExitBadInput;
    }
    if (!seed) {
        // So that the run can be repeated.
        std::fprintf(stderr, "zorvane-cli evolve: seed %s\n", format_double(used_seed).c_str());
    }
    write_pop_params_log(error_log(), session->params());
    if (!from_session) {
        // New Population's growth, then the file's programs in the first
        // lifers' places, as Load Population puts them.
        random_population(process_random(), session->current());
        // The data is null unless a population file was read. Loading after the growth matters:
        // the file may hold fewer programs than the population, and the places it does not reach
        // keep their grown ones.
        if (from.data) {
            load_pop_text(from.data.get(), from.data.get() + from.size, session->current());
        }
        session->start_as_is();
    }

    // Declared after the session it refers to. Once the session is reset below it must not be
    // asked again.
    WriteReport writes(*session);
    const std::vector<GenerationFigures> figures =
        breed(*session, static_cast<int>(generations), writes);
    CliFileReport report;
    if (const auto stats = args.get("--stats")) {
        // Saved from the collected rows, so a run cut short by a signal still gets a row for each
        // generation it finished. A failure here returns before the population file is written.
        if (!save_text(
                *stats, [&](std::FILE* stream) { write_figures(stream, figures); }, report)) {
            return save_failed(report);
        }
    }
    if (!save_pop_file(*out, *session->current(), report)) {
        return save_failed(report);
    }
    // Both values come from the session, so they have to be taken before the reset.
    const bool written = writes.finished();
    const int last = session->generation();
    session.reset(); // marks the file closed cleanly
    // The files are already saved at this point, so a stopped run keeps its last finished
    // generation. The signal's exit code wins over a failed session write, which finished() has
    // already reported.
    if (const int signal = stop_signal(); signal != 0) {
        std::fprintf(stderr, "zorvane-cli: stopped after generation %d\n", last);
        return stopped_exit_code(signal);
    }
    return written ? kExitOk : kExitBadInput;
}
