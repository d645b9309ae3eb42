// A session file of arbitrary bytes, opened and read as the tool and the
// windows read one: its settings, its newest state, every generation's
// newest state into a population, each generation's parent state, the
// ancestors of the newest generation's first lifer, and the journal's opening
// to go on from it. Every fault must come out as a
// SessionError; anything else escaping, a crash or a leak is a finding.

#include "journal/session_ancestry.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "programs/error_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void read_everything(const std::string& path) {
    SessionFile file(path);
    SessionReader& reader = file.reader();
    const SessionSettings settings = reader.settings();
    reader.closed_cleanly();
    reader.latest_state();
    const std::vector<GenerationRecord> generations = reader.generations();
    for (const GenerationRecord& g : generations) {
        const PopulationPtr pop = new_population(settings.params);
        if (pop == nullptr) {
            return;
        }
        fill_population(reader.newest_state(g.number), pop.get());
        reader.parent_state(g.number);
    }
    if (!generations.empty()) {
        lifer_ancestry(reader, generations.back().number, 0, Texts::All);
    }
}

std::string scratch_path() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/fuzz_session_open." +
           std::to_string(getpid()) + ".zvs";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = scratch_path();
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    set_error_log(quiet); // the reader's diagnostics of bad program text
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::remove((path + suffix).c_str());
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    try {
        read_everything(path);
    } catch (const SessionError&) {
    }
    try {
        SessionJournal::open_existing(path);
    } catch (const SessionError&) {
    }
    return 0;
}
