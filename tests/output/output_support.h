#pragma once
// Helpers of the output tests: a report that keeps what it was told, a
// scratch folder, whole-file reads and writes, and outside tools on PATH.

#include "evolve/population.h"
#include "output/file_report.h"
#include "tests/support/scratch_dir.h"

#include <memory>
#include <string>
#include <vector>

struct RecordingReport : FileReport {
    void alert(const std::string& text) override { alerts.push_back(text); }
    void status(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::string> alerts;
    std::vector<std::string> statuses;
};

bool file_exists(const std::string& path);

// The full path of an executable found on PATH, or empty.
std::string find_on_path(const std::string& name);

// A population of n lifers without programs, freed with its programs.
struct PopulationDeleter {
    void operator()(Population* pop) const;
};
using PopulationPtr = std::unique_ptr<Population, PopulationDeleter>;
PopulationPtr make_population(int n);
