#pragma once
// Opening a session file, for the journal to write or for a reader.
//
// Both go through the file's folder as its real path: links among the
// folders work, while SQLite still follows no link at the file itself, and
// a session file that is a link is refused ("is a symbolic link").
//
// A reader changes and makes no file (the session, its log -wal, the log's
// index -shm) and never checkpoints, so it reads on a read-only file system
// and as a user who may not write the file or its folder. What lies beside
// the file decides how it meets the log:
// - no log: nobody is writing (a writer keeps its log while it is open), so
//   the file is the whole session, read as immutable;
// - a log and its index: a writer may be at work, or a killed one left them;
//   the index is used read-only (SQLite reads a log no live writer vouches
//   for into private memory);
// - a log alone: no writer can be at work; the log is read into private
//   memory, without locks;
// - a log or index that cannot be read: refused, rather than showing the
//   session without the generations the log may hold.
// A log of another session beside the file is read as SQLite reads it (as
// the journal would), and left as it is.

#include "journal/sqlite_db.h"

#include <memory>
#include <string>

// Whether an open reads every page of the file to find damage before it
// reads anything. That check reads the whole file, so its cost grows with
// the session. A reader of the file this program's own journal holds skips
// it: the journal checked the file when it opened it (or made it) and has
// written it since. A damaged page such a reader meets later still throws
// SessionError ("the file is damaged (...)").
enum class PageCheck { WholeFile, DoneByJournal };

// Opens an existing session and checks that it is one, of this version, and
// (with PageCheck::WholeFile) whole; throws SessionError.
std::unique_ptr<Database> open_session_database(const std::string& path, bool writable,
                                                PageCheck pages);

// The journal's connection to a session file it has just made (still empty),
// with the session's pragmas set; throws SessionError.
std::unique_ptr<Database> open_new_session_database(const std::string& path);
