#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Work = std::function<void(int item, int worker)>;

// True on a thread while it works on a call's items: a call from there runs
// inline, since the pool may be busy with the very call that made it.
thread_local bool t_working = false;

// Set once the pool is joined at exit; calls made later (from other static
// destructors) run inline. Constant-initialised, so it outlives the pool.
std::atomic<bool> g_pool_closed{false};

// One parallel_for call as the pool sees it. It lives on the caller's stack;
// the caller takes it off the queue and waits for every helper that joined
// before returning.
struct Call {
    const Work& work;
    int count;
    int workers;              // wanted, the caller included
    std::atomic<int> next{0}; // the next item not yet handed out
    int joined = 1;           // workers that have taken part; under the mutex
    int running = 0;          // helpers not done yet; under the mutex

    void drain(int worker) {
        for (int item = next.fetch_add(1); item < count; item = next.fetch_add(1)) {
            work(item, worker);
        }
    }
};

class WorkerPool {
public:
    static WorkerPool& instance() {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        for (std::thread& helper : helpers_) {
            helper.join();
        }
        g_pool_closed = true;
    }

    void run(Call* call) {
        int idle = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(call);
            idle = sleeping_;
        }
        posted_.fetch_add(1, std::memory_order_release);
        // Helpers that are still spinning see the call without a wake-up.
        for (int i = std::min(idle, call->workers - 1); i > 0; --i) {
            wake_.notify_one();
        }
        // Taken off the queue and waited for even when work throws, since
        // the helpers hold a pointer to the call.
        struct Finish {
            WorkerPool& pool;
            Call* call;
            ~Finish() { pool.finish(call); }
        } finish{*this, call};
        t_working = true;
        call->drain(0);
        t_working = false;
    }

private:
    WorkerPool() {
        const int helpers = hardware_threads() - 1;
        helpers_.reserve(static_cast<std::size_t>(helpers));
        for (int i = 0; i < helpers; ++i) {
            try {
                helpers_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break; // the helpers already running share the items
            }
        }
    }

    void finish(Call* call) {
        t_working = false;
        std::unique_lock<std::mutex> lock(mutex_);
        remove(call);
        done_.wait(lock, [call] { return call->running == 0; });
    }

    void remove(Call* call) {
        const auto at = std::find(calls_.begin(), calls_.end(), call);
        if (at != calls_.end()) {
            calls_.erase(at);
        }
    }

    // A helper's life: join the oldest call that wants more workers, work
    // on it, and between calls spin a little before going to sleep, since
    // the next call often follows within microseconds (the next loop of the
    // same Evolve).
    void serve() {
        t_working = true;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (calls_.empty()) {
                if (closing_) {
                    return;
                }
                const unsigned seen = posted_.load(std::memory_order_relaxed);
                lock.unlock();
                const bool posted = spin_for_call(seen);
                lock.lock();
                if (!posted && calls_.empty() && !closing_) {
                    ++sleeping_;
                    wake_.wait(lock, [this] { return !calls_.empty() || closing_; });
                    --sleeping_;
                }
                continue;
            }
            Call* call = calls_.front();
            const int worker = call->joined++;
            if (call->joined == call->workers) {
                remove(call);
            }
            ++call->running;
            lock.unlock();
            call->drain(worker);
            lock.lock();
            if (--call->running == 0) {
                done_.notify_all();
            }
        }
    }

    // True when a call was posted after `seen` within the spin.
    bool spin_for_call(unsigned seen) const {
        for (int spin = 0; spin < kSpins; ++spin) {
            if (posted_.load(std::memory_order_acquire) != seen) {
                return true;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
        return false;
    }

    // About 50 microseconds of pause instructions on current x86 cores.
    static constexpr int kSpins = 2000;

    std::mutex mutex_;
    std::condition_variable wake_; // a call was posted, or the pool closes
    std::condition_variable done_; // a call's last helper left it
    std::vector<Call*> calls_;     // calls that still take helpers, oldest first
    std::atomic<unsigned> posted_{0};
    int sleeping_ = 0;
    bool closing_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace

int hardware_threads() {
    static const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return threads;
}

void parallel_for(int count, int threads, const Work& work) {
    const int workers = std::clamp(threads, 1, std::max(count, 1));
    if (workers == 1 || t_working || g_pool_closed) {
        for (int item = 0; item < count; ++item) {
            work(item, 0);
        }
        return;
    }
    Call call{work, count, workers};
    WorkerPool::instance().run(&call);
}
