#pragma once
// Reading a session back: its settings, its generations with their figures,
// and any state with its lifers. Every row is checked as it is read; a row
// that does not fit (a missing generation, a parent index out of range, a
// program that is not there) throws SessionError naming the generation.

#include "journal/program_store.h"
#include "journal/session_open.h"
#include "journal/session_records.h"
#include "journal/session_schema.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Whether a state is read with its lifers' program texts, or with their
// rows alone (program ids, fitness, parentage) for a reader that then reads
// only the texts it shows (read_texts).
enum class Texts { All, None };

// The queries, on a connection someone else holds (the journal reads its
// own file through one). Each reads in a read transaction of its own, so it
// sees one state of the file while another program appends; a read of
// several calls holds a snapshot() around them.
class SessionReader {
public:
    explicit SessionReader(Database& db);
    ~SessionReader();

    // Every call while it lives reads the same state of the file.
    [[nodiscard]] ReadTransaction snapshot() { return ReadTransaction(db_); }

    SessionSettings settings();
    bool closed_cleanly();
    // Every generation, by number.
    std::vector<GenerationRecord> generations();
    // Throws SessionError when the session has no such generation.
    GenerationRecord generation(int number);
    // The newest state of a generation: what its window showed last.
    StateRecord newest_state(int generation, Texts texts = Texts::All);
    // The newest state of the session: what the window showed when it was
    // last written (what recovery reopens).
    StateRecord latest_state(Texts texts = Texts::All);
    StateRecord state(std::int64_t id, Texts texts = Texts::All);
    // The state a generation was bred from (its parent's state), if any.
    std::optional<StateRecord> parent_state(int generation, Texts texts = Texts::All);
    // Reads the texts of these lifers of a state read without them (a
    // lifer's text read before is read again).
    void read_texts(StateRecord& state, const std::vector<int>& lifers);
    // The texts of these programs of a generation, in order; a text that
    // does not read back throws SessionError naming the generation.
    std::vector<std::shared_ptr<const std::string>>
    program_texts(int generation, const std::vector<std::int64_t>& ids);
    // The reader need keep these texts no longer for a later read.
    void forget_texts(const std::vector<std::int64_t>& ids) { programs_.forget(ids); }
    std::int64_t newest_state_id();
    int newest_generation();
    // The favourites a state shows (the newest state's: the session's),
    // by generation and lifer.
    std::vector<FavouriteRecord> favourites(std::optional<std::int64_t> state = std::nullopt);

private:
    // A query prepared once per reader: a walk through the generations runs
    // the same few for each.
    Statement& prepared(std::unique_ptr<Statement>& statement, const char* sql);
    // The generation's row, with its live lifers counted or not.
    GenerationRecord generation_row(int number, bool count_live);
    Database& db_;
    ProgramReader programs_;
    int pop_size_ = -1;
    std::unique_ptr<Statement> generation_, live_, generation_exists_, newest_of_, state_, lifers_;
};

// A session file opened read-only, for the tool and the windows that read
// a session. While one is open, this process opens its file to write only if
// it had it open to write before: with a log beside the file, the reader's
// read-only hold on the log's index would be the writer's too.
class SessionFile {
public:
    // Throws SessionError: not a session, damaged (with PageCheck::WholeFile;
    // else when a read meets the damage), newer, or unreadable.
    explicit SessionFile(const std::string& path, PageCheck pages = PageCheck::WholeFile);
    const std::string& path() const { return path_; }
    SessionReader& reader() { return *reader_; }

private:
    std::string path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<SessionReader> reader_;
};

// Lifer `lifer`'s program read from the state (null for none); throws
// SessionError naming the generation and lifer for a text that does not
// read back as itself.
Tree read_lifer_program(const StateRecord& state, int lifer);

// The state's programs read into population (which has room for every
// lifer, as its pop_size says), with their fitness; throws SessionError
// naming the generation and lifer for a text that does not read back as
// itself.
void fill_population(const StateRecord& state, Population* population);
