#include "journal/session_file.h"

#include "journal/session_open.h"
#include "programs/reader.h"
#include "programs/writer.h"

#include <algorithm>

namespace {

[[noreturn]] void bad_generation(int generation, const std::string& what) {
    throw SessionError("generation " + std::to_string(generation) + ": " + what);
}

std::string lifer_problem(int lifer, const std::string& what) {
    return "lifer " + std::to_string(lifer) + ": " + what;
}

// A 64-bit column that must fit an int.
bool fits_int(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

} // namespace

// Preparing the program query is the first time the tables are looked at.
SessionReader::SessionReader(Database& db) try : db_(db), programs_(db) {
} catch (const SqlError& error) {
    throw SessionError(session_error_reason(error));
}

SessionSettings SessionReader::settings() {
    try {
        Statement select(db_, "SELECT pop_size, max_depth, max_child, pcross, pmutate, pfnode, "
                              "pcolor, fwdmult, turnmult, loopmult, clrmult, rptmult, repmult, "
                              "seed FROM session WHERE id = 1");
        if (!select.step()) {
            throw SessionError("the file is damaged (no settings)");
        }
        SessionSettings settings;
        PopParams& p = settings.params;
        const std::int64_t pop_size = select.integer(0);
        const std::int64_t max_depth = select.integer(1);
        const std::int64_t max_child = select.integer(2);
        if (!fits_int(pop_size, 1, 1000000) || !fits_int(max_depth, 0, INT32_MAX) ||
            !fits_int(max_child, 0, INT32_MAX)) {
            throw SessionError("the file is damaged (settings out of range)");
        }
        p.pop_size = static_cast<std::int32_t>(pop_size);
        p.max_depth = static_cast<std::int32_t>(max_depth);
        p.max_child = static_cast<std::int32_t>(max_child);
        double* fractions[] = {&p.pcross,   &p.pmutate,  &p.pfnode,  &p.pcolor,  &p.fwdmult,
                               &p.turnmult, &p.loopmult, &p.clrmult, &p.rptmult, &p.repmult};
        for (int i = 0; i < 10; ++i) {
            *fractions[i] = select.real(3 + i);
        }
        if (!select.is_null(13)) {
            settings.seed = select.real(13);
        }
        select.reset();
        pop_size_ = p.pop_size;
        return settings;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

bool SessionReader::closed_cleanly() {
    try {
        Statement select(db_, "SELECT closed_cleanly FROM session WHERE id = 1");
        const bool closed = select.step() && select.integer(0) != 0;
        select.reset();
        return closed;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

std::vector<GenerationRecord> SessionReader::generations() {
    std::vector<std::int64_t> numbers;
    try {
        Statement select(db_, "SELECT number FROM generation ORDER BY number");
        while (select.step()) {
            numbers.push_back(select.integer(0));
        }
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    std::vector<GenerationRecord> all;
    for (const std::int64_t number : numbers) {
        if (!fits_int(number, 0, INT32_MAX)) {
            throw SessionError("the file is damaged (generation number " + std::to_string(number) +
                               ")");
        }
        all.push_back(generation(static_cast<int>(number)));
    }
    return all;
}

GenerationRecord SessionReader::generation(int number) {
    try {
        Statement select(db_, "SELECT parent, parent_state, best, mean, worst, mean_nodes, "
                              "(SELECT count(*) FROM lifer WHERE live != 0 AND state = "
                              "(SELECT max(id) FROM state WHERE generation = ?1)) "
                              "FROM generation WHERE number = ?1");
        select.bind(1, std::int64_t{number});
        if (!select.step()) {
            throw SessionError("the session holds no generation " + std::to_string(number));
        }
        GenerationRecord g;
        g.number = number;
        const bool has_parent = !select.is_null(0);
        const std::int64_t parent = has_parent ? select.integer(0) : -1;
        if (!select.is_null(1)) {
            g.parent_state = select.integer(1);
        }
        g.best = select.real(2);
        g.mean = select.real(3);
        g.worst = select.real(4);
        g.mean_nodes = select.real(5);
        g.live = static_cast<int>(select.integer(6));
        select.reset();
        if (has_parent) {
            if (!fits_int(parent, 0, number - 1)) {
                bad_generation(number, "its parent " + std::to_string(parent) +
                                           " is not an earlier generation");
            }
            Statement exists(db_, "SELECT 1 FROM generation WHERE number = ?1");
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
    const std::vector<GenerationRecord> all = generations();
    if (all.empty()) {
        throw SessionError("the session holds no generation");
    }
    return all.back().number;
}

StateRecord SessionReader::newest_state(int generation) {
    std::int64_t id = 0;
    try {
        Statement select(db_, "SELECT max(id) FROM state WHERE generation = ?1");
        select.bind(1, std::int64_t{generation});
        id = select.step() && !select.is_null(0) ? select.integer(0) : 0;
        select.reset();
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
    if (id == 0) {
        this->generation(generation);
        bad_generation(generation, "it has no state");
    }
    return state(id);
}

StateRecord SessionReader::latest_state() {
    return state(newest_state_id());
}

std::optional<StateRecord> SessionReader::parent_state(int generation) {
    const GenerationRecord g = this->generation(generation);
    if (!g.parent_state) {
        return std::nullopt;
    }
    StateRecord parent = state(*g.parent_state);
    if (!g.parent || parent.generation != *g.parent) {
        bad_generation(generation, "it was bred from a state of another generation");
    }
    return parent;
}

StateRecord SessionReader::state(std::int64_t id) {
    if (pop_size_ < 0) {
        settings();
    }
    StateRecord state;
    state.id = id;
    std::vector<std::int64_t> ids;
    try {
        Statement select(db_,
                         "SELECT generation, event, lifer, selection FROM state WHERE id = ?1");
        select.bind(1, id);
        if (!select.step()) {
            throw SessionError("the session holds no state " + std::to_string(id));
        }
        const std::int64_t generation = select.integer(0);
        const std::int64_t event = select.integer(1);
        const std::int64_t lifer = select.integer(2);
        const std::int64_t selection = select.integer(3);
        select.reset();
        if (!fits_int(generation, 0, INT32_MAX)) {
            throw SessionError("the file is damaged (state " + std::to_string(id) +
                               " has no generation)");
        }
        state.generation = static_cast<int>(generation);
        Statement exists(db_, "SELECT 1 FROM generation WHERE number = ?1");
        exists.bind(1, generation);
        if (!exists.step()) {
            bad_generation(state.generation, "the generation is missing");
        }
        exists.reset();
        if (!fits_int(event, 0, kLastJournalEvent) || !fits_int(lifer, -1, pop_size_ - 1) ||
            !fits_int(selection, -1, pop_size_ - 1)) {
            bad_generation(state.generation, "state " + std::to_string(id) + " is out of range");
        }
        state.event = static_cast<JournalEvent>(event);
        state.lifer = static_cast<int>(lifer);
        state.selection = static_cast<int>(selection);

        Statement lifers(db_,
                         "SELECT lifer, program, fitness, scaled_fitness, nodes, live, origin, "
                         "parent_a, parent_b, crossed, mutated FROM lifer WHERE state = ?1 "
                         "ORDER BY lifer");
        lifers.bind(1, id);
        while (lifers.step()) {
            const int index = static_cast<int>(state.lifers.size());
            if (lifers.integer(0) != index || index >= pop_size_) {
                bad_generation(state.generation, lifer_problem(index, "missing or out of place"));
            }
            LiferRecord lifer_row;
            if (!lifers.is_null(1)) {
                lifer_row.program_id = lifers.integer(1);
                ids.push_back(*lifer_row.program_id);
            }
            lifer_row.fitness = lifers.real(2);
            lifer_row.scaled_fitness = lifers.real(3);
            const std::int64_t nodes = lifers.integer(4);
            const std::int64_t origin = lifers.integer(6);
            const std::int64_t parent_a = lifers.integer(7);
            const std::int64_t parent_b = lifers.integer(8);
            if (!fits_int(nodes, 0, INT32_MAX) || !fits_int(origin, 0, 4)) {
                bad_generation(state.generation, lifer_problem(index, "out of range"));
            }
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
        if (static_cast<int>(state.lifers.size()) != pop_size_) {
            bad_generation(state.generation, "it holds " + std::to_string(state.lifers.size()) +
                                                 " of its " + std::to_string(pop_size_) +
                                                 " lifers");
        }
    } catch (const SqlError& error) {
        throw SessionError("generation " + std::to_string(state.generation) + ": " +
                           session_error_reason(error));
    }
    std::vector<std::shared_ptr<const std::string>> texts;
    try {
        texts = programs_.texts(ids);
    } catch (const SqlError& error) {
        bad_generation(state.generation, session_error_reason(error));
    }
    std::size_t next = 0;
    for (LiferRecord& lifer : state.lifers) {
        if (lifer.program_id) {
            lifer.program = texts[next++];
        }
    }
    return state;
}

SessionFile::SessionFile(const std::string& path)
    : path_(path), db_(open_session_database(path, false)),
      reader_(std::make_unique<SessionReader>(*db_)) {
    reader_->settings();
}

void fill_population(const StateRecord& state, Population* population) {
    for (int i = 0; i < population->params.pop_size; ++i) {
        const LiferRecord& record = state.lifers.at(static_cast<std::size_t>(i));
        ExprTree program;
        if (record.program) {
            program = parse_expr(record.program->c_str());
            if (program == nullptr || expr_line_text(program.get()) != *record.program) {
                bad_generation(state.generation,
                               lifer_problem(i, "the program text does not read"));
            }
        }
        set_lifer_program(&population->lifers[i], std::move(program));
        population->lifers[i].fitness = record.fitness;
        population->lifers[i].scaled_fitness = record.scaled_fitness;
    }
}
