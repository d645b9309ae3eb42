#pragma once
// Shares the items 0 .. count - 1 out among worker threads, for work whose
// items are independent. The caller's thread is worker 0; the others are
// started for the call and joined before it returns.

#include <functional>

// std::thread::hardware_concurrency(), at least 1.
int hardware_threads();

// work(item, worker) once for every item, worker in [0, threads); items go to
// whichever worker is free next. threads below 1 acts as 1, and no more
// workers than items are started.
void parallel_for(int count, int threads, const std::function<void(int item, int worker)>& work);
