#pragma once
// Recording a breeding session as it happens. Each of the window's commands
// records what it made current (a generation bred or created, an edit of the
// current one, an earlier one made current again); flush() then writes
// everything recorded since the last flush as one transaction, so a killed
// process loses at most the command that was running.
//
// Recording never draws from the random stream and never changes the
// population it is given. Writing never stops breeding: a failed flush keeps
// what it could not write and tries again, with the next command's records,
// at the next flush.

#include "evolve/program_texts.h"
#include "journal/program_store.h"
#include "journal/session_file.h"
#include "journal/session_records.h"

#include <memory>
#include <string>
#include <vector>

struct JournalStatements;

// What a population window shows, as the journal takes it.
struct PopulationView {
    const Population& population;
    std::vector<bool> live; // by lifer; a lifer past its end is live
    int selection = -1;     // -1: none
    // The lifers' texts as Scoring made them for this very population, so
    // that the journal need not walk the trees again; null (or another
    // count): the journal writes them.
    const ProgramTexts* texts = nullptr;
};

class SessionJournal {
public:
    // A new session. The file is made at the first flush and never replaces
    // an existing file.
    SessionJournal(std::string path, const SessionSettings& settings);
    // Goes on with an existing session from its newest state; throws
    // SessionError when the file is not a session this program may write.
    static std::unique_ptr<SessionJournal> open_existing(const std::string& path);
    ~SessionJournal();
    SessionJournal(const SessionJournal&) = delete;
    SessionJournal& operator=(const SessionJournal&) = delete;

    const std::string& path() const { return path_; }
    // Whether the file is made (by the first good flush, or there before).
    bool made_file() const { return made_file_; }
    // The file is there, made (or taken over) and locked by its session: the
    // first flush writes into it.
    void use_claimed_file() { made_file_ = true; }
    // Another path for a file not made yet, say when someone else took the
    // name first; false, changing nothing, once it is made.
    bool rename_unmade(std::string path);
    const SessionSettings& settings() const { return settings_; }
    // The generation the newest state belongs to; -1 before the first.
    int current_generation() const { return current_generation_; }

    // A new root generation: New Population's grown one, or a population as
    // loaded. Every lifer is fresh. Returns its number.
    int record_created(const PopulationView& view);
    // The generation bred from the current state, whose marks are the ones
    // it was bred with (so record each Shift-click, All Retire and All Live
    // as it happens). lineage has one entry per lifer of view.population, as
    // the driver's lineage() gives it after the breeding; an empty one marks
    // every lifer fresh. Before any generation, records a created one.
    // Returns its number. Evolve Five Generations records its five
    // generations, each from the driver's per-generation callback, and
    // flushes once.
    int record_bred(const PopulationView& view, const Lineage& lineage);
    // A new state of the current generation after an edit: MutateTurtle,
    // Paste or LoadTurtle of `lifer`, AllRetire, AllLive, or ShiftClick of
    // `lifer`. The edited lifer takes the edit as its origin.
    void record_edit(JournalEvent edit, int lifer, const PopulationView& view);
    // An earlier generation made current again (Revert or Continue), as the
    // window now shows it. False, recording nothing, for a generation the
    // session does not hold.
    bool record_current(int generation, JournalEvent event, const PopulationView& view);
    // The selection of the newest state.
    void record_selection(int lifer);
    // Keeps lifer of the current generation as a favourite, as it is now,
    // or lets it go when it is one already: a new state of the generation
    // that holds the favourites it leaves. True when it kept it.
    bool record_favourite(int lifer, const PopulationView& view);
    // The favourites the newest state shows, by generation and lifer.
    const std::vector<FavouriteRecord>& favourites() const { return favourites_; }
    // Whether lifer of the current generation, with the program it holds
    // now, is one of them.
    bool is_favourite(int lifer) const;

    // A command begins: every state recorded until the next flush goes back,
    // for Undo, to the state current now, however many it records.
    void begin_command();
    // An earlier state shown again by Undo or Redo (event), as a new state
    // that copies its rows and favourites (read_favourites of it), shows the
    // state copy_of made, and goes back to prior.
    void record_copy(const StateRecord& shown, std::vector<FavouriteRecord> favourites,
                     JournalEvent event, std::int64_t copy_of, std::optional<std::int64_t> prior);
    // The newest state: what the view shows. 0 before the first.
    std::int64_t current_state() const { return current_.state; }

    // How Undo goes back from a written state: the state before it, and the
    // state it shows again when it is an Undo or Redo.
    struct Step {
        std::optional<std::int64_t> prior;
        std::optional<std::int64_t> copy_of;
    };
    // What is recorded but not yet in the file: its generations in number
    // order (live counted in each one's newest unwritten state), and a
    // generation's newest unwritten state with its programs' texts.
    std::vector<GenerationRecord> unwritten_generations() const;
    std::optional<StateRecord> unwritten_state(int generation) const;

    // Read from the file, so only for written states; throw SessionError.
    Step step_of(std::int64_t state);
    StateRecord read_state(std::int64_t state, Texts texts);
    std::vector<FavouriteRecord> read_favourites(std::int64_t state);
    GenerationRecord read_generation(int generation);
    // The window closed: the session is marked as closed cleanly.
    void record_closed();
    // The program or population file the window last saved or loaded, kept
    // so that a reopened window names it again; empty when none.
    void record_file_used(std::string path);
    const std::string& file_used() const { return file_used_; }
    // It stays open after all (its close could not be written).
    void record_open() { pending_.closed = false; }

    // Writes what was recorded since the last successful flush, in one
    // transaction. Empty when written; else the reason (see
    // journal_failure_text), and the records stay for the next flush.
    std::string flush();
    bool has_unwritten() const;

    // How many bytes of program text it keeps at hand (64 MiB unless set):
    // more finds more programs bred again without reading the file.
    void set_known_text_budget(std::size_t bytes) { known_text_budget_ = bytes; }

private:
    struct LiferRow {
        std::optional<std::int64_t> program;
        double fitness;
        double scaled_fitness;
        int nodes;
        bool live;
        Parentage parentage;
    };
    struct StateRows {
        std::int64_t state = 0;
        int generation = -1;
        std::vector<LiferRow> lifers;
    };
    struct PendingState {
        std::int64_t id;
        int generation;
        JournalEvent event;
        int lifer;
        int selection;
        std::vector<LiferRow> lifers;
        std::int64_t prior;   // 0: none
        std::int64_t copy_of; // 0: none
    };
    struct Pending {
        std::vector<ProgramRow> programs;
        std::vector<GenerationRecord> generations;
        std::vector<PendingState> states;
        std::vector<std::pair<std::int64_t, int>> selections;
        std::optional<bool> closed;
        std::optional<std::string> file_used;
        // The favourites each state that may change them leaves.
        std::vector<std::pair<std::int64_t, std::vector<FavouriteRecord>>> favourite_sets;
        bool empty() const {
            return programs.empty() && generations.empty() && states.empty() &&
                   selections.empty() && !closed && !file_used && favourite_sets.empty();
        }
    };

    SessionJournal(std::string path, const SessionSettings& settings, std::unique_ptr<Database> db);
    // The rows of view, each program found or stored against the candidates
    // `bases(i)` offers for lifer i (ids of the rows of the state before),
    // except that lifer i takes the program of the row `copy_of(i)` gives,
    // when it gives one.
    template <class Bases, class Copies>
    std::vector<LiferRow> rows_of(const PopulationView& view, const Bases& bases,
                                  const Copies& copy_of);
    static const LiferRow* no_copy(int) { return nullptr; }
    void add_state(JournalEvent event, int lifer, int selection, std::vector<LiferRow> rows,
                   int generation, std::int64_t copy_of = 0);
    // The database to read written states from; throws SessionError.
    Database& written();
    // Its reader, kept so that a text read once is at hand for the next read.
    SessionReader& written_reader();
    int add_generation(const std::vector<LiferRow>& rows, std::optional<int> parent);
    StateRows newest_rows_of(int generation);
    void remember(std::int64_t id, int depth, std::shared_ptr<const std::string> text);
    void keep_known_texts();
    // The version 2 tables, made in the running transaction when the file
    // has none.
    void need_version_2_tables();
    bool version_2_tables_ = false;
    void open_file();
    void write_pending();

    std::string path_;
    SessionSettings settings_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Transaction::Statements> transaction_statements_;
    std::unique_ptr<JournalStatements> statements_;
    std::unique_ptr<SessionReader> written_reader_;
    std::unique_ptr<ProgramReader> reader_;
    bool schema_ready_ = false;
    bool made_file_ = false;
    ProgramIndex index_;
    // Texts at hand by program id, and their bytes.
    static constexpr std::size_t kDefaultKnownTextBudget = std::size_t{64} << 20;
    std::size_t known_text_budget_ = kDefaultKnownTextBudget;
    std::unordered_map<std::int64_t, KnownText> known_;
    std::size_t known_bytes_ = 0;
    std::size_t last_text_bytes_ = 0; // of the population recorded last
    Pending pending_;
    int next_generation_ = 0;
    std::int64_t next_state_ = 1;
    int current_generation_ = -1;
    // The state the running command goes back to; see begin_command().
    std::optional<std::int64_t> command_prior_;
    std::optional<std::int64_t> next_prior_; // for record_copy's state
    std::string file_used_;
    std::vector<FavouriteRecord> favourites_;
    StateRows current_;
    StateRows previous_;
};
