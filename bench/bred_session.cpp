/*
 * Breeds a whole session into a file while the object is being constructed and hands out copies of
 * that file afterwards. The session is local to the constructor, so it is gone before copy can be
 * called.
 */
#include "bench/bred_session.h"

#include "bench/sized_params.h"
#include "session/breeding_session.h"

#include <cstdlib>
#include <filesystem>

BredSession::BredSession(int lifers, int generations) {
    char name[] = "/tmp/zorvane-session-bench-XXXXXX";
    folder = mkdtemp(name) ? name : "/tmp";
    path = folder + "/bench.zvs";
    const PopParams params = sized_defaults(lifers);
    RandomStream random;
    random.seed_random(0.5);
    BreedingSession session({params, 0.5}, random, BreedingSession::NewFile{path, false});
    session.start_grown();
    for (int g = 0; g < generations; ++g) {
        session.evolve(1);
    }
}

BredSession::~BredSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string BredSession::copy(const std::string& name) const {
    namespace fs = std::filesystem;
    const std::string to = folder + "/" + name;
    fs::copy_file(path, to, fs::copy_options::overwrite_existing);
    // A log left by an earlier copy of this name would not belong to the new file, so it goes even
    // when the source has no log to overwrite it.
    std::error_code none;
    fs::remove(to + "-wal", none);
    if (fs::exists(path + "-wal")) {
        fs::copy_file(path + "-wal", to + "-wal", fs::copy_options::overwrite_existing);
    }
    return to;
}
