#pragma once
// The words and places the windows use for session files.

#include <ctime>
#include <string>

// "Could not write the session journal '<path>': <reason>. Breeding goes
// on; use Save Population to keep this generation."
std::string journal_failure_text(const std::string& path, const std::string& reason);

// Where the windows keep their sessions: $XDG_DATA_HOME/zorvane/sessions, or
// ~/.local/share/zorvane/sessions when XDG_DATA_HOME is unset or empty.
std::string sessions_folder();

// A session's file in folder, named by its local date and time
// ("2026-12-18 20-41-07.zvs"), with " (2)", " (3)"... when that name is taken.
std::string new_session_path(const std::string& folder, std::time_t when);
