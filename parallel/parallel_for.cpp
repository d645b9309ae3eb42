#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

// jemalloc's control call; null when the program links another allocator.
extern "C" int mallctl(const char* name, void* old_value, std::size_t* old_size, void* new_value,
                       std::size_t new_size) __attribute__((weak));

namespace {

using Work = std::function<void(int item, int worker)>;

// True on a thread while it works on a call's items: a call from there runs
// inline, since the pool may be busy with the very call that made it.
thread_local bool t_working = false;

// Set in a child of fork, which has none of its parent's helpers, and once
// the pool is gone at exit; calls then run inline. Constant-initialised, so
// they outlive the pool.
std::atomic<bool> g_forked{false};
std::atomic<bool> g_pool_gone{false};

// One parallel_for call, on the caller's stack. Helpers join it under the
// pool's lock and leave it under the same lock; the caller returns only once
// none is inside.
struct Call {
    const Work& work;
    int count;
    int helpers_wanted;
    std::atomic<int> next{0}; // the next item not yet handed out
    int helpers_inside = 0;   // guarded by the pool's lock

    void drain(int worker) {
        for (int item = next.fetch_add(1); item < count; item = next.fetch_add(1)) {
            work(item, worker);
        }
    }
};

// Helpers started at the first call that wants them and joined at exit. One
// call at a time has them; each wakes for every call handed out (a new
// generation). Worker w of a call runs on helper w - 1, so that what a
// worker allocates stays with one thread's allocator caches from call to call.
class WorkerPool {
public:
    static WorkerPool& instance() {
        // Left as it is in a child of fork: its copies of the helpers are
        // no threads, and its condition variables would wait for their
        // waits to end.
        static struct Owner {
            WorkerPool* pool = new WorkerPool;
            ~Owner() {
                if (!g_forked) {
                    delete pool;
                }
            }
        } owner;
        return *owner.pool;
    }

    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        called_.notify_all();
        for (std::thread& helper : helpers_) {
            helper.join();
        }
        g_pool_gone = true;
    }

    // False when the pool is busy with another caller's call (or has no
    // helpers): the caller then works on its items alone.
    bool run(Call& call) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (current_ != nullptr || helpers_.empty()) {
            return false;
        }
        current_ = &call;
        ++generation_;
        lock.unlock();
        called_.notify_all();
        // Done even when work throws, since helpers may be inside the call.
        struct Finish {
            WorkerPool& pool;
            Call& call;
            ~Finish() {
                t_working = false;
                call.next.store(call.count); // after a throw, helpers stop at their next item
                std::unique_lock<std::mutex> lock(pool.mutex_);
                pool.current_ = nullptr;
                pool.left_.wait(lock, [&] { return call.helpers_inside == 0; });
            }
        } finish{*this, call};
        t_working = true;
        call.drain(0);
        return true;
    }

private:
    WorkerPool() {
        pthread_atfork(nullptr, nullptr, [] { g_forked = true; });
        std::unique_lock<std::mutex> lock(mutex_);
        const int helpers = hardware_threads() - 1;
        helpers_.reserve(static_cast<std::size_t>(std::max(helpers, 0)));
        for (int helper = 0; helper < helpers; ++helper) {
            try {
                helpers_.emplace_back([this, helper] { serve(helper + 1); });
            } catch (const std::system_error&) {
                break; // the helpers already running share the items
            }
        }
        // Started before the first call goes on: a thread still starting
        // may hold the loader's lock, which a child of fork would wait for.
        left_.wait(lock, [&] { return started_ == helpers_.size(); });
    }

    // With an arena of its own, each helper would keep the pages it freed
    // for itself, and a long session's memory would grow with the number
    // of helpers. The first arena is shared, and each thread's own cache
    // still spares most allocations its lock.
    static void share_first_arena() {
        if (mallctl != nullptr) {
            unsigned first = 0;
            mallctl("thread.arena", nullptr, nullptr, &first, sizeof first);
        }
    }

    void serve(int worker) {
        t_working = true;
        share_first_arena();
        std::unique_lock<std::mutex> lock(mutex_);
        std::uint64_t seen = 0;
        ++started_;
        left_.notify_all();
        for (;;) {
            called_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
            Call* call = current_;
            if (call == nullptr || worker > call->helpers_wanted) {
                continue;
            }
            ++call->helpers_inside;
            lock.unlock();
            call->drain(worker);
            lock.lock();
            // The call is not touched once this helper has left it.
            if (--call->helpers_inside == 0) {
                left_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable called_; // a call came, or the helpers stop
    std::condition_variable left_;   // a call's last helper left it, or a helper started
    Call* current_ = nullptr;        // the call helpers may join
    std::uint64_t generation_ = 0;   // calls handed out so far
    bool stopping_ = false;
    std::size_t started_ = 0; // helpers that have started
    std::vector<std::thread> helpers_;
};

} // namespace

int hardware_threads() {
    static const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return threads;
}

void parallel_for(int count, int threads, const Work& work) {
    const int workers = std::clamp(threads, 1, std::max(count, 1));
    if (workers > 1 && !t_working && !g_forked && !g_pool_gone) {
        Call call{work, count, workers - 1};
        if (WorkerPool::instance().run(call)) {
            return;
        }
    }
    for (int item = 0; item < count; ++item) {
        work(item, 0);
    }
}
