/*
 * Helpers for the output tests: a check that a path exists, a search for external tools, and a
 * small population.
 */
#include "tests/output/output_support.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

bool file_exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry means the current directory.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

PopulationPtr make_population(int n) {
    // Fields not set here stay zero.
    PopParams params{};
    params.pop_size = n;
    params.max_depth = 4;
    params.max_child = 3;
    // The smart pointer takes over the new population.
    return PopulationPtr(new_population(params));
}
