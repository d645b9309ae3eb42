/*
 * Turns the tables of a session database into records, checking column types, ranges and links
 * between rows as it reads. SessionReader does the work: settings() learns the population size
 * that bounds the lifer indices, generation_row() reads one generation's figures, state() reads
 * one population, and read_texts() adds the programs through ProgramReader. Frequent queries are
 * kept prepared and reset before reuse, and reads made of several queries hold a read transaction
 * so that their answers agree. SessionFile opens a file and owns its reader. The functions at the
 * end parse stored texts into trees and fill a Population from a state.
 */
#include "journal/session_file.h"

#include "evolve/settings.h"
#include "journal/session_open.h"
#include "programs/reader.h"
#include "programs/writer.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

// Being noreturn, it can end a function that has no value left to return, as in program_texts().
[[noreturn]] void bad_generation(int generation, const std::string& what) {
    throw SessionError("generation " + std::to_string(generation) + ": " + what);
}

[[noreturn]] void damaged(const std::string& what) {
    throw SessionError("the file is damaged (" + what + ")");
}

std::string lifer_problem(int lifer, const std::string& what) {
    return "lifer " + std::to_string(lifer) + ": " + what;
}

// A 64-bit column that must fit an int.
bool fits_int(std::int64_t value, std::int64_t low, std::int64_t high) {
    // Both ends are included. The comparison is made in 64 bits before a caller casts, so a lifer
    // index of 4294967301 is refused instead of being narrowed to 5.
    return value >= low && value <= high;
}

// What a column must hold. SQLite keeps whatever a row is given, so text or
// a blob where a number belongs reads as 0 unless it is looked at.
enum class Holds { Integer, Number, IntegerOrNull, NumberOrNull };

// A column's place in its array is also its index in the result row, so the numbers given to
// integer(), real() and is_null() must change whenever an array is reordered. The name goes into
// the SQL as it stands and may carry a table alias, as "f.kept" does.
struct Column {
    const char* name;
    Holds holds;
};

// "SELECT a, b, c": the columns in the order the checks take them.
std::string select_of(std::span<const Column> columns) {
    std::string sql = "SELECT ";
    for (const Column& column : columns) {
        // The first column is recognised by its address and gets no comma before it.
        sql += std::string(&column == columns.data() ? "" : ", ") + column.name;
    }
    return sql;
}

std::string what_is_held(int type) {
    switch (type) {
    case SQLITE_FLOAT:
        return "a fraction";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    // Null ends up here. An integer does not, because check_row() accepts one for every kind of
    // column.
    default:
        return "nothing";
    }
}

// Throws "the file is damaged (<row>: <column> holds text)" for a column of
// the row that holds other than it must; where() names the row, made only
// then.
template <class Where>
void check_row(const Statement& row, std::span<const Column> columns, const Where& where) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Holds holds = columns[i].holds;
        // The type is asked for before a value is read: SQLite leaves it undefined once a column
        // has been converted to another type.
        const int type = row.type(static_cast<int>(i));
        // An integer fits every kind, so a number column may hold 1 for 1.0. A fraction fits only
        // the two number kinds, and null only the two that allow it.
        const bool fits =
            type == SQLITE_INTEGER ||
            (type == SQLITE_FLOAT && (holds == Holds::Number || holds == Holds::NumberOrNull)) ||
            (type == SQLITE_NULL &&
             (holds == Holds::IntegerOrNull || holds == Holds::NumberOrNull));
        if (!fits) {
            damaged(where() + ": " + columns[i].name + " holds " + what_is_held(type));
        }
    }
}

std::string number_text(double value) {
    // The longest result of %g has 13 characters, as in -1.23457e-308, so the buffer cannot cut it
    // short.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The settings a session may hold: what the settings dialog can give (and
// the tool, which takes the dialog's rules), each with its member.
struct Setting {
    Column column;
    double low;
    double high;
    // At most one of these three pointers is set, and settings() stores the value through it. A
    // row with none set is the seed, which lives in SessionSettings itself and not in PopParams.
    std::int32_t PopParams::*whole = nullptr;
    double PopParams::*fraction = nullptr;
    double FitnessMultipliers::*multiplier = nullptr;
};

// The rows make up the query's columns in this order, so settings() uses one index for both. Both
// bounds are allowed values. A setting added here needs its member pointer, or its value would be
// stored as the seed.
const Setting kSettings[] = {
    {{"pop_size", Holds::Integer}, kMinTurtles, kMaxTurtles, &PopParams::pop_size},
    {{"max_depth", Holds::Integer}, kMinDepth, kMaxDepth, &PopParams::max_depth},
    // A count below 2 is kept as typed (growing takes it as 2).
    {{"max_child", Holds::Integer}, INT32_MIN, kMaxChildren, &PopParams::max_child},
    {{"pcross", Holds::Number}, 0, 1, nullptr, &PopParams::pcross},
    {{"pmutate", Holds::Number}, 0, 1, nullptr, &PopParams::pmutate},
    {{"pfnode", Holds::Number}, 0, 1, nullptr, &PopParams::pfnode},
    {{"pcolor", Holds::Number}, 0, 1, nullptr, &PopParams::pcolor},
    {{"fwdmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::fwdmult},
    {{"turnmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::turnmult},
    {{"loopmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::loopmult},
    {{"clrmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::clrmult},
    {{"rptmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::rptmult},
    {{"repmult", Holds::Number}, 0, 1, nullptr, nullptr, &FitnessMultipliers::repmult},
    // Seeds run from 0 up to, not including, 1.
    {{"seed", Holds::NumberOrNull}, 0, 0x1.fffffffffffffp-1},
};

const Column kGenerationColumns[] = {
    {"parent", Holds::IntegerOrNull}, {"parent_state", Holds::IntegerOrNull},
    {"best", Holds::Number},          {"mean", Holds::Number},
    {"worst", Holds::Number},         {"mean_nodes", Holds::Number},
};

const Column kStateColumns[] = {{"generation", Holds::Integer},
                                {"event", Holds::Integer},
                                {"lifer", Holds::Integer},
                                {"selection", Holds::Integer}};

const Column kLiferColumns[] = {
    {"lifer", Holds::Integer},    {"program", Holds::IntegerOrNull},
    {"fitness", Holds::Number},   {"scaled_fitness", Holds::Number},
    {"nodes", Holds::Integer},    {"live", Holds::Integer},
    {"origin", Holds::Integer},   {"parent_a", Holds::Integer},
    {"parent_b", Holds::Integer}, {"crossed", Holds::Integer},
    {"mutated", Holds::Integer},
};

// The lowest and highest number of a table's integer key, and whether they
// lie within low..high; both are at hand in the key's tree.
void check_numbers(Database& db, const char* sql, std::int64_t low, std::int64_t high,
                   const char* what) {
    Statement select(db, sql);
    // min() and max() over an empty table give one row of nulls, and then there is nothing to
    // check. Otherwise, when both ends lie in range, so does every number between them.
    if (select.step() && !select.is_null(0)) {
        for (const std::int64_t number : {select.integer(0), select.integer(1)}) {
            if (!fits_int(number, low, high)) {
                damaged(std::string(what) + " " + std::to_string(number));
            }
        }
    }
    select.reset();
}

} // namespace

// Preparing the program query is the first time the tables are looked at.
SessionReader::SessionReader(Database& db) try : db_(db), programs_(db) {
    const ReadTransaction read(db);
    check_numbers(db, "SELECT min(number), max(number) FROM generation", 0, kMaxGeneration,
                  "generation number");
    check_numbers(db, "SELECT min(id), max(id) FROM state", 1, kMaxStateId, "state id");
} catch (const SqlError& error) {
    // The function try block covers the member initialisers as well, so a failure to prepare the
    // query in programs_ also leaves as a SessionError. The members are already destroyed at this
    // point and must not be used here.
    throw SessionError(session_error_reason(error));
}

SessionReader::~SessionReader() = default;

// Reset first: a check that threw may have left it within its rows.
Statement& SessionReader::prepared(std::unique_ptr<Statement>& statement, const char* sql) {
    // The SQL counts only on the first call for a slot, so each slot has to be given the same
    // query everywhere; generation_exists_ is used in two methods with identical text. Asking for
    // a slot again also ends a read still running on it, so a loop over its rows must not call a
    // method that uses the same slot.
    if (!statement) {
        statement = std::make_unique<Statement>(db_, sql);
    }
    statement->reset();
    return *statement;
}

// Besides returning the settings, this sets pop_size_, against which state() and favourites()
// check their lifer indices. Both call it themselves while the size is still negative.
SessionSettings SessionReader::settings() {
    try {
        std::vector<Column> columns;
        for (const Setting& setting : kSettings) {
            columns.push_back(setting.column);
        }
        Statement select(db_, (select_of(columns) + " FROM session WHERE id = 1").c_str());
        if (!select.step()) {
            damaged("no settings");
        }
        check_row(select, columns, [] { return std::string("settings"); });
        SessionSettings settings;
        PopParams& p = settings.params;
        for (std::size_t i = 0; i < std::size(kSettings); ++i) {
            const Setting& setting = kSettings[i];
            const int column = static_cast<int>(i);
            // The seed is the one setting that may be null after check_row(). It then keeps the
            // default of SessionSettings.
            if (select.is_null(column)) {
                continue;
            }
            const double value = select.real(column);
            // Written as a negated test so that a NaN, which fails both comparisons, is refused
            // too. For pcross, 1 passes and 1.5 throws.
            if (!(value >= setting.low && value <= setting.high)) {
                damaged(std::string("settings out of range: ") + setting.column.name + " is " +
                        number_text(value));
            }
            if (setting.whole != nullptr) {
                // The range check has to come before this cast, which would otherwise narrow a
                // 64-bit column without a word.
                p.*setting.whole = static_cast<std::int32_t>(select.integer(column));
            } else if (setting.fraction != nullptr) {
                p.*setting.fraction = value;
            } else if (setting.multiplier != nullptr) {
                p.multipliers.*setting.multiplier = value;
            } else {
                settings.seed = value;
            }
        }
        select.reset();
        // The table's bounds cannot express this rule: an odd size within them, such as 51 between
        // 50 and 52, gets past the loop and is refused here.
        if (p.pop_size % 2 != 0) {
            damaged("settings out of range: pop_size is odd");
        }
        // Set only after the last check, so refused settings leave the size as it was and a later
        // state() does not work with a bad one.
        pop_size_ = p.pop_size;
        return settings;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

bool SessionReader::closed_cleanly() {
    try {
        Statement select(db_, "SELECT closed_cleanly FROM session WHERE id = 1");
        // A missing session row counts as not closed cleanly and is not an error here, whereas
        // settings() throws for it.
        const bool closed = select.step() && select.integer(0) != 0;
        select.reset();
        return closed;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

std::vector<GenerationRecord> SessionReader::generations() {
    // Held across both passes, so that each number listed still has its row when generation() asks
    // for it. The transaction that generation_row() opens nests inside this one.
    const ReadTransaction read(db_);
    std::vector<std::int64_t> numbers;
    try {
        Statement select(db_, "SELECT number FROM generation ORDER BY number");
        while (select.step()) {
            numbers.push_back(select.integer(0));
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    // The numbers lie within 0..kMaxGeneration, as the constructor found.
    std::vector<GenerationRecord> all;
    for (const std::int64_t number : numbers) {
        all.push_back(generation(static_cast<int>(number)));
    }
    return all;
}

GenerationRecord SessionReader::generation(int number) {
    return generation_row(number, true);
}

// parent_state() passes false for count_live, as it needs only the links and runs at each step
// back through an ancestry. The live count then keeps its default and costs no query.
GenerationRecord SessionReader::generation_row(int number, bool count_live) {
    const ReadTransaction read(db_);
    try {
        static const std::string sql =
            select_of(kGenerationColumns) + " FROM generation WHERE number = ?1";
        Statement& select = prepared(generation_, sql.c_str());
        select.bind(1, number);
        if (!select.step()) {
            throw SessionError("the session holds no generation " + std::to_string(number));
        }
        const std::string row = "generation " + std::to_string(number);
        check_row(select, kGenerationColumns, [&] { return row; });
        GenerationRecord g;
        g.number = number;
        const bool has_parent = !select.is_null(0);
        const std::int64_t parent = has_parent ? select.integer(0) : -1;
        if (!select.is_null(1)) {
            g.parent_state = select.integer(1);
            // Only the range is checked here. Whether the state exists, and belongs to the parent
            // generation, is settled in parent_state() when the state is read.
            if (!fits_int(*g.parent_state, 1, kMaxStateId)) {
                damaged(row + ": parent_state " + std::to_string(*g.parent_state));
            }
        }
        g.best = select.real(2);
        g.mean = select.real(3);
        g.worst = select.real(4);
        g.mean_nodes = select.real(5);
        // The columns have been copied out by now, the parent included, because the row is gone
        // after a reset.
        select.reset();
        if (count_live) {
            // A generation can have several states. The live lifers are counted in the one with
            // the highest id, the same one that newest_state() returns. If the generation has no
            // state, the subquery gives null, no lifer matches, and the count is 0.
            Statement& live =
                prepared(live_, "SELECT count(*) FROM lifer WHERE live != 0 AND state = "
                                "(SELECT max(id) FROM state WHERE generation = ?1)");
            live.bind(1, number);
            live.step();
            g.live = static_cast<int>(live.integer(0));
            live.reset();
        }
        if (has_parent) {
            // Generation 5 may have parent 0 to 4. Since a parent is strictly earlier, a walk back
            // through the parents has to end. For generation 0 the range is 0 to -1, which is
            // empty, so a parent there is refused.
            if (!fits_int(parent, 0, number - 1)) {
                bad_generation(number, "its parent " + std::to_string(parent) +
                                           " is not an earlier generation");
            }
            Statement& exists =
                prepared(generation_exists_, "SELECT 1 FROM generation WHERE number = ?1");
            exists.bind(1, parent);
            if (!exists.step()) {
                bad_generation(number,
                               "its parent generation " + std::to_string(parent) + " is missing");
            }
            exists.reset();
            g.parent = static_cast<int>(parent);
        }
        return g;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

std::int64_t SessionReader::newest_state_id() {
    try {
        Statement select(db_, "SELECT max(id) FROM state");
        // max() over an empty table still returns a row, holding null. State ids start at 1, so 0
        // is free to mean that there is none.
        const std::int64_t id = select.step() && !select.is_null(0) ? select.integer(0) : 0;
        select.reset();
        if (id == 0) {
            throw SessionError("the session holds no generation");
        }
        return id;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

int SessionReader::newest_generation() {
    // This reads the full row of each generation, not just the highest number, so damage in an
    // earlier generation makes it throw as well. The list is in ascending order, which puts the
    // newest last.
    const std::vector<GenerationRecord> all = generations();
    if (all.empty()) {
        throw SessionError("the session holds no generation");
    }
    return all.back().number;
}

StateRecord SessionReader::newest_state(int generation, Texts texts) {
    const ReadTransaction read(db_);
    std::int64_t id = 0;
    try {
        Statement& select = prepared(newest_of_, "SELECT max(id) FROM state WHERE generation = ?1");
        select.bind(1, generation);
        id = select.step() && !select.is_null(0) ? select.integer(0) : 0;
        select.reset();
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    if (id == 0) {
        // Tells two failures apart: this call throws when the generation itself does not exist,
        // and only if it returns is the missing state the trouble. The parameter hides the
        // method's name, hence this->.
        this->generation(generation);
        bad_generation(generation, "it has no state");
    }
    return state(id, texts);
}

StateRecord SessionReader::latest_state(Texts texts) {
    // Finding the newest id and reading its state happen in one snapshot, so a state appended in
    // between does not make the answer out of date.
    const ReadTransaction read(db_);
    return state(newest_state_id(), texts);
}

std::optional<StateRecord> SessionReader::parent_state(int generation, Texts texts) {
    const ReadTransaction read(db_);
    const GenerationRecord g = generation_row(generation, false);
    if (!g.parent_state) {
        return std::nullopt;
    }
    StateRecord parent = state(*g.parent_state, texts);
    // Generation 8 with parent 7 must have been bred from a state of generation 7; a state of
    // generation 6 throws. So does a generation that names a parent state but no parent.
    if (!g.parent || parent.generation != *g.parent) {
        bad_generation(generation, "it was bred from a state of another generation");
    }
    return parent;
}

// Reads the state's own row first, then its lifers in index order, then their texts if asked. The
// index checks need the population size, so settings() has to have run before them.
StateRecord SessionReader::state(std::int64_t id, Texts texts) {
    if (pop_size_ < 0) {
        settings();
    }
    const ReadTransaction read(db_);
    StateRecord state;
    state.id = id;
    try {
        static const std::string sql = select_of(kStateColumns) + " FROM state WHERE id = ?1";
        Statement& select = prepared(state_, sql.c_str());
        select.bind(1, id);
        if (!select.step()) {
            throw SessionError("the session holds no state " + std::to_string(id));
        }
        check_row(select, kStateColumns, [&] { return "state " + std::to_string(id); });
        const std::int64_t generation = select.integer(0);
        const std::int64_t event = select.integer(1);
        const std::int64_t lifer = select.integer(2);
        const std::int64_t selection = select.integer(3);
        select.reset();
        if (!fits_int(generation, 0, kMaxGeneration)) {
            damaged("state " + std::to_string(id) + " has no generation");
        }
        state.generation = static_cast<int>(generation);
        Statement& exists =
            prepared(generation_exists_, "SELECT 1 FROM generation WHERE number = ?1");
        exists.bind(1, generation);
        if (!exists.step()) {
            bad_generation(state.generation, "the generation is missing");
        }
        exists.reset();
        // -1 is accepted for the lifer and the selection: with 50 lifers, -1 to 49 pass. The event
        // is checked before it is cast, so the enum does not receive a number beyond its last
        // value.
        if (!fits_int(event, 0, kLastJournalEvent) || !fits_int(lifer, -1, pop_size_ - 1) ||
            !fits_int(selection, -1, pop_size_ - 1)) {
            bad_generation(state.generation, "state " + std::to_string(id) + " is out of range");
        }
        state.event = static_cast<JournalEvent>(event);
        state.lifer = static_cast<int>(lifer);
        state.selection = static_cast<int>(selection);

        static const std::string lifer_sql =
            select_of(kLiferColumns) + " FROM lifer WHERE state = ?1 ORDER BY lifer";
        Statement& lifers = prepared(lifers_, lifer_sql.c_str());
        lifers.bind(1, id);
        while (lifers.step()) {
            const int index = static_cast<int>(state.lifers.size());
            check_row(lifers, kLiferColumns, [&] {
                return "generation " + std::to_string(generation) + ", lifer " +
                       std::to_string(index);
            });
            // Rows come sorted by lifer, so the row read after n others must be lifer n. With rows
            // 0, 1, 3 the third has index 2 and throws, and so it does with rows 0, 1, 1. The
            // second test stops a state that holds more lifers than the population.
            if (lifers.integer(0) != index || index >= pop_size_) {
                bad_generation(state.generation, lifer_problem(index, "missing or out of place"));
            }
            LiferRecord lifer_row;
            if (!lifers.is_null(1)) {
                lifer_row.program_id = lifers.integer(1);
            }
            lifer_row.fitness = lifers.real(2);
            lifer_row.scaled_fitness = lifers.real(3);
            const std::int64_t nodes = lifers.integer(4);
            const std::int64_t origin = lifers.integer(6);
            const std::int64_t parent_a = lifers.integer(7);
            const std::int64_t parent_b = lifers.integer(8);
            if (!fits_int(nodes, 0, INT32_MAX) || !fits_int(origin, 0, kLastLiferOrigin)) {
                bad_generation(state.generation, lifer_problem(index, "out of range"));
            }
            // inherited_parents() takes a parent_a of -1 as no parent. AncestryWalk uses the other
            // indices on the parent state without checking them again, which works because each
            // state returned from here has exactly pop_size_ lifers.
            if (!fits_int(parent_a, -1, pop_size_ - 1) || !fits_int(parent_b, -1, pop_size_ - 1)) {
                bad_generation(state.generation, lifer_problem(index, "parent index out of range"));
            }
            lifer_row.nodes = static_cast<int>(nodes);
            lifer_row.live = lifers.integer(5) != 0;
            lifer_row.parentage = {static_cast<LiferOrigin>(origin), static_cast<int>(parent_a),
                                   static_cast<int>(parent_b), lifers.integer(9) != 0,
                                   lifers.integer(10) != 0};
            state.lifers.push_back(std::move(lifer_row));
        }
        // The loop notices gaps and surplus rows, but lifers missing from the end show only in the
        // count, as when 0 to 47 are there out of 50.
        if (static_cast<int>(state.lifers.size()) != pop_size_) {
            bad_generation(state.generation, "it holds " + std::to_string(state.lifers.size()) +
                                                 " of its " + std::to_string(pop_size_) +
                                                 " lifers");
        }
    } catch (const SqlError& error) {
        throw SessionError("generation " + std::to_string(state.generation) + ": " +
                           session_error_reason(error));
    }
    if (texts == Texts::All) {
        std::vector<int> all(state.lifers.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i);
        }
        read_texts(state, all);
    }
    return state;
}

// Fills in the programs of the listed lifers in two passes over the same list, one to gather ids
// and one to hand out the texts in that order. If lifers 0, 1, 2 are asked for and 1 has no
// program, two texts come back, the first for lifer 0 and the second for lifer 2. The first pass
// uses at(), so an index outside the state throws before anything is changed.
void SessionReader::read_texts(StateRecord& state, const std::vector<int>& lifers) {
    std::vector<std::int64_t> ids;
    for (const int i : lifers) {
        if (const auto& id = state.lifers.at(static_cast<std::size_t>(i)).program_id) {
            ids.push_back(*id);
        }
    }
    const std::vector<std::shared_ptr<const std::string>> texts =
        program_texts(state.generation, ids);
    std::size_t next = 0;
    for (const int i : lifers) {
        LiferRecord& lifer = state.lifers[static_cast<std::size_t>(i)];
        if (lifer.program_id) {
            lifer.program = texts[next++];
        }
    }
}

std::vector<std::shared_ptr<const std::string>>
SessionReader::program_texts(int generation, const std::vector<std::int64_t>& ids) {
    const ReadTransaction read(db_);
    try {
        return programs_.texts(ids);
    } catch (const SqlError& error) {
        // The generation is passed in for this message alone. It plays no part in finding the
        // texts.
        bad_generation(generation, session_error_reason(error));
    }
}

// Gives the favourites as they stood at a state, or as they stand now when no state is given. The
// rows of a set are stored under the state that recorded it, so the method finds that state first,
// then reads its rows together with the lifers they point to, and fetches the texts last.
std::vector<FavouriteRecord> SessionReader::favourites(std::optional<std::int64_t> state) {
    if (pop_size_ < 0) {
        settings();
    }
    const ReadTransaction read(db_);
    std::vector<FavouriteRecord> kept;
    std::vector<std::int64_t> ids;
    try {
        Statement has(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                           "name = 'favourite'");
        // A session without this table has no favourites, which is an empty answer and not damage.
        if (!has.step()) {
            return kept;
        }
        has.reset();
        // The newest state at or before this one that holds a set.
        Statement set(db_,
                      "SELECT max(id) FROM state WHERE id <= ?1 AND event IN (?2, ?3, ?4, ?5)");
        // If favourites were changed at states 3 and 7, asking for state 5 finds the set of 3, and
        // asking for state 9 finds that of 7. Undo and redo are in the list because they hold a
        // set of their own.
        set.bind(1, state.value_or(kMaxStateId))
            .bind(2, JournalEvent::Undo)
            .bind(3, JournalEvent::Redo)
            .bind(4, JournalEvent::KeepFavourite)
            .bind(5, JournalEvent::LetGoFavourite);
        if (!set.step() || set.is_null(0)) {
            return kept;
        }
        const std::int64_t holder = set.integer(0);
        set.reset();
        static const Column columns[] = {
            {"f.kept", Holds::Integer},       {"f.lifer", Holds::Integer},
            {"s.generation", Holds::Integer}, {"l.program", Holds::IntegerOrNull},
            {"l.fitness", Holds::Number},     {"l.nodes", Holds::Integer}};
        // The outer joins keep a favourite whose state or lifer is gone: its columns come back
        // null and check_row() reports the damage. Inner joins would drop the favourite in
        // silence. A null program alone is allowed.
        static const std::string sql =
            select_of(columns) +
            " FROM favourite f LEFT JOIN state s ON s.id = f.kept LEFT JOIN lifer l ON "
            "l.state = f.kept AND l.lifer = f.lifer WHERE f.state = ?1 "
            "ORDER BY s.generation, f.lifer, f.kept";
        Statement select(db_, sql.c_str());
        select.bind(1, holder);
        while (select.step()) {
            const std::string row = "favourite of state " + std::to_string(holder);
            check_row(select, columns, [&] { return row; });
            const std::int64_t lifer = select.integer(1);
            const std::int64_t generation = select.integer(2);
            const std::int64_t nodes = select.integer(5);
            if (!fits_int(lifer, 0, pop_size_ - 1) || !fits_int(generation, 0, kMaxGeneration) ||
                !fits_int(nodes, 0, INT32_MAX)) {
                damaged(row + " out of range");
            }
            FavouriteRecord favourite;
            favourite.kept = select.integer(0);
            favourite.lifer = static_cast<int>(lifer);
            favourite.generation = static_cast<int>(generation);
            if (!select.is_null(3)) {
                favourite.program_id = select.integer(3);
                ids.push_back(*favourite.program_id);
            }
            favourite.fitness = select.real(4);
            favourite.nodes = static_cast<int>(nodes);
            kept.push_back(std::move(favourite));
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    std::vector<std::shared_ptr<const std::string>> texts;
    try {
        // All the texts are asked for in one call once the rows are read, and come back in the
        // order of the ids. The loop below therefore advances its position only for favourites
        // that have a program.
        texts = programs_.texts(ids);
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    std::size_t next = 0;
    for (FavouriteRecord& favourite : kept) {
        if (favourite.program_id) {
            favourite.program = texts[next++];
        }
    }
    return kept;
}

SessionFile::SessionFile(const std::string& path, PageCheck pages)
    : path_(path), db_(open_session_database(path, false, pages)),
      reader_(std::make_unique<SessionReader>(*db_)) {
    // Run at opening, so that a file with unusable settings is refused straight away and the
    // population size is known before the first state is read.
    reader_->settings();
}

Tree read_lifer_program(const StateRecord& state, int lifer) {
    const LiferRecord& record = state.lifers.at(static_cast<std::size_t>(lifer));
    Tree program;
    // A lifer without a program and a state read without texts look the same here, and both give
    // an empty tree. The caller has to read the texts first if it wants the programs.
    if (record.program) {
        program = parse_expr(record.program->c_str());
        // The tree is written out again and must match the stored text byte for byte, so a text
        // that parses but is not in the writer's own form is refused. The comparison also catches
        // a zero byte inside the text, where c_str() would end the parse early.
        if (!program || expr_line_text(program) != *record.program) {
            bad_generation(state.generation,
                           lifer_problem(lifer, "the program text does not read"));
        }
    }
    return program;
}

// The population must already have room for its pop_size lifers, and the state must hold at least
// as many, or at() throws. Lifers are replaced one by one, so if a program does not read, those
// before it have already been changed.
void fill_population(const StateRecord& state, Population* population) {
    for (int i = 0; i < population->params.pop_size; ++i) {
        const LiferRecord& record = state.lifers.at(static_cast<std::size_t>(i));
        population->lifers[i].program = read_lifer_program(state, i);
        population->lifers[i].fitness = record.fitness;
        population->lifers[i].scaled_fitness = record.scaled_fitness;
    }
}
