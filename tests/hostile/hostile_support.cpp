/*
 * Sets up awkward files and known populations for the hostile-input tests and tells afterwards
 * what a load did to them. A test notes the program texts of a freshly filled population, runs the
 * load, then compares the texts and asks for the first broken lifer. Work that might block runs on
 * the caller's own thread while a second thread watches, so it keeps the file-system user the
 * caller switched to.
 */
#include "tests/hostile/hostile_support.h"

#include "programs/ops.h"
#include "programs/tree_check.h"
#include "programs/writer.h"
#include "tests/support/tree_builder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <sys/fsuid.h>
#include <thread>
#include <unistd.h>

std::string write_scratch(const ScratchDir& dir, const std::string& name,
                          const std::string& bytes) {
    const std::string path = dir.file(name);
    write_file(path, bytes);
    return path;
}

PopulationPtr held_population(int n) {
    PopParams params{};
    params.pop_size = n;
    PopulationPtr pop = new_population(params);
    for (int i = 0; i < n; ++i) {
        // Codes run from 1 to kLastTerminalCode and then start over: with 46 codes, lifer 45 gets
        // 46 and lifer 46 gets 1 again, the same as lifer 0.
        pop->lifers[i].program = tree(1 + i % kLastTerminalCode);
    }
    return pop;
}

std::vector<std::string> programs_of(const Population& pop) {
    std::vector<std::string> programs;
    for (int i = 0; i < pop.params.pop_size; ++i) {
        programs.push_back(expr_line_text(pop.lifers[i].program));
    }
    return programs;
}

std::string lifer_fault(const Population& pop) {
    for (int i = 0; i < pop.params.pop_size; ++i) {
        std::string why;
        if (!check_tree(pop.lifers[i].program, &why)) {
            return "lifer " + std::to_string(i) + ": " + why;
        }
    }
    return "";
}

namespace {
constexpr uid_t kNobody = 65534;
}

AsUnprivilegedUser::AsUnprivilegedUser() : changed_(geteuid() == 0) {
    if (changed_) {
        // On Linux, leaving file-system user 0 also drops the capabilities that let root pass over
        // file modes; going back to 0 restores them.
        setfsuid(kNobody);
    }
}

AsUnprivilegedUser::~AsUnprivilegedUser() {
    if (changed_) {
        setfsuid(0);
    }
}

bool returns_promptly(const std::string& fifo, const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // Generous for a loaded machine: a load that does not block takes
        // milliseconds, and only one that blocks waits out the whole time.
        while (!done_changed.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            rescued = true;
            // With a reader waiting, this open succeeds and frees it, and the close gives it end
            // of file. With none, O_NONBLOCK makes the open fail at once instead of hanging the
            // watchdog. The loop goes on, as work may block again on a later open.
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    done_changed.notify_one();
    watchdog.join();
    return !rescued;
}

std::string repeated(const std::string& text, int n) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        result += text;
    }
    return result;
}
