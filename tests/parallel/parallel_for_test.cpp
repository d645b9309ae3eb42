#include "parallel/parallel_for.h"

#include <atomic>
#include <deque>
#include <gtest/gtest.h>
#include <thread>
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

} // namespace
