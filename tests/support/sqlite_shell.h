#pragma once
// The sqlite3 shell, as an outside reader of the session files we write.

#include <string>

// Runs SQL on the database file with the sqlite3 shell; its standard output.
std::string sqlite_shell(const std::string& path, const std::string& sql);

// Makes at path, from its SQL text in tests/journal, a version 2 session as
// zorvane-cli wrote it before the tables explained their columns.
void make_version2_before_comments(const std::string& path);
