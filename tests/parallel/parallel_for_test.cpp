#include "parallel/parallel_for.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Visits {
    std::vector<std::atomic<int>> per_item;
    std::atomic<int> bad_worker{0};

    explicit Visits(int count) : per_item(static_cast<std::size_t>(count)) {}

    void check_each_once() const {
        for (std::size_t i = 0; i < per_item.size(); ++i) {
            EXPECT_EQ(per_item[i].load(), 1) << "item " << i;
        }
        EXPECT_EQ(bad_worker.load(), 0);
    }
};

TEST(ParallelFor, EveryItemOnceOnAWorkerInRange) {
    struct Case {
        int count;
        int threads;
    };
    const int all = hardware_threads();
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{5, 1}, Case{5, 0}, Case{7, 3}, Case{3, 8},
                         Case{1000, all}, Case{1000, 4 * all}}) {
        SCOPED_TRACE(testing::Message() << c.count << " items on " << c.threads << " threads");
        Visits visits(c.count);
        const int workers = std::max(1, std::min(c.threads, c.count));
        parallel_for(c.count, c.threads, [&](int item, int worker) {
            ++visits.per_item[static_cast<std::size_t>(item)];
            if (worker < 0 || worker >= workers) {
                ++visits.bad_worker;
            }
        });
        visits.check_each_once();
    }
}

TEST(ParallelFor, CallFromInsideWorkRunsInOrderOnThatThread) {
    constexpr int kOuter = 64;
    constexpr int kInner = 16;
    std::vector<std::atomic<int>> inner_done(kOuter);
    std::atomic<int> strays{0};
    parallel_for(kOuter, hardware_threads(), [&](int outer, int) {
        const std::thread::id here = std::this_thread::get_id();
        int expected = 0;
        parallel_for(kInner, 4, [&](int item, int worker) {
            if (item != expected++ || worker != 0 || std::this_thread::get_id() != here) {
                ++strays;
            }
        });
        inner_done[static_cast<std::size_t>(outer)] = expected;
    });
    EXPECT_EQ(strays.load(), 0);
    for (const std::atomic<int>& done : inner_done) {
        EXPECT_EQ(done.load(), kInner);
    }
}

// The caller's work throws while helpers are still busy with slow items: the
// exception reaches the caller only once no helper is inside the call (the
// sanitizer builds see a helper touching the unwound frame), and the pool
// serves the next call whole.
TEST(ParallelFor, AThrowFromTheCallersWorkLeavesThePoolWhole) {
    const auto call_that_throws = [] {
        std::vector<int> slow_items(64, 0);
        parallel_for(64, hardware_threads(), [&](int item, int worker) {
            if (worker == 0) {
                throw std::runtime_error("work failed");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++slow_items[static_cast<std::size_t>(item)];
        });
    };
    EXPECT_THROW(call_that_throws(), std::runtime_error);
    Visits visits(1000);
    parallel_for(1000, hardware_threads(),
                 [&](int item, int) { ++visits.per_item[static_cast<std::size_t>(item)]; });
    visits.check_each_once();
}

// A child of fork has none of its parent's helpers: its calls run on its
// one thread, and its exit ends no thread it does not have. The parent's
// pool still serves calls after it.
TEST(ParallelFor, AForkedChildWorksAloneAndExits) {
    parallel_for(100, hardware_threads(), [](int, int) {}); // the parent's pool is running
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> items{0};
        std::atomic<int> helpers_used{0};
        parallel_for(1000, hardware_threads(), [&](int, int worker) {
            ++items;
            helpers_used += worker != 0;
        });
        std::exit(items == 1000 && helpers_used == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    Visits visits(1000);
    parallel_for(1000, hardware_threads(),
                 [&](int item, int) { ++visits.per_item[static_cast<std::size_t>(item)]; });
    visits.check_each_once();
}

TEST(ParallelFor, CallersOnSeveralThreadsEachGetTheirItems) {
    constexpr int kCallers = 4;
    constexpr int kCount = 2000;
    std::deque<Visits> visits;
    for (int c = 0; c < kCallers; ++c) {
        visits.emplace_back(kCount);
    }
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int round = 0; round < 5; ++round) {
                parallel_for(kCount / 5, hardware_threads(), [&](int item, int) {
                    ++visits[static_cast<std::size_t>(c)]
                          .per_item[static_cast<std::size_t>(round * (kCount / 5) + item)];
                });
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (const Visits& v : visits) {
        v.check_each_once();
    }
}

// A helper that worked on an earlier call works on later ones: the threads
// are kept, not started per call (a fresh thread's counter would start at 0).
TEST(ParallelFor, HelpersAreKeptFromCallToCall) {
    if (hardware_threads() < 2) {
        GTEST_SKIP() << "one core: every call runs on the caller";
    }
    thread_local int calls_worked_on = 0;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> kept_helper_items{0};
    for (int call = 0; call < 20; ++call) {
        std::mutex mutex;
        std::set<std::thread::id> counted;
        parallel_for(8, 2, [&](int, int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> lock(mutex);
            if (std::this_thread::get_id() != caller &&
                counted.insert(std::this_thread::get_id()).second) {
                kept_helper_items += calls_worked_on > 0;
                ++calls_worked_on;
            }
        });
    }
    EXPECT_GT(kept_helper_items.load(), 0);
}

} // namespace
