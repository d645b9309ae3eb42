#pragma once

#include <string>

// "evolve/4800/threads:16", "evolve5/480/threads:1": the names the Evolve
// benchmarks are registered under (Args are part of the name).
std::string evolve_name(int lifers, int threads, int generations);

// "scaling/compute-only/threads:16": the machine's ceiling for the same.
std::string scaling_name(int threads);

// "journal/write/48": the journal's write of one bred generation.
std::string journal_write_name(int lifers);
