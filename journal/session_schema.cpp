#include "journal/session_schema.h"

namespace {

// Every table and column is explained inside its CREATE TABLE, where SQLite
// keeps the text, so that `sqlite3 RUN.zvs .schema` documents the file.
static_assert(kLastJournalEvent == 13 && kLastLiferOrigin == 4,
              "the schema lists every event and origin and checks their range");
// Editing this text changes only files made afterwards. The generation and state tables refer to
// each other, which works because SQLite does not look up a REFERENCES target when it creates a
// table. As an example of a program row, a base "abcdefgh" with head 3, tail 2 and text "XY" gives
// "abcXYgh", length 7; with a donor, the middle's size is length - head - tail. The key of lifer
// starts with state and has no rowid, so the lifers of one state lie together in grid order.
const char kSchema[] = R"sql(
CREATE TABLE session (
    -- One row: the settings the session breeds with, as the settings dialog
    -- gives them (probabilities and multipliers in single precision).
    id INTEGER PRIMARY KEY CHECK (id = 1), -- always 1
    pop_size INTEGER NOT NULL,  -- turtles: even, 8 to 10000
    max_depth INTEGER NOT NULL, -- depth of grown programs, 1 to 1000
    max_child INTEGER NOT NULL, -- most children of a grown block or repeat: at most 63,
                                -- kept as typed below 2 (grown as 2)
    pcross REAL NOT NULL,       -- crossover probability, 0 to 1
    pmutate REAL NOT NULL,      -- probability of a fresh subtree in a crossover, 0 to 1
    pfnode REAL NOT NULL,       -- probability of a function node, 0 to 1
    pcolor REAL NOT NULL,       -- probability of a colour terminal, 0 to 1
    -- the fitness multipliers, each 0 to 1: forward, turn, loop, colour,
    -- repeat and repetition
    fwdmult REAL NOT NULL,
    turnmult REAL NOT NULL,
    loopmult REAL NOT NULL,
    clrmult REAL NOT NULL,
    rptmult REAL NOT NULL,
    repmult REAL NOT NULL,
    seed REAL,                  -- the random stream's seed, 0 up to 1; NULL: not known
    -- 1 once the window closed, or the tool finished, with everything
    -- written; 0 again as soon as it writes
    closed_cleanly INTEGER NOT NULL
);
CREATE TABLE program (
    -- One row per distinct program text (the one-line text the writer
    -- makes). A text is stored whole, or as its difference from an earlier
    -- row, its base: the base's first `head` and last `tail` bytes around a
    -- middle that is either `text` or, with a donor, the donor's whole text
    -- from byte donor_at on. Rows link only to earlier rows.
    id INTEGER PRIMARY KEY,                -- 1, 2, ... in the order stored
    hash INTEGER NOT NULL,                 -- 64-bit content hash of the whole text, as signed
    length INTEGER NOT NULL,               -- bytes of the whole text
    depth INTEGER NOT NULL,                -- links down to a whole text: 0 to 128
    base INTEGER REFERENCES program (id),  -- NULL: text is the whole text
    head INTEGER NOT NULL,                 -- bytes of the base kept at the start
    tail INTEGER NOT NULL,                 -- and at the end
    donor INTEGER REFERENCES program (id), -- NULL: text is the middle
    donor_at INTEGER NOT NULL,             -- where the middle starts in the donor's text
    text TEXT NOT NULL                     -- the whole text, the middle, or empty
);

CREATE TABLE generation (
    -- One row per generation that was ever current, across branches.
    number INTEGER PRIMARY KEY,                    -- 0, 1, 2, ... as made, at most 2000000000
    parent INTEGER REFERENCES generation (number), -- bred from; NULL: grown or loaded
    -- the parent's state it was bred from, so the marks it was bred with;
    -- NULL: grown or loaded
    parent_state INTEGER REFERENCES state (id),
    -- raw fitness as bred, over every lifer (the fitness terms weighed by
    -- the multipliers; 0 to 600)
    best REAL NOT NULL,
    mean REAL NOT NULL,
    worst REAL NOT NULL,
    mean_nodes REAL NOT NULL -- nodes a lifer, over every lifer (0 for one without a program)
);
CREATE TABLE state (
    -- One row per state: what the window showed after a command. The
    -- newest state of a generation (found through state_by_generation) is
    -- what its window showed last, the newest of all what recovery reopens.
    id INTEGER PRIMARY KEY, -- 1, 2, ... in command order, at most 2^53 - 1
    generation INTEGER NOT NULL REFERENCES generation (number), -- the generation it shows
    -- what made it:
    --    0 created: generation 0 grown by New Population, or a population as loaded
    --    1 bred: bred from its parent generation by Evolve
    --    2 mutate: Mutate Turtle of `lifer`
    --    3 paste: Paste into `lifer`
    --    4 load: Load Turtle into `lifer`
    --    5 all_retire: All Retire
    --    6 all_live: All Live
    --    7 shift_click: a Shift-click flipped the mark of `lifer`
    --    8 revert: Revert made an earlier generation current again
    --    9 continue: Continue From Here made a generation current again
    --   10 undo: Undo showed an earlier state again (step.copy_of)
    --   11 redo: Redo showed a state again (step.copy_of)
    --   12 keep_favourite: `lifer` kept as a favourite
    --   13 let_go_favourite: the favourite `lifer` let go
    event INTEGER NOT NULL CHECK (event BETWEEN 0 AND 13),
    lifer INTEGER NOT NULL,    -- the lifer an edit touched; -1: none or all
    selection INTEGER NOT NULL -- the selected lifer; -1: none
);
CREATE INDEX state_by_generation ON state (generation, id);
CREATE TABLE lifer (
    -- One row per lifer of a state: pop_size rows a state, lifers counted from 0.
    state INTEGER NOT NULL REFERENCES state (id), -- the state it belongs to
    lifer INTEGER NOT NULL,                       -- its place in the grid, from 0
    program INTEGER REFERENCES program (id),      -- NULL: no program
    fitness REAL NOT NULL,        -- raw, 0 to 600
    scaled_fitness REAL NOT NULL, -- 0 (worst) to 1 (best) of its generation, for breeding
    nodes INTEGER NOT NULL,       -- nodes of its program; 0 for none
    live INTEGER NOT NULL,        -- its mark: 1 live, 0 retired
    -- how its program came to be: 0 fresh (grown, or loaded with a
    -- population), 1 bred (parent_a's copy, crossed with parent_b when
    -- crossed), 2 mutated (Mutate Turtle), 3 pasted, 4 loaded (Load Turtle)
    origin INTEGER NOT NULL CHECK (origin BETWEEN 0 AND 4),
    -- the pair drawn for it in the parent generation's state: parent_a gave
    -- the copy, parent_b the subtree crossed in; -1: none
    parent_a INTEGER NOT NULL,
    parent_b INTEGER NOT NULL,
    crossed INTEGER NOT NULL, -- 1: the crossover coin came up
    mutated INTEGER NOT NULL, -- 1: a fresh subtree was grown into the crossing
    PRIMARY KEY (state, lifer)
) WITHOUT ROWID;
)sql";

} // namespace

std::string session_error_reason(const SqlError& error) {
    // Database turns extended result codes on, so a code may carry detail above its low byte; the
    // mask leaves the primary code. SQLITE_CORRUPT_INDEX, for instance, is 779, or 3 * 256 + 11,
    // and 779 & 0xff is 11, SQLITE_CORRUPT. Without the mask it would fall to the default case.
    switch (error.code() & 0xff) {
    case SQLITE_NOTADB:
        return "not a Zorvane session file";
    case SQLITE_CORRUPT:
        return std::string("the file is damaged (") + error.what() + ")";
    default:
        return error.what();
    }
}

// The WAL mode is stored in the file, but the other two settings last only as long as the
// connection, so each connection that writes needs this call. The checkpoint limit counts pages:
// at SQLite's default page size of 4096 bytes, 16384 pages make 67108864 bytes, the 64 MB named
// below.
void set_session_pragmas(Database& db) {
    db.exec("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL syncs at checkpoints rather than at each commit. A power cut may
    // therefore undo the latest commits, though it leaves the database consistent.
    db.exec("PRAGMA synchronous = NORMAL");
    // A checkpoint every 64 MB of log instead of SQLite's 4 MB: a large
    // generation's commit then seldom waits for one. What is in the log is
    // part of the session until it is checkpointed, so kill -9 loses no more.
    db.exec("PRAGMA wal_autocheckpoint = 16384");
}

// Serves both a new file and a version 1 file. IF NOT EXISTS lets it run again on a file that has
// the tables, keeping their rows.
void add_version_2_tables(Database& db) {
    // In step, a missing row and a NULL prior differ: without a row, Undo goes to the state
    // written before, while a row with NULL says there is nowhere to go. In favourite, a missing
    // row depends on the event. If state 12 keeps A and state 13 keeps B, 13 has rows for both;
    // state 14, a mutate, has none and shows the set of 13; if state 15 lets both go, its lack of
    // rows means an empty set.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS step (
    -- How Undo goes back: a state's prior is the state written before it
    -- unless it has a row here (a command that wrote several states, an
    -- Undo, a Redo).
    state INTEGER PRIMARY KEY REFERENCES state (id), -- the state it is about
    prior INTEGER REFERENCES state (id),   -- the state Undo goes back to; NULL: none
    copy_of INTEGER REFERENCES state (id)  -- for an Undo or Redo, the state it shows again
);
CREATE TABLE IF NOT EXISTS file_used (
    -- One row, once there is one: the program or population file the
    -- window last saved or loaded.
    id INTEGER PRIMARY KEY CHECK (id = 1), -- always 1
    path TEXT NOT NULL                     -- as the window was given it
);
CREATE TABLE IF NOT EXISTS favourite (
    -- The favourites, so that Undo gives them back as they were: every
    -- state that may change them (event 10 to 13) holds the whole set as it
    -- left it, one row per favourite; any other state shows the set of the
    -- newest such state before it.
    state INTEGER NOT NULL REFERENCES state (id), -- the state whose set it is in
    kept INTEGER NOT NULL REFERENCES state (id),  -- the state that kept it
    -- the lifer kept, as `kept` holds it: its generation, program and fitness
    lifer INTEGER NOT NULL,
    PRIMARY KEY (state, kept, lifer)
) WITHOUT ROWID;)sql");
    static_assert(kSessionVersion == 2);
    // The number lives in the database header and is covered by the transaction, so a rollback
    // takes back the version together with the tables.
    db.exec("PRAGMA user_version = 2");
}

// Must run once, on a file without these tables: the base CREATE TABLE statements have no IF NOT
// EXISTS, so a second run throws.
void create_session_schema(Database& db, const SessionSettings& settings) {
    db.exec(kSchema);
    // Pragmas take no parameters, so the constant is spelt out.
    static_assert(kSessionApplicationId == 1517703985);
    // open_session_database compares this id before it looks at the version, and refuses a file
    // where it differs.
    db.exec("PRAGMA application_id = 1517703985");
    // This also sets user_version. Left at SQLite's initial 0, it would be below
    // kOldestSessionVersion and the file would be refused when next opened.
    add_version_2_tables(db);
    // The values go in by position, so their order must follow the columns of session: the leading
    // 1 is the id, ?1 fills pop_size, ?14 fills seed, and the final 0 marks the session as not yet
    // closed cleanly. A column added or moved in the schema needs the same change here and in the
    // bind calls.
    Statement insert(db, "INSERT INTO session VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                         "?11, ?12, ?13, ?14, 0)");
    const PopParams& p = settings.params;
    const FitnessMultipliers& m = p.multipliers;
    // Parameters count from 1, as SQLite numbers them. Of these columns only seed accepts NULL,
    // for settings whose seed is not known.
    insert.bind(1, p.pop_size)
        .bind(2, p.max_depth)
        .bind(3, p.max_child)
        .bind(4, p.pcross)
        .bind(5, p.pmutate)
        .bind(6, p.pfnode)
        .bind(7, p.pcolor)
        .bind(8, m.fwdmult)
        .bind(9, m.turnmult)
        .bind(10, m.loopmult)
        .bind(11, m.clrmult)
        .bind(12, m.rptmult)
        .bind(13, m.repmult)
        .bind(14, settings.seed)
        .run();
}
