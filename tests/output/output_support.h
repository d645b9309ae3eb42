#pragma once
// Helpers of the output tests: a report that keeps what it was told, a
// scratch folder, whole-file reads and writes, and outside tools on PATH.

#include "evolve/population.h"
#include "output/file_report.h"

#include <memory>
#include <string>
#include <vector>

struct RecordingReport : FileReport {
    void alert(const std::string& text) override { alerts.push_back(text); }
    void status(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::string> alerts;
    std::vector<std::string> statuses;
};

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

// The full path of an executable found on PATH, or empty.
std::string find_on_path(const std::string& name);

// A population of n lifers without programs, freed with its programs.
struct PopulationDeleter {
    void operator()(Population* pop) const;
};
using PopulationPtr = std::unique_ptr<Population, PopulationDeleter>;
PopulationPtr make_population(int n);
