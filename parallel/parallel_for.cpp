#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// Set once the pool is joined at exit, or in a child process that fork left
// without the helpers; calls made then run inline. Constant-initialised, so
// it outlives the pool.
std::atomic<bool> g_pool_gone{false};
std::atomic<bool> g_forked{false};

// One parallel_for call. It lives on the caller's stack, which waits for
// every helper it handed it to before returning.
struct Call {
    const Work& work;
    int count;
    std::atomic<int> next{0}; // the next item not yet handed out

    void drain(int worker) {
        for (int item = next.fetch_add(1); item < count; item = next.fetch_add(1)) {
            work(item, worker);
        }
    }
};

// A short wait in a busy loop before sleeping: the next call of an Evolve
// often follows within a fraction of a millisecond, and waking a sleeping
// thread costs more than that on a busy machine.
template <class Done> bool spin_until(Done done) {
    constexpr auto kSpinTime = std::chrono::microseconds(250);
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int spin = 0; spin < 64; ++spin) {
            if (done()) {
                return true;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
        if (std::chrono::steady_clock::now() > until) {
            return done();
        }
    }
}

// Worker w of every call runs on helper w - 1 whenever that helper is free,
// so that what a worker allocates stays with one thread's allocator caches
// and arena from call to call.
class WorkerPool {
public:
    static WorkerPool& instance() {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool() {
        if (g_forked) {
            // The threads are the parent's; this process has none to end.
            for (Helper& helper : helpers_) {
                helper.thread.detach();
            }
            return;
        }
        for (Helper& helper : helpers_) {
            std::uintptr_t idle = 0;
            while (!helper.state.compare_exchange_weak(idle, kStop)) {
                helper.state.wait(idle);
                idle = 0;
            }
            helper.state.notify_one();
        }
        for (Helper& helper : helpers_) {
            helper.thread.join();
        }
        g_pool_gone = true;
    }

    void run(Call* call, int workers) {
        const int wanted = std::min(workers - 1, static_cast<int>(helpers_.size()));
        const std::uintptr_t handed_call = reinterpret_cast<std::uintptr_t>(call);
        // The helpers this call was handed to; one busy with another
        // caller's call is passed over, and the others share its items.
        std::vector<Helper*> handed;
        handed.reserve(static_cast<std::size_t>(wanted));
        for (int h = 0; h < wanted; ++h) {
            Helper& helper = helpers_[static_cast<std::size_t>(h)];
            std::uintptr_t idle = 0;
            if (helper.state.compare_exchange_strong(idle, handed_call)) {
                helper.state.notify_one();
                handed.push_back(&helper);
            }
        }
        // Done even when work throws, since the helpers hold the call: a
        // helper that has not started on it yet is taken back (a short call
        // waits for no thread to be woken), one that has is waited for.
        struct Finish {
            const std::vector<Helper*>& handed;
            std::uintptr_t handed_call;
            ~Finish() {
                t_working = false;
                const std::uintptr_t started = handed_call | kStarted;
                for (Helper* helper : handed) {
                    std::uintptr_t now = handed_call;
                    if (helper->state.compare_exchange_strong(now, 0) || now != started ||
                        spin_until([&] { return helper->state.load() != started; })) {
                        continue;
                    }
                    for (now = helper->state.load(); now == started; now = helper->state.load()) {
                        helper->state.wait(now);
                    }
                }
            }
        } finish{handed, handed_call};
        t_working = true;
        call->drain(0);
    }

private:
    // A helper's state: 0 when idle, else the address of the call handed to
    // it, plus kStarted once it works on it; or kStop.
    static constexpr std::uintptr_t kStarted = 1;
    static constexpr std::uintptr_t kStop = 2; // no call's address, calls being aligned

    struct Helper {
        std::atomic<std::uintptr_t> state{0};
        std::thread thread;
    };

    WorkerPool() {
        pthread_atfork(nullptr, nullptr, [] {
            g_forked = true;
            g_pool_gone = true;
        });
        for (int worker = 1; worker < hardware_threads(); ++worker) {
            Helper& helper = helpers_.emplace_back();
            try {
                helper.thread = std::thread([this, &helper, worker] { serve(helper, worker); });
            } catch (const std::system_error&) {
                helpers_.pop_back();
                break; // the helpers already running share the items
            }
        }
        // Started before the first call goes on: an idle helper holds no
        // lock (the allocator's, say) that a child of fork would wait for.
        const int helpers = static_cast<int>(helpers_.size());
        for (int ready = ready_.load(); ready < helpers; ready = ready_.load()) {
            ready_.wait(ready);
        }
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

    void serve(Helper& helper, int worker) {
        t_working = true;
        share_first_arena();
        ready_.fetch_add(1);
        ready_.notify_one();
        for (;;) {
            spin_until([&] { return helper.state.load(std::memory_order_acquire) != 0; });
            helper.state.wait(0);
            std::uintptr_t handed_call = helper.state.load(std::memory_order_acquire);
            if (handed_call == kStop) {
                return;
            }
            // Fails when the caller took the call back first.
            if (handed_call == 0 ||
                !helper.state.compare_exchange_strong(handed_call, handed_call | kStarted)) {
                continue;
            }
            reinterpret_cast<Call*>(handed_call)->drain(worker);
            helper.state.store(0, std::memory_order_release);
            helper.state.notify_all();
        }
    }

    std::atomic<int> ready_{0};  // helpers that have started
    std::deque<Helper> helpers_; // stays where it is as helpers are added
};

} // namespace

int hardware_threads() {
    static const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return threads;
}

void parallel_for(int count, int threads, const Work& work) {
    const int workers = std::clamp(threads, 1, std::max(count, 1));
    if (workers == 1 || t_working || g_pool_gone) {
        for (int item = 0; item < count; ++item) {
            work(item, 0);
        }
        return;
    }
    Call call{work, count};
    WorkerPool::instance().run(&call, workers);
}
