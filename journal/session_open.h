#pragma once
// Opening a session file, for the journal to write or for a reader.
//
// Both go through the file's folder as its real path, so that symbolic links
// among the folders work while SQLite still refuses to follow one at the
// file itself; a session file that is a link is refused ("is a symbolic
// link"), never followed.
//
// A reader changes no file and makes none: not the session, not its
// write-ahead log (-wal), not the log's shared index (-shm). It never
// checkpoints, so it works on a read-only file system and for a user who may
// not write the file or its folder. How it meets the log depends on what lies
// beside the file:
// - no log: nobody is writing (a writer keeps its log while it is open), so
//   the file is the whole session and is read as immutable;
// - a log and its index: a writer may be at work, or one was killed; the
//   index is used read-only, and SQLite reads a log that no live writer
//   vouches for into private memory;
// - a log without its index: no writer can be at work, and the log is read
//   into private memory without locks, as a copy of the session with its log
//   is;
// - a log or an index that cannot be read: refused, rather than showing the
//   session without the generations its log may hold.

#include "journal/sqlite_db.h"

#include <memory>
#include <string>

// Opens an existing session and checks that it is one, of this version, and
// whole; throws SessionError.
std::unique_ptr<Database> open_session_database(const std::string& path, bool writable);

// The journal's connection to a session file it has just made (still empty),
// with the session's pragmas set; throws SessionError.
std::unique_ptr<Database> open_new_session_database(const std::string& path);
