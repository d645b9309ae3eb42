#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

int hardware_threads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void parallel_for(int count, int threads, const std::function<void(int item, int worker)>& work) {
    const int workers = std::clamp(threads, 1, std::max(count, 1));
    if (workers == 1) {
        for (int item = 0; item < count; ++item) {
            work(item, 0);
        }
        return;
    }
    std::atomic<int> next{0};
    auto drain = [&](int worker) {
        for (int item = next.fetch_add(1); item < count; item = next.fetch_add(1)) {
            work(item, worker);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    for (int worker = 1; worker < workers; ++worker) {
        try {
            helpers.emplace_back(drain, worker);
        } catch (const std::system_error&) {
            break; // the workers already running share the items
        }
    }
    drain(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}
