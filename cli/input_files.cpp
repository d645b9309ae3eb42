/*
 * Loads turtle and population files named on the command line. Each path is first probed for being
 * a readable regular file, then handed to the loader, and a failure is reported here, so callers
 * only test for an empty result. A population file is read whole and its lines counted, and the
 * count sets the size of the population that its programs are loaded into.
 */
#include "cli/input_files.h"

#include "cli/cli_file_report.h"
#include "cli/report.h"
#include "evolve/settings.h"
#include "output/pop_file.h"
#include "output/turtle_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An empty string means the path can be read. The probe opens the file itself, so missing files
// and missing permissions come back in the system's own words.
std::string unreadable_reason(const std::string& path) {
    // Non-blocking, so that probing a FIFO does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return std::strerror(errno);
    }
    struct stat info;
    // Kept in a flag because info holds nothing usable if fstat() failed; that case ends as "not a
    // regular file".
    const bool known = fstat(fd, &info) == 0;
    close(fd);
    if (known && S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    // The loaders read as many bytes as the file system says the file holds.
    return known && S_ISREG(info.st_mode) ? "" : "not a regular file";
}

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

// The non-empty lines after the first: an upper bound on the programs.
int program_lines(const char* text, const char* end) {
    const char* scan = text;
    while (scan < end && !is_line_break(*scan)) {
        ++scan;
    }
    int lines = 0;
    bool in_line = false;
    for (; scan < end; ++scan) {
        const bool breaks = is_line_break(*scan);
        // Adds 1 only on the first character of a line, when the previous one was a break.
        lines += !breaks && !in_line;
        in_line = !breaks;
    }
    return lines;
}

} // namespace

Tree read_turtle_file(const std::string& path) {
    if (const std::string reason = unreadable_reason(path); !reason.empty()) {
        input_error(path, reason);
        return {};
    }
    CliFileReport report;
    Tree program = load_turtle_path(path, report);
    if (!program) {
        // A loader can fail without an alert, when the text simply holds no program, so that case
        // gets its own wording.
        input_error(path, report.last_alert.empty() ? "no program in the text" : report.last_alert);
    }
    return program;
}

bool read_input_file(const std::string& path, WholeFile* file) {
    if (const std::string reason = unreadable_reason(path); !reason.empty()) {
        input_error(path, reason);
        return false;
    }
    std::string message;
    if (!read_whole_file(path, file, &message)) {
        input_error(path, message);
        return false;
    }
    return true;
}

PopulationPtr read_population_file(const std::string& path, int* loaded, int most) {
    WholeFile file;
    if (!read_input_file(path, &file)) {
        return nullptr;
    }
    char* text = file.data.get();
    char* end = text + file.size;
    PopParams params = default_pop_params();
    // Counted before loading, because load_pop_text() splits the text in place. Three program
    // lines with most at 2 give a population of 2. *loaded is set only when a population is
    // returned.
    params.pop_size = std::min(program_lines(text, end), most);
    PopulationPtr pop = new_population(params);
    if (!pop) {
        input_error(path, "not enough memory for its population");
        return nullptr;
    }
    *loaded = load_pop_text(text, end, pop.get());
    return pop;
}
