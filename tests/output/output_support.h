#pragma once
// Helpers of the output tests: a report that keeps what it was told, a
// scratch folder, whole-file reads and writes, and outside tools on PATH.

#include "evolve/population.h"
#include "output/file_report.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_records.h"

#include <memory>
#include <string>
#include <vector>

bool file_exists(const std::string& path);

// The full path of an executable found on PATH, or empty.
std::string find_on_path(const std::string& name);

// A population of n lifers without programs, freed with its programs.
PopulationPtr make_population(int n);
