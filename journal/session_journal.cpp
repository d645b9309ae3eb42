/*
 * Records what happens to a session as numbered generations and states, first in memory and then
 * in an SQLite file. The record_ methods that add a state turn a population into lifer rows, store
 * each distinct program once under an id, and queue the result in pending_. flush writes the whole
 * queue in one transaction and clears it on success, so a failed write can be tried again.
 * current_ and previous_ hold the rows of the two generations worked on last, and known_ holds
 * program texts, which serve as bases for encoding new programs as differences. Reads of older
 * states go through written_reader, which needs a file that has been written.
 */
#include "journal/session_journal.h"

#include "evolve/generation_figures.h"
#include "journal/session_file.h"
#include "journal/session_open.h"
#include "journal/session_schema.h"
#include "parallel/parallel_for.h"
#include "programs/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <unordered_set>

namespace {

// A state's lifer rows go in up to kLiferBatch at a time, one statement
// step for them all, in lifer order as one row at a time would put them.
constexpr std::size_t kLiferBatch = 64;
// This must equal the number of columns named in lifer_insert and of values bound for a row in
// write_pending, since both work out parameter numbers from it.
constexpr int kLiferColumns = 12;

// Threads for work on that many bytes of program text in that many items:
// one for every kBytesPerThread, as less work does not pay for handing it
// out (a thread for every 32 KB wrote a 48-lifer generation no faster).
int threads_for(std::size_t bytes, int items) {
    // The division rounds down, so 200 KB gives 1 and stays on the calling thread, while 300 KB
    // gives 2.
    constexpr std::size_t kBytesPerThread = std::size_t{128} << 10;
    const std::size_t by_size = bytes / kBytesPerThread;
    if (by_size <= 1 || items <= 1) {
        return 1;
    }
    // More threads than items or processors would have nothing to do, so the smaller of the two
    // caps the count.
    return static_cast<int>(
        std::min(by_size, static_cast<std::size_t>(std::min(hardware_threads(), items))));
}

// INSERT INTO lifer for that many rows.
std::string lifer_insert(std::size_t rows) {
    std::string sql = "INSERT INTO lifer (state, lifer, program, fitness, scaled_fitness, nodes, "
                      "live, origin, parent_a, parent_b, crossed, mutated) VALUES ";
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r == 0 ? "(" : ", (";
        // Parameters are numbered straight through the rows: the first row takes ?1 to ?12, the
        // second ?13 to ?24. The binding code steps by the same 12.
        for (int c = 1; c <= kLiferColumns; ++c) {
            sql += (c == 1 ? "?" : ", ?") + std::to_string(r * kLiferColumns + c);
        }
        sql += ")";
    }
    return sql;
}

} // namespace

// The journal's prepared statements, made once per connection and reused.
struct JournalStatements {
    // Most statements are prepared here, so the session's tables must exist first. The step
    // statement is left out because its table may not be there yet.
    explicit JournalStatements(Database& db)
        : program(db),
          generation(db, "INSERT INTO generation (number, parent, parent_state, best, mean, "
                         "worst, mean_nodes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          state(db, "INSERT INTO state (id, generation, event, lifer, selection) "
                    "VALUES (?1, ?2, ?3, ?4, ?5)"),
          db(db), selection(db, "UPDATE state SET selection = ?2 WHERE id = ?1"),

          closed(db, "UPDATE session SET closed_cleanly = ?1 WHERE id = 1") {}
    ProgramWriter program;
    Statement generation;
    Statement state;
    // The insert of that many lifer rows, made when first needed: a
    // session's states are all of one size, so it needs one or two.
    Statement& lifer_insert_of(std::size_t rows) {
        // Indexing adds an empty entry for a new row count, filled just below. A state of 100
        // lifers needs two statements, for 64 rows and for 36.
        std::unique_ptr<Statement>& insert = lifer_inserts[rows];
        if (!insert) {
            insert = std::make_unique<Statement>(db, lifer_insert(rows).c_str());
        }
        return *insert;
    }
    Database& db;
    std::map<std::size_t, std::unique_ptr<Statement>> lifer_inserts;
    Statement selection;
    Statement closed;
    // Made once the file has the step table: a version 1 file takes it with
    // its first step.
    std::unique_ptr<Statement> step;
};

namespace {

// A generation past the last number is refused before anything of it is
// recorded, rather than wrapping around.
void check_generation_number(int number) {
    if (number > kMaxGeneration) {
        throw SessionError("the session has reached its last generation number (" +
                           std::to_string(kMaxGeneration) + ")");
    }
}

} // namespace

// No database is given, so nothing touches the disk until the first flush creates the file.
SessionJournal::SessionJournal(std::string path, const SessionSettings& settings)
    : path_(std::move(path)), settings_(settings) {}

SessionJournal::SessionJournal(std::string path, const SessionSettings& settings,
                               std::unique_ptr<Database> db)
    : path_(std::move(path)), settings_(settings), db_(std::move(db)) {}

// Defined here because JournalStatements is complete only in this source file. Destruction does
// not flush, so whatever is still pending is lost unless the caller flushed before.
SessionJournal::~SessionJournal() = default;

// Rebuilds the memory a journal would have had if it had kept running: the newest state's rows,
// its texts, the favourites and the next free numbers. Trouble with the database comes out as
// SessionError.
std::unique_ptr<SessionJournal> SessionJournal::open_existing(const std::string& path) {
    std::unique_ptr<Database> db = open_session_database(path, true, PageCheck::WholeFile);
    // The reader stays with the journal, so that the texts read here are at
    // hand for the window's first read.
    auto reader = std::make_unique<SessionReader>(*db);
    std::optional<SessionSettings> settings;
    std::optional<StateRecord> newest;
    std::vector<FavouriteRecord> favourites;
    int newest_generation = 0;
    {
        // One transaction covers the four reads, so the settings, newest state, generation number
        // and favourites agree even if another program is appending.
        const ReadTransaction read(*db);
        settings = reader->settings();
        newest = reader->latest_state();
        newest_generation = reader->newest_generation();
        favourites = reader->favourites();
    }
    std::unique_ptr<SessionJournal> journal(new SessionJournal(path, *settings, std::move(db)));
    SessionJournal& j = *journal;
    // The reader refers to the Database object, not to the pointer that held it, so it stays valid
    // after the pointer has moved into the journal.
    j.written_reader_ = std::move(reader);
    try {
        j.index_.load(*j.db_);
        j.statements_ = std::make_unique<JournalStatements>(*j.db_);
        j.reader_ = std::make_unique<ProgramReader>(*j.db_);
        // Depths of the texts at hand, so that new differences count their links.
        Statement depth(*j.db_, "SELECT depth FROM program WHERE id = ?1");
        for (const LiferRecord& lifer : newest->lifers) {
            j.current_.lifers.push_back({lifer.program_id, lifer.fitness, lifer.scaled_fitness,
                                         lifer.nodes, lifer.live, lifer.parentage});
            if (lifer.program_id) {
                depth.bind(1, *lifer.program_id);
                // A program whose row is not found gets the longest chain length, the same value
                // used wherever a depth is unknown.
                const int links = depth.step() ? static_cast<int>(depth.integer(0)) : kMaxChain;
                // A statement has to be reset before it can be bound again for the next lifer.
                depth.reset();
                j.remember(*lifer.program_id, links, lifer.program);
            }
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    try {
        // An older file may lack this table, and preparing a query on a missing table fails, so
        // the schema is asked first.
        Statement has(*j.db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                              "name = 'file_used'");
        if (has.step()) {
            has.reset();
            Statement file(*j.db_, "SELECT path FROM file_used WHERE id = 1");
            if (file.step()) {
                j.file_used_ = std::string(file.text(0));
                file.reset();
            }
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    // These two flags tell later writes that the tables exist and that the file must not be
    // created again.
    j.schema_ready_ = true;
    j.made_file_ = true;
    // The next number follows the highest generation in the file, which need not be the current
    // one: if the newest state belongs to generation 3 and generation 5 exists, the next is 6,
    // bred from 3.
    j.next_generation_ = newest_generation + 1;
    j.next_state_ = newest->id + 1;
    j.current_generation_ = newest->generation;
    j.favourites_ = std::move(favourites);
    j.current_.state = newest->id;
    j.current_.generation = newest->generation;
    // Queues the mark that the session is open again, so a session that ends without record_closed
    // and a flush is seen as not closed cleanly.
    j.pending_.closed = false;
    return journal;
}

// Makes one row for each lifer and settles its program id in three passes: workers write and hash
// the texts, the calling thread hands out ids in order, and workers encode the new programs. bases
// names the programs a lifer may be stored as a difference from; copy_of may give a row whose
// program is taken over as it is. Parentage is left for the caller to fill in.
template <class Bases, class Copies>
std::vector<SessionJournal::LiferRow>
SessionJournal::rows_of(const PopulationView& view, const Bases& bases, const Copies& copy_of) {
    const Population& pop = view.population;
    const auto count = static_cast<std::size_t>(pop.params.pop_size);
    std::vector<LiferRow> rows(count);
    std::vector<std::shared_ptr<const std::string>> texts(count);
    std::vector<std::uint64_t> hashes(count);
    // Found on the workers among the texts at hand, where that decides it.
    std::vector<std::optional<std::int64_t>> found(count);
    // Ready-made texts are used only if there is one slot for each lifer; a list of another length
    // is ignored as a whole.
    const ProgramTexts* given =
        view.texts != nullptr && view.texts->size() == count ? view.texts : nullptr;
    // Texts made here cost more than the bytes they come to, so for them
    // the last generation's foretell the work.
    std::size_t text_bytes = last_text_bytes_;
    if (given != nullptr) {
        text_bytes = 0;
        for (const std::shared_ptr<const std::string>& text : *given) {
            text_bytes += text ? text->size() : 0;
        }
    }
    const int threads = threads_for(text_bytes, pop.params.pop_size);
    // Each item writes only its own slot in rows, hashes, found and texts, so the workers need no
    // lock. known_ is read here and changed only after the loop has ended.
    parallel_for(pop.params.pop_size, threads, [&](int item, int) {
        const auto i = static_cast<std::size_t>(item);
        const Lifer& lifer = pop.lifers[i];
        // A lifer past the end of the view's live list counts as live.
        rows[i] = {std::nullopt,
                   lifer.fitness,
                   lifer.scaled_fitness,
                   0,
                   i >= view.live.size() || view.live[i],
                   Parentage{}};
        // Only the program and node count come from the copied row; the fitness stays the view's
        // own. A copied row without a program is no use, so the text is then written afresh.
        if (const LiferRow* copied = lifer.program ? copy_of(item) : nullptr;
            copied != nullptr && copied->program) {
            rows[i].program = copied->program;
            rows[i].nodes = copied->nodes;
        } else if (lifer.program) {
            std::shared_ptr<const std::string> text =
                given != nullptr && (*given)[i]
                    ? (*given)[i]
                    : std::make_shared<const std::string>(expr_line_text(lifer.program));
            // The text counts the nodes without a second walk of the tree.
            const TextDigest digest = digest_program(*text);
            rows[i].nodes = digest.nodes;
            hashes[i] = digest.hash;
            // This lookup gets no reader, unlike the one in the next pass, which may go to the
            // file.
            found[i] = index_.find_known(digest.hash, *text, known_);
            texts[i] = std::move(text);
        }
    });
    // Ids in lifer order, so that the file does not depend on the threads.
    std::vector<std::size_t> fresh;
    std::size_t fresh_bytes = 0;
    std::vector<std::vector<const KnownText*>> candidates;
    for (std::size_t i = 0; i < count; ++i) {
        // No text means that the lifer has no program or that its row was copied; either way the
        // row is finished.
        if (!texts[i]) {
            continue;
        }
        // The reader is still null before the first write.
        if (const auto id =
                found[i] ? found[i] : index_.find(hashes[i], *texts[i], known_, reader_.get())) {
            rows[i].program = *id;
            // If the text is already at hand, its true depth stays as it is. The longest depth
            // applies only to a text just found in the file, whose chain was not looked up.
            remember(*id, kMaxChain, texts[i]);
            continue;
        }
        std::vector<const KnownText*>& offered = candidates.emplace_back();
        // Only bases whose text is in memory are offered. The pointers lead into known_, so
        // nothing may be erased from it until the encoding below is done.
        for (const std::optional<std::int64_t>& base : bases(static_cast<int>(i))) {
            if (const auto known = base ? known_.find(*base) : known_.end();
                known != known_.end()) {
                offered.push_back(&known->second);
            }
        }
        const std::int64_t id = index_.take_id();
        // Its depth is known once it is encoded; until then it is no base.
        remember(id, kMaxChain, texts[i]);
        // Indexing at once lets a later lifer of the same population find this program. If lifers
        // 3 and 7 share a new text and lifer 3 gets id 120, lifer 7 takes 120 as well and one
        // program row is written.
        index_.add(hashes[i], id);
        rows[i].program = id;
        fresh.push_back(i);
        fresh_bytes += texts[i]->size();
    }
    last_text_bytes_ = 0;
    // Copied rows have no entry in texts, so their sizes come from known_. The sum is the estimate
    // for the next call that has to make its own texts.
    for (std::size_t i = 0; i < count; ++i) {
        if (texts[i]) {
            last_text_bytes_ += texts[i]->size();
        } else if (const auto known =
                       rows[i].program ? known_.find(*rows[i].program) : known_.end();
                   known != known_.end()) {
            last_text_bytes_ += known->second.text->size();
        }
    }
    const int fresh_count = static_cast<int>(fresh.size());
    std::vector<ProgramRow> encoded(fresh.size());
    // Ids and candidates are fixed by now, and each worker fills one slot of encoded, so the rows
    // come out the same for any number of threads.
    parallel_for(fresh_count, threads_for(fresh_bytes, fresh_count), [&](int k, int) {
        const std::size_t i = fresh[static_cast<std::size_t>(k)];
        encoded[static_cast<std::size_t>(k)] = encode_program(
            *rows[i].program, hashes[i], *texts[i], candidates[static_cast<std::size_t>(k)]);
    });
    for (ProgramRow& row : encoded) {
        // With its real depth recorded, the program can now serve as a base for programs of later
        // states.
        known_[row.id].depth = row.depth;
        pending_.programs.push_back(std::move(row));
    }
    return rows;
}

// Must run before add_state, because the parent's state is read from current_, which add_state
// replaces. The figures are taken over all rows, live or not.
int SessionJournal::add_generation(const std::vector<LiferRow>& rows, std::optional<int> parent) {
    GenerationRecord g;
    g.number = next_generation_++;
    g.parent = parent;
    if (parent) {
        g.parent_state = current_.state;
    }
    GenerationFigures figures;
    for (const LiferRow& row : rows) {
        figures.add(row.fitness, row.nodes);
    }
    figures.finish();
    g.best = figures.best;
    g.mean = figures.mean;
    g.worst = figures.worst;
    g.mean_nodes = figures.mean_nodes;
    pending_.generations.push_back(g);
    return g.number;
}

// Queues a state and makes it the current one. The rows are taken by value, so a caller may pass
// current_.lifers although current_ is replaced here.
void SessionJournal::add_state(JournalEvent event, int lifer, int selection,
                               std::vector<LiferRow> rows, int generation, std::int64_t copy_of) {
    const std::int64_t id = next_state_++;
    // Picks the state that Undo goes back to. A prior set by record_copy wins and is used once;
    // next comes the state at begin_command, which serves for all states until the flush;
    // otherwise it is the current state. If a command begins at state 7 and records 8 and 9, both
    // go back to 7.
    std::int64_t prior = current_.state;
    if (next_prior_) {
        prior = *next_prior_;
        next_prior_.reset();
    } else if (command_prior_) {
        prior = *command_prior_;
    }
    pending_.states.push_back({id, generation, event, lifer, selection, rows, prior, copy_of});
    // Several states of one generation replace one another in current_, and previous_ moves on
    // only when the generation changes. That keeps the generation before at hand through any
    // number of edits.
    if (generation != current_.generation) {
        previous_ = std::move(current_);
    }
    current_ = {id, generation, std::move(rows)};
    current_generation_ = generation;
    keep_known_texts();
}

void SessionJournal::remember(std::int64_t id, int depth, std::shared_ptr<const std::string> text) {
    // The size is read first because the pointer is moved away on the next line, so text must not
    // be null.
    const std::size_t size = text->size();
    // An id already present keeps its old entry, depth included, and its bytes are not counted a
    // second time.
    if (known_.try_emplace(id, KnownText{id, depth, std::move(text)}).second) {
        known_bytes_ += size;
    }
}

// Keeps in memory the texts of the two newest generations' states and of
// programs not yet written (the bases of the next differences), and as many
// older ones as the budget holds, the newest first: a program bred again
// is then found without reading the file.
void SessionJournal::keep_known_texts() {
    if (known_bytes_ <= known_text_budget_) {
        return;
    }
    std::unordered_set<std::int64_t> keep;
    for (const StateRows* rows : {&current_, &previous_}) {
        for (const LiferRow& lifer : rows->lifers) {
            if (lifer.program) {
                keep.insert(*lifer.program);
            }
        }
    }
    // These texts are not in the file yet, so dropping one would leave unwritten_state with
    // nowhere to read it from.
    for (const ProgramRow& row : pending_.programs) {
        keep.insert(row.id);
    }
    std::vector<std::int64_t> oldest_first;
    for (const auto& [id, known] : known_) {
        if (keep.count(id) == 0) {
            oldest_first.push_back(id);
        }
    }
    // Ids are handed out as programs are made, so a lower id stands for an older program.
    std::sort(oldest_first.begin(), oldest_first.end());
    for (const std::int64_t id : oldest_first) {
        // Trimming goes down to half the budget so that it need not run again at the next state.
        // With a budget of 8 MB it starts above 8 and stops at 4, or earlier once only the texts
        // to keep are left.
        if (known_bytes_ <= known_text_budget_ / 2) {
            break;
        }
        const auto entry = known_.find(id);
        known_bytes_ -= entry->second.text->size();
        known_.erase(entry);
    }
}

// Starts a generation that has no parent. Its programs are offered no bases, and -1 says that the
// event concerns no single lifer.
int SessionJournal::record_created(const PopulationView& view) {
    check_generation_number(next_generation_);
    std::vector<LiferRow> rows = rows_of(
        view, [](int) { return std::vector<std::optional<std::int64_t>>{}; }, no_copy);
    const int generation = add_generation(rows, std::nullopt);
    add_state(JournalEvent::Created, -1, view.selection, std::move(rows), generation);
    return generation;
}

// Adds a generation bred from the current one. The lambdas read the parents from current_, so
// rows_of has to finish before add_state replaces it.
int SessionJournal::record_bred(const PopulationView& view, const Lineage& lineage) {
    // Without a current generation there is nothing to have bred from, so the population counts as
    // created.
    if (current_generation_ < 0) {
        return record_created(view);
    }
    check_generation_number(next_generation_);
    const auto parent_program = [&](int index) -> std::optional<std::int64_t> {
        // A parent index of -1, or one beyond the parents' rows, gives no base.
        if (index < 0 || index >= static_cast<int>(current_.lifers.size())) {
            return std::nullopt;
        }
        return current_.lifers[static_cast<std::size_t>(index)].program;
    };
    // A lineage of another length cannot be matched to the lifers, so it is left out: the rows get
    // default parentage and the programs no bases.
    const bool has_lineage = static_cast<int>(lineage.size()) == view.population.params.pop_size;
    const auto bases = [&](int i) {
        if (!has_lineage) {
            return std::vector<std::optional<std::int64_t>>{};
        }
        const Parentage& p = lineage[static_cast<std::size_t>(i)];
        return std::vector<std::optional<std::int64_t>>{parent_program(p.parent_a),
                                                        parent_program(p.parent_b)};
    };
    // A child that was neither crossed nor mutated is parent a's copy: its
    // row is taken without writing or hashing its text again.
    const auto copy_of = [&](int i) -> const LiferRow* {
        if (!has_lineage) {
            return nullptr;
        }
        const Parentage& p = lineage[static_cast<std::size_t>(i)];
        if (p.crossed || p.mutated || p.parent_a < 0 ||
            p.parent_a >= static_cast<int>(current_.lifers.size())) {
            return nullptr;
        }
        return &current_.lifers[static_cast<std::size_t>(p.parent_a)];
    };
    std::vector<LiferRow> rows = rows_of(view, bases, copy_of);
    if (has_lineage) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].parentage = lineage[i];
        }
    }
    const int generation = add_generation(rows, current_generation_);
    add_state(JournalEvent::Bred, -1, view.selection, std::move(rows), generation);
    return generation;
}

// Records a change within the current generation as a new state of it. The whole population is
// taken again, each lifer with its own former program as base, so unchanged programs are found by
// their text and add no program row.
void SessionJournal::record_edit(JournalEvent edit, int lifer, const PopulationView& view) {
    const auto same_lifer = [&](int i) {
        std::vector<std::optional<std::int64_t>> bases;
        if (i < static_cast<int>(current_.lifers.size())) {
            bases.push_back(current_.lifers[static_cast<std::size_t>(i)].program);
        }
        return bases;
    };
    std::vector<LiferRow> rows = rows_of(view, same_lifer, no_copy);
    // Bred parentage outlives the edit for all lifers; the edited one is adjusted next.
    for (std::size_t i = 0; i < rows.size() && i < current_.lifers.size(); ++i) {
        rows[i].parentage = current_.lifers[i].parentage;
    }
    if (lifer >= 0 && lifer < static_cast<int>(rows.size())) {
        Parentage& p = rows[static_cast<std::size_t>(lifer)].parentage;
        switch (edit) {
        case JournalEvent::MutateTurtle:
            // A mutated lifer still descends from its parents, so only the origin changes. A
            // pasted or loaded program came from elsewhere, so those cases also clear the parents
            // and flags.
            p.origin = LiferOrigin::Mutated;
            break;
        case JournalEvent::Paste:
            p = {LiferOrigin::Pasted, -1, -1, false, false};
            break;
        case JournalEvent::LoadTurtle:
            p = {LiferOrigin::Loaded, -1, -1, false, false};
            break;
        default:
            break;
        }
    }
    add_state(edit, lifer, view.selection, std::move(rows), current_generation_);
}

// Memory is tried first, as it may hold states the file does not have yet. Success shows in the
// returned generation matching the one asked for, which the caller has to check.
SessionJournal::StateRows SessionJournal::newest_rows_of(int generation) {
    for (const StateRows* rows : {&current_, &previous_}) {
        if (rows->generation == generation) {
            return *rows;
        }
    }
    StateRows rows;
    if (!db_ || !schema_ready_) {
        return rows;
    }
    try {
        const StateRecord newest = written_reader().newest_state(generation);
        rows.state = newest.id;
        rows.generation = generation;
        for (const LiferRecord& lifer : newest.lifers) {
            rows.lifers.push_back({lifer.program_id, lifer.fitness, lifer.scaled_fitness,
                                   lifer.nodes, lifer.live, lifer.parentage});
            if (lifer.program_id) {
                remember(*lifer.program_id, kMaxChain, lifer.program);
            }
        }
    } catch (const SessionError&) {
        // The rows may be partly filled when a read fails; the -1 makes record_current turn them
        // down.
        rows.generation = -1;
    } catch (const SqlError&) {
        rows.generation = -1;
    }
    return rows;
}

// Makes an existing generation current again by adding a new state to it. Returns false, with
// nothing recorded, when that generation's rows cannot be had.
bool SessionJournal::record_current(int generation, JournalEvent event,
                                    const PopulationView& view) {
    const StateRows target = newest_rows_of(generation);
    if (target.generation != generation) {
        return false;
    }
    std::vector<LiferRow> rows = rows_of(
        view,
        [&](int i) {
            std::vector<std::optional<std::int64_t>> bases;
            if (i < static_cast<int>(target.lifers.size())) {
                bases.push_back(target.lifers[static_cast<std::size_t>(i)].program);
            }
            return bases;
        },
        no_copy);
    for (std::size_t i = 0; i < rows.size() && i < target.lifers.size(); ++i) {
        rows[i].parentage = target.lifers[i].parentage;
    }
    // From here on current_generation_ is this generation, so the next record_bred takes it as the
    // parent.
    add_state(event, -1, view.selection, std::move(rows), generation);
    return true;
}

// A selection adds no state; it is queued as a change to the current state's row. State 0 means
// that nothing has been recorded to change.
void SessionJournal::record_selection(int lifer) {
    if (current_.state == 0) {
        return;
    }
    pending_.selections.emplace_back(current_.state, lifer);
}

// The program has to match as well as the place, so a lifer edited after it was kept no longer
// counts as that favourite.
bool SessionJournal::is_favourite(int lifer) const {
    if (lifer < 0 || lifer >= static_cast<int>(current_.lifers.size())) {
        return false;
    }
    const std::optional<std::int64_t>& program =
        current_.lifers[static_cast<std::size_t>(lifer)].program;
    return std::any_of(favourites_.begin(), favourites_.end(), [&](const FavouriteRecord& f) {
        return f.generation == current_generation_ && f.lifer == lifer && f.program_id == program;
    });
}

// Switches a lifer between kept and let go and returns true if it is now kept. Both outcomes add a
// state, so Undo can step over them.
bool SessionJournal::record_favourite(int lifer, const PopulationView& view) {
    const bool keep = !is_favourite(lifer);
    // at throws for a lifer out of range before any state is added.
    const std::optional<std::int64_t> program =
        current_.lifers.at(static_cast<std::size_t>(lifer)).program;
    // The rows are the current state's: keeping changes no lifer.
    add_state(keep ? JournalEvent::KeepFavourite : JournalEvent::LetGoFavourite, lifer,
              view.selection, current_.lifers, current_generation_);
    if (keep) {
        // current_ is now the state just added, so the favourite carries that state's id and the
        // lifer's row there.
        const LiferRow& row = current_.lifers[static_cast<std::size_t>(lifer)];
        FavouriteRecord favourite{current_.state, current_generation_, lifer,    program,
                                  nullptr,        row.fitness,         row.nodes};
        if (const auto known = program ? known_.find(*program) : known_.end();
            known != known_.end()) {
            favourite.program = known->second.text;
        }
        // The list stays sorted by generation, then lifer: with (1, 4) and (3, 2) kept, (2, 7)
        // goes in between.
        const auto after =
            std::find_if(favourites_.begin(), favourites_.end(), [&](const FavouriteRecord& f) {
                return std::pair(f.generation, f.lifer) > std::pair(current_generation_, lifer);
            });
        favourites_.insert(after, std::move(favourite));
    } else {
        // A favourite kept from the same place with another program stays.
        std::erase_if(favourites_, [&](const FavouriteRecord& f) {
            return f.generation == current_generation_ && f.lifer == lifer &&
                   f.program_id == program;
        });
    }
    // The whole list is saved for the new state, not just the change, so it can be read without
    // replaying earlier states.
    pending_.favourite_sets.emplace_back(current_.state, favourites_);
    return keep;
}

// The flag spares later calls the work. flush clears it after a database error, since the tables
// may have been rolled back.
void SessionJournal::need_version_2_tables() {
    if (!version_2_tables_) {
        add_version_2_tables(*db_);
        version_2_tables_ = true;
    }
}

// Only the last path before a flush is written, and it replaces the one in the file.
void SessionJournal::record_file_used(std::string path) {
    file_used_ = path;
    pending_.file_used = std::move(path);
}

// Groups the states recorded from now on, so that one Undo takes them all back. The group ends at
// the next flush that succeeds in writing something.
void SessionJournal::begin_command() {
    command_prior_ = current_.state;
}

// Records a state read earlier as a new state, for which no program has to be written because the
// rows keep their ids. The favourites are replaced by those given.
void SessionJournal::record_copy(const StateRecord& shown, std::vector<FavouriteRecord> favourites,
                                 JournalEvent event, std::int64_t copy_of,
                                 std::optional<std::int64_t> prior) {
    std::vector<LiferRow> rows;
    rows.reserve(shown.lifers.size());
    for (const LiferRecord& lifer : shown.lifers) {
        rows.push_back({lifer.program_id, lifer.fitness, lifer.scaled_fitness, lifer.nodes,
                        lifer.live, lifer.parentage});
        // A state read without texts is fine here; its programs are just not put at hand.
        if (lifer.program_id && lifer.program) {
            remember(*lifer.program_id, kMaxChain, lifer.program);
        }
    }
    // Setting 0 for no prior still overrides the command's prior and the current state, so this
    // state can be one that goes back to none.
    next_prior_ = prior.value_or(0);
    add_state(event, -1, shown.selection, std::move(rows), shown.generation, copy_of);
    favourites_ = std::move(favourites);
    pending_.favourite_sets.emplace_back(current_.state, favourites_);
}

// Generation rows carry no live count when queued, so it is counted from the newest pending state
// of each, found by searching backwards.
std::vector<GenerationRecord> SessionJournal::unwritten_generations() const {
    std::vector<GenerationRecord> generations = pending_.generations;
    for (GenerationRecord& g : generations) {
        for (auto state = pending_.states.rbegin(); state != pending_.states.rend(); ++state) {
            if (state->generation == g.number) {
                g.live = static_cast<int>(std::count_if(state->lifers.begin(), state->lifers.end(),
                                                        [](const LiferRow& l) { return l.live; }));
                break;
            }
        }
    }
    return generations;
}

// Builds the newest pending state of a generation in the form the reader returns. An empty result
// means that none is pending; the file may still hold one.
std::optional<StateRecord> SessionJournal::unwritten_state(int generation) const {
    for (auto state = pending_.states.rbegin(); state != pending_.states.rend(); ++state) {
        if (state->generation != generation) {
            continue;
        }
        StateRecord record;
        record.id = state->id;
        record.generation = state->generation;
        record.event = state->event;
        record.lifer = state->lifer;
        record.selection = state->selection;
        for (const LiferRow& row : state->lifers) {
            LiferRecord lifer;
            lifer.program_id = row.program;
            if (row.program) {
                // Texts not yet written are always at hand; a written one
                // may have to be read.
                if (const auto known = known_.find(*row.program); known != known_.end()) {
                    lifer.program = known->second.text;
                } else if (reader_) {
                    // A failed read leaves the program null while its id stays set, so one text
                    // that cannot be read does not cost the caller the whole state.
                    try {
                        lifer.program = reader_->texts({*row.program}).front();
                    } catch (const SqlError&) {
                    }
                }
            }
            lifer.fitness = row.fitness;
            lifer.scaled_fitness = row.scaled_fitness;
            lifer.nodes = row.nodes;
            lifer.live = row.live;
            lifer.parentage = row.parentage;
            record.lifers.push_back(std::move(lifer));
        }
        return record;
    }
    return std::nullopt;
}

// Both conditions count: after a failed first flush the database can be open while its tables are
// not there.
Database& SessionJournal::written() {
    if (!db_ || !schema_ready_) {
        throw SessionError("the session is not written yet");
    }
    return *db_;
}

// Finds where Undo goes from a state. write_pending adds a step row only for the exceptions, so
// without one the answer is the state before: 9 goes back to 8, and state 1 to nothing.
SessionJournal::Step SessionJournal::step_of(std::int64_t state) {
    Database& db = written();
    Step step;
    if (state > 1) {
        step.prior = state - 1;
    }
    try {
        Statement has_table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                "name = 'step'");
        if (!has_table.step()) {
            return step;
        }
        has_table.reset();
        Statement select(db, "SELECT prior, copy_of FROM step WHERE state = ?1");
        select.bind(1, state);
        if (select.step()) {
            // A row that is there replaces the default even with a null, which means that there is
            // nothing to go back to.
            step.prior =
                select.is_null(0) ? std::nullopt : std::optional<std::int64_t>(select.integer(0));
            step.copy_of =
                select.is_null(1) ? std::nullopt : std::optional<std::int64_t>(select.integer(1));
            select.reset();
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    for (const std::optional<std::int64_t>& link : {step.prior, step.copy_of}) {
        // Links must lead to an earlier state. As the numbers then keep falling, following them is
        // sure to end, even in a damaged file.
        if (link && (*link < 1 || *link >= state)) {
            throw SessionError("the file is damaged (state " + std::to_string(state) +
                               " goes back to state " + std::to_string(*link) + ")");
        }
    }
    return step;
}

SessionReader& SessionJournal::written_reader() {
    Database& db = written();
    if (!written_reader_) {
        written_reader_ = std::make_unique<SessionReader>(db);
    }
    return *written_reader_;
}

StateRecord SessionJournal::read_state(std::int64_t state, Texts texts) {
    return written_reader().state(state, texts);
}

std::vector<FavouriteRecord> SessionJournal::read_favourites(std::int64_t state) {
    return written_reader().favourites(state);
}

GenerationRecord SessionJournal::read_generation(int generation) {
    return written_reader().generation(generation);
}

// Once the file has been created its name is fixed; the caller learns this from the false result.
bool SessionJournal::rename_unmade(std::string path) {
    if (made_file_) {
        return false;
    }
    path_ = std::move(path);
    return true;
}

// Only queues the mark, replacing the false that open_existing may have set; a flush has to follow
// to write it.
void SessionJournal::record_closed() {
    pending_.closed = true;
}

bool SessionJournal::has_unwritten() const {
    return !pending_.empty();
}

void SessionJournal::open_file() {
    if (!made_file_) {
        // O_EXCL: a session never replaces a file that is already there.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Thrown as SqlError so that flush reports it like any failed write.
            throw SqlError(std::strerror(errno), SQLITE_CANTOPEN);
        }
        ::close(fd);
        // Set before the database is opened. If opening fails, the next flush has to skip the step
        // above, which would refuse the file this journal has just made.
        made_file_ = true;
    }
    db_ = open_new_session_database(path_);
}

// Writes the whole queue in one transaction. An exception leaves before the commit, so the file
// keeps none of it, and pending_ is not touched here. Programs go in before the lifer rows that
// name them.
void SessionJournal::write_pending() {
    if (!transaction_statements_) {
        transaction_statements_ = std::make_unique<Transaction::Statements>(*db_);
    }
    Transaction transaction(*db_, *transaction_statements_);
    // The tables are created inside the transaction, so a failed first write leaves no half-made
    // session behind. schema_ready_ is therefore set only after the commit.
    if (!schema_ready_) {
        create_session_schema(*db_, settings_);
    }
    if (!statements_) {
        statements_ = std::make_unique<JournalStatements>(*db_);
    }
    JournalStatements& s = *statements_;
    for (const ProgramRow& p : pending_.programs) {
        s.program.insert(p);
    }
    for (const GenerationRecord& g : pending_.generations) {
        s.generation.bind(1, g.number)
            .bind(2, g.parent)
            .bind(3, g.parent_state)
            .bind(4, g.best)
            .bind(5, g.mean)
            .bind(6, g.worst)
            .bind(7, g.mean_nodes)
            .run();
    }
    for (const PendingState& state : pending_.states) {
        s.state.bind(1, state.id)
            .bind(2, state.generation)
            .bind(3, state.event)
            .bind(4, state.lifer)
            .bind(5, state.selection)
            .run();
        // Only where Undo does not go back to the state written before.
        if (state.prior != state.id - 1 || state.copy_of != 0) {
            // The tables have to exist before the statement can be prepared. A session that never
            // strays from plain order does not get them for this.
            if (!s.step) {
                need_version_2_tables();
                s.step = std::make_unique<Statement>(
                    *db_, "INSERT INTO step (state, prior, copy_of) VALUES (?1, ?2, ?3)");
            }
            // In memory 0 means no state, which the file stores as null. State 5 with prior 4
            // writes no row, while with prior 2 it writes (5, 2, null).
            const auto link = [](std::int64_t id) {
                return id != 0 ? std::optional<std::int64_t>(id) : std::nullopt;
            };
            s.step->bind(1, state.id).bind(2, link(state.prior)).bind(3, link(state.copy_of)).run();
        }
        const std::size_t count = state.lifers.size();
        // The inner loop advances i, so the outer one has no step of its own: 150 lifers go in as
        // 64, 64 and 22.
        for (std::size_t i = 0; i < count;) {
            const std::size_t end = i + std::min(kLiferBatch, count - i);
            Statement& insert = s.lifer_insert_of(end - i);
            // first is the number of parameters used by the rows before, so the second row binds
            // its state to ?13.
            for (int first = 0; i < end; ++i, first += kLiferColumns) {
                const LiferRow& row = state.lifers[i];
                const Parentage& p = row.parentage;
                insert.bind(first + 1, state.id)
                    .bind(first + 2, i)
                    .bind(first + 3, row.program)
                    .bind(first + 4, row.fitness)
                    .bind(first + 5, row.scaled_fitness)
                    .bind(first + 6, row.nodes)
                    .bind(first + 7, row.live)
                    .bind(first + 8, p.origin)
                    .bind(first + 9, p.parent_a)
                    .bind(first + 10, p.parent_b)
                    .bind(first + 11, p.crossed)
                    .bind(first + 12, p.mutated);
            }
            insert.run();
        }
    }
    // Runs after the inserts, since the state to update may have been added just above. For
    // several selections in one state the last one stands.
    for (const auto& [state, lifer] : pending_.selections) {
        s.selection.bind(1, state).bind(2, lifer).run();
    }
    // Without a value the mark in the file stays as it is; true and false are both written.
    if (pending_.closed) {
        s.closed.bind(1, *pending_.closed).run();
    }
    if (!pending_.favourite_sets.empty()) {
        need_version_2_tables();
        Statement favourite(*db_, "INSERT INTO favourite (state, kept, lifer) VALUES (?1, ?2, ?3)");
        // Every queued list is written in full under its own state, so a favourite kept through
        // three queued lists makes three rows.
        for (const auto& [state, favourites] : pending_.favourite_sets) {
            for (const FavouriteRecord& f : favourites) {
                favourite.bind(1, state).bind(2, f.kept).bind(3, f.lifer).run();
            }
        }
    }
    if (pending_.file_used) {
        need_version_2_tables();
        Statement file(*db_, "INSERT OR REPLACE INTO file_used (id, path) VALUES (1, ?1)");
        file.bind(1, *pending_.file_used).run();
    }
    transaction.commit();
    schema_ready_ = true;
    // Lets rows_of look up programs in the file from the next call on; before the first commit
    // there was no table to read.
    if (!reader_) {
        reader_ = std::make_unique<ProgramReader>(*db_);
    }
}

// Returns an empty string on success or when nothing is pending, and otherwise the error's text.
// After a failure the queue stays as it was, so calling again tries the same write.
std::string SessionJournal::flush() {
    if (pending_.empty()) {
        return {};
    }
    try {
        if (!db_) {
            open_file();
        }
        write_pending();
    } catch (const SqlError& error) {
        if (!schema_ready_) {
            // The statements were made for tables the rollback took away.
            statements_.reset();
        } else if (statements_) {
            statements_->step.reset(); // its table may have gone with the rollback
        }
        // Makes the next write ask for the tables again instead of relying on ones that may be
        // gone.
        version_2_tables_ = false;
        return error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
    // Reached only after the commit, so nothing is dropped that the file does not hold.
    pending_ = Pending{};
    command_prior_.reset();
    // Programs just written no longer count as pending, so texts that had to be kept may now be
    // let go.
    keep_known_texts();
    return {};
}
