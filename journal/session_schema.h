#pragma once
// The session file's tables and its identity: SQLite's application id says
// the file is a session, its user version says which layout it has.

#include "journal/session_records.h"
#include "journal/sqlite_db.h"

#include <stdexcept>
#include <string>

// Version 2 adds the step table (how Undo goes back), the file last used and
// the favourites; version 1 files are read as they are, and take the tables
// when they are first needed. Files of either version made before the tables
// explained their columns and checked the range of events and origins keep
// the table text they were made with: the readers check every value
// themselves, so such a file reads and takes new rows as any other.
inline constexpr int kSessionVersion = 2;
inline constexpr int kOldestSessionVersion = 1;
inline constexpr std::int32_t kSessionApplicationId = 0x5a765331; // "ZvS1"

// A session file that cannot be read or written, with a one-line reason:
// "not a Zorvane session file", "the file is damaged (...)", a newer version,
// or the system's reason.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason to give for a failed SQLite call on a session file.
std::string session_error_reason(const SqlError& error);

// WAL, normal syncing: a killed process loses nothing committed.
void set_session_pragmas(Database& db);

// The tables version 2 adds (step, file_used, favourite), and the version; part of the
// caller's transaction. Nothing when the file has them already.
void add_version_2_tables(Database& db);

// The tables and the session's settings, in a new, empty file; part of the
// caller's transaction.
void create_session_schema(Database& db, const SessionSettings& settings);
