#include "journal/session_schema.h"

namespace {

const char kSchema[] = R"sql(
CREATE TABLE session (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    pop_size INTEGER NOT NULL,
    max_depth INTEGER NOT NULL,
    max_child INTEGER NOT NULL,
    pcross REAL NOT NULL,
    pmutate REAL NOT NULL,
    pfnode REAL NOT NULL,
    pcolor REAL NOT NULL,
    fwdmult REAL NOT NULL,
    turnmult REAL NOT NULL,
    loopmult REAL NOT NULL,
    clrmult REAL NOT NULL,
    rptmult REAL NOT NULL,
    repmult REAL NOT NULL,
    seed REAL,
    closed_cleanly INTEGER NOT NULL
);
CREATE TABLE program (
    id INTEGER PRIMARY KEY,
    hash INTEGER NOT NULL,
    length INTEGER NOT NULL,
    depth INTEGER NOT NULL,
    base INTEGER REFERENCES program (id),
    head INTEGER NOT NULL,
    tail INTEGER NOT NULL,
    donor INTEGER REFERENCES program (id),
    donor_at INTEGER NOT NULL,
    text TEXT NOT NULL
);

CREATE TABLE generation (
    number INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES generation (number),
    parent_state INTEGER REFERENCES state (id),
    best REAL NOT NULL,
    mean REAL NOT NULL,
    worst REAL NOT NULL,
    mean_nodes REAL NOT NULL
);
CREATE TABLE state (
    id INTEGER PRIMARY KEY,
    generation INTEGER NOT NULL REFERENCES generation (number),
    event INTEGER NOT NULL,
    lifer INTEGER NOT NULL,
    selection INTEGER NOT NULL
);
CREATE INDEX state_by_generation ON state (generation, id);
CREATE TABLE lifer (
    state INTEGER NOT NULL REFERENCES state (id),
    lifer INTEGER NOT NULL,
    program INTEGER REFERENCES program (id),
    fitness REAL NOT NULL,
    scaled_fitness REAL NOT NULL,
    nodes INTEGER NOT NULL,
    live INTEGER NOT NULL,
    origin INTEGER NOT NULL,
    parent_a INTEGER NOT NULL,
    parent_b INTEGER NOT NULL,
    crossed INTEGER NOT NULL,
    mutated INTEGER NOT NULL,
    PRIMARY KEY (state, lifer)
) WITHOUT ROWID;
)sql";

} // namespace

std::string session_error_reason(const SqlError& error) {
    switch (error.code() & 0xff) {
    case SQLITE_NOTADB:
        return "not a Zorvane session file";
    case SQLITE_CORRUPT:
        return std::string("the file is damaged (") + error.what() + ")";
    default:
        return error.what();
    }
}

void set_session_pragmas(Database& db) {
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA synchronous = NORMAL");
    // A checkpoint every 64 MB of log instead of SQLite's 4 MB: a large
    // generation's commit then seldom waits for one. What is in the log is
    // part of the session until it is checkpointed, so kill -9 loses no more.
    db.exec("PRAGMA wal_autocheckpoint = 16384");
}

void add_version_2_tables(Database& db) {
    // Version 2's tables. A state's prior is the one Undo goes back to: the state written before
    // it unless this table says otherwise (a command that wrote several
    // states, an Undo or a Redo). copy_of names the state an Undo or Redo
    // shows again.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS step (
    state INTEGER PRIMARY KEY REFERENCES state (id),
    prior INTEGER REFERENCES state (id),
    copy_of INTEGER REFERENCES state (id)
);
-- The program or population file the window last saved or loaded.
CREATE TABLE IF NOT EXISTS file_used (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    path TEXT NOT NULL
);
-- The favourites, so that Undo gives them back as they were: every state
-- that may change them (keeping or letting go of one, an Undo, a Redo)
-- holds the whole set as it left it, one row per favourite; any other state
-- shows the set of the newest such state before it. A favourite is the
-- lifer as the state that kept it holds it (its generation, program and
-- fitness).
CREATE TABLE IF NOT EXISTS favourite (
    state INTEGER NOT NULL REFERENCES state (id),
    kept INTEGER NOT NULL REFERENCES state (id),
    lifer INTEGER NOT NULL,
    PRIMARY KEY (state, kept, lifer)
) WITHOUT ROWID;)sql");
    static_assert(kSessionVersion == 2);
    db.exec("PRAGMA user_version = 2");
}

void create_session_schema(Database& db, const SessionSettings& settings) {
    db.exec(kSchema);
    // Pragmas take no parameters, so the constant is spelt out.
    static_assert(kSessionApplicationId == 1517703985);
    db.exec("PRAGMA application_id = 1517703985");
    add_version_2_tables(db);
    Statement insert(db, "INSERT INTO session VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                         "?11, ?12, ?13, ?14, 0)");
    const PopParams& p = settings.params;
    const FitnessMultipliers& m = p.multipliers;
    insert.bind(1, std::int64_t{p.pop_size})
        .bind(2, std::int64_t{p.max_depth})
        .bind(3, std::int64_t{p.max_child})
        .bind(4, p.pcross)
        .bind(5, p.pmutate)
        .bind(6, p.pfnode)
        .bind(7, p.pcolor)
        .bind(8, m.fwdmult)
        .bind(9, m.turnmult)
        .bind(10, m.loopmult)
        .bind(11, m.clrmult)
        .bind(12, m.rptmult)
        .bind(13, m.repmult);
    if (settings.seed) {
        insert.bind(14, *settings.seed);
    } else {
        insert.bind(14, std::nullopt);
    }
    insert.run();
}
