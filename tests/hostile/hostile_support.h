#pragma once
// Helpers of the hostile-input tests: files in a scratch folder, and a
// population whose every lifer holds a program of its own, so a test sees
// which ones a load replaced.

#include "evolve/population.h"
#include "output/file_report.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_records.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Writes bytes to the named file of the folder and gives its path.
std::string write_scratch(const ScratchDir& dir, const std::string& name, const std::string& bytes);

// n lifers, lifer i holding a lone terminal of code 1 + i % 46.
PopulationPtr held_population(int n);

// The one-line texts of the programs the lifers hold now, to compare with
// after a load.
std::vector<std::string> programs_of(const Population& pop);

// Empty when every lifer holds a well-formed program through its own slot;
// otherwise what is wrong with the first one that does not.
std::string lifer_fault(const Population& pop);

// While it lives, files are opened with the rights of an ordinary user also
// when the tests run as root, for whom no file is unreadable. It changes only
// the calling thread's file-system user.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool changed_;
};

// Runs work; whenever it is still busy after a minute, because it
// blocked opening the FIFO at fifo, it is freed by opening the FIFO's other
// end. False when that was needed, so that a test fails rather than hangs.
bool returns_promptly(const std::string& fifo, const std::function<void()>& work);

// text repeated n times.
std::string repeated(const std::string& text, int n);
