// The session file's tables as `sqlite3 RUN.zvs .schema` shows them: every
// table and column explained, events and origins listed and their range
// checked, and files made before all that read and written as they are.

#include "journal/session_file.h"
#include "journal/session_open.h"
#include "tests/journal/journal_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// Each table's CREATE text, by name.
std::map<std::string, std::string> table_texts(const std::string& path) {
    Database db(path, SQLITE_OPEN_READONLY);
    Statement select(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table'");
    std::map<std::string, std::string> texts;
    while (select.step()) {
        texts.emplace(select.text(0), select.text(1));
    }
    return texts;
}

std::string new_session(const ScratchDir& dir) {
    const std::string path = dir.file("new.zvs");
    SessionJournal journal(path, {small_params(), 0.5});
    std::vector<std::vector<std::string>> texts;
    EXPECT_TRUE(record(&journal, 2, &texts).empty());
    return path;
}

// The column lines of a CREATE TABLE text that no comment explains: one on
// the line itself, or one above a group of columns. The comment that opens
// the table says what a row is and explains no column.
std::vector<std::string> unexplained_columns(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // CREATE TABLE name (
    std::vector<std::string> unexplained;
    bool opening = true;
    bool grouped = false;
    while (std::getline(lines, line)) {
        const std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (trimmed.rfind("--", 0) == 0) {
            grouped = !opening;
            continue;
        }
        opening = false;
        if (trimmed.rfind("PRIMARY KEY (", 0) == 0 || trimmed.rfind(")", 0) == 0) {
            continue;
        }
        if (trimmed.find("--") != std::string::npos) {
            grouped = false;
        } else if (!grouped) {
            unexplained.push_back(trimmed);
        }
    }
    return unexplained;
}

TEST(SessionSchema, EveryTableSaysWhatARowIsAndEveryColumnWhatItHolds) {
    ScratchDir dir;
    const std::map<std::string, std::string> tables = table_texts(new_session(dir));
    ASSERT_EQ(tables.size(), 8u);
    for (const auto& [name, text] : tables) {
        const std::size_t opened = text.find("(\n");
        ASSERT_NE(opened, std::string::npos) << name;
        EXPECT_EQ(text.compare(opened + 2, 7, "    -- "), 0) << name << ":\n" << text;
        EXPECT_EQ(unexplained_columns(text), std::vector<std::string>{}) << name;
    }
}

TEST(SessionSchema, EventsAndOriginsAreListedAndNoOtherIsTaken) {
    ScratchDir dir;
    const std::string path = new_session(dir);
    const std::string state = table_texts(path).at("state");
    for (int event = 0; event <= kLastJournalEvent; ++event) {
        const std::string listed =
            " " + std::to_string(event) + " " + journal_event_name(JournalEvent(event)) + ":";
        EXPECT_NE(state.find(listed), std::string::npos) << listed;
    }
    // The journal's own connection, which must keep the CHECKs on.
    const std::unique_ptr<Database> db = open_session_database(path, true, PageCheck::WholeFile);
    struct Column {
        const char* insert; // ?1 the value, ?2 a key no row has
        int last;
    };
    const Column columns[] = {
        {"INSERT INTO state VALUES (?2, 0, ?1, -1, -1)", kLastJournalEvent},
        {"INSERT INTO lifer VALUES (1, ?2, NULL, 0, 0, 0, 1, ?1, -1, -1, 0, 0)", kLastLiferOrigin},
    };
    int key = 1000;
    for (const Column& column : columns) {
        Statement insert(*db, column.insert);
        for (const int value : {-1, 0, column.last, column.last + 1}) {
            const bool known = value >= 0 && value <= column.last;
            int code = SQLITE_OK;
            try {
                insert.bind(1, value).bind(2, ++key).run();
            } catch (const SqlError& error) {
                code = error.code();
            }
            EXPECT_EQ(code, known ? SQLITE_OK : SQLITE_CONSTRAINT_CHECK)
                << column.insert << " with " << value;
        }
    }
}

// What a file of an older layout holds after a reader and a writer have
// been at it: the tables it was made with stay as they were.
TEST(SessionSchema, FilesMadeBeforeReadAndTakeNewRowsAsTheyAre) {
    struct Case {
        const char* name;
        const char* change; // made of the version 2 file before the comments
        const char* old_tables;
    };
    const Case cases[] = {
        {"version 2 before the comments", "",
         "session program generation state lifer step "
         "file_used favourite"},
        {"version 1",
         "DROP TABLE step; DROP TABLE file_used; DROP TABLE favourite; "
         "PRAGMA user_version = 1;",
         "session program generation state lifer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("old.zvs");
        make_version2_before_comments(path);
        sqlite_shell(path, c.change);
        const std::map<std::string, std::string> before = table_texts(path);
        PopulationPtr pop;
        {
            SessionFile file(path);
            SessionReader& reader = file.reader();
            ASSERT_EQ(reader.generations().size(), 4u);
            const StateRecord newest = reader.latest_state();
            EXPECT_EQ(newest.generation, 3);
            pop = new_population(reader.settings().params);
            fill_population(newest, pop.get());
        }
        {
            std::unique_ptr<SessionJournal> journal = SessionJournal::open_existing(path);
            const std::vector<bool> retired(8, false);
            journal->record_edit(JournalEvent::AllRetire, -1, {*pop, retired, 2});
            EXPECT_TRUE(journal->record_favourite(5, {*pop, retired, 5}));
            journal->record_closed();
            ASSERT_EQ(journal->flush(), "");
        }
        SessionFile file(path);
        const StateRecord newest = file.reader().latest_state();
        EXPECT_EQ(newest.event, JournalEvent::KeepFavourite);
        for (const LiferRecord& lifer : newest.lifers) {
            EXPECT_FALSE(lifer.live);
        }
        EXPECT_EQ(texts_of(newest), texts_of(*pop));
        const std::vector<FavouriteRecord> favourites = file.reader().favourites();
        ASSERT_EQ(favourites.size(), 1u);
        EXPECT_EQ(favourites[0].generation, 3);
        EXPECT_EQ(favourites[0].lifer, 5);

        // A version 1 file takes version 2's tables as new files have them.
        const std::map<std::string, std::string> after = table_texts(path);
        EXPECT_EQ(after.size(), 8u);
        std::map<std::string, std::string> kept;
        std::istringstream old_tables(c.old_tables);
        for (std::string name; old_tables >> name;) {
            kept.emplace(name, after.at(name));
        }
        EXPECT_EQ(kept, before);
        for (const auto& [name, text] : after) {
            if (kept.count(name) == 0) {
                EXPECT_EQ(unexplained_columns(text), std::vector<std::string>{}) << name;
            }
        }
        EXPECT_EQ(sqlite_shell(path, "PRAGMA user_version; PRAGMA integrity_check;"), "2\nok\n");
    }
}

} // namespace
