#pragma once
// The sqlite3 shell, as an outside reader of the session files we write.

#include <string>

// Runs SQL on the database file with the sqlite3 shell; its standard output.
std::string sqlite_shell(const std::string& path, const std::string& sql);
