#pragma once
// Sessions made for the journal tests: small populations grown and "bred"
// by copying and mutating, so that each child's parents are known.

#include "evolve/lineage.h"
#include "evolve/random.h"
#include "journal/session_journal.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sqlite_shell.h"
#include "tests/support/test_records.h"

#include <functional>
#include <string>
#include <vector>

PopParams small_params(int turtles = 8);

// A grown population with made-up fitness (lifer i scores i).
PopulationPtr grown_population(RandomStream& random, const PopParams& params);

// The next generation: child i copies parent (i * 3 + 1) % n, and every
// other child has a subtree grown into it.
PopulationPtr bred_from(RandomStream& random, const Population& parents, Lineage* lineage);

// The one-line texts of every lifer (empty for none).
std::vector<std::string> texts_of(const Population& pop);
std::vector<std::string> texts_of(const StateRecord& state);

// Generation 0 and `count` bred generations of 48 lifers, flushing after
// each; the reasons of the failed flushes. Each generation's texts go to
// texts; without a journal, only the texts are made.
std::vector<std::string> record(SessionJournal* journal, int count,
                                std::vector<std::vector<std::string>>* texts);

// Runs body in a child process, so that it can take on a limit or another
// user; its exit code.
int in_child(const std::function<int()>& body);
