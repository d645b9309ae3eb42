/*
 * Builds the session journal's failure message and file paths as strings, reading the environment
 * and checking which names exist but creating no folder or file.
 */
#include "journal/journal_text.h"

#include "journal/session_records.h"

#include <cstdlib>
#include <sys/stat.h>

std::string journal_failure_text(const std::string& path, const std::string& reason) {
    return "Could not write the session journal '" + path + "': " + reason +
           ". Breeding goes on; use Save Population to keep this generation.";
}

std::string sessions_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] != '\0') {
        return std::string(data) + "/zorvane/sessions";
    }
    const char* home = std::getenv("HOME");
    // A std::string cannot be built from null, so an unset HOME counts as empty and the path
    // starts at /.local.
    return std::string(home != nullptr ? home : "") + "/.local/share/zorvane/sessions";
}

std::string new_session_path(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::string path = folder + "/" + stamp + kSessionFileExtension;
    struct stat info;
    // lstat does not follow links, so a dangling link also counts as taken; the first name it
    // fails on, even because the folder is missing, ends the search.
    for (int copy = 2; lstat(path.c_str(), &info) == 0; ++copy) {
        path = folder + "/" + stamp + " (" + std::to_string(copy) + ")" + kSessionFileExtension;
    }
    return path;
}
