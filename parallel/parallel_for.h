#pragma once
// Shares the items 0 .. count - 1 out among worker threads, for work whose
// items are independent. The caller's thread is worker 0; the others come
// from one pool of threads kept for the life of the program (started at the
// first call that wants them, joined at exit), so that a call costs a
// hand-off rather than thread starts. A child of fork has no pool.

#include <functional>

// std::thread::hardware_concurrency(), at least 1.
int hardware_threads();

// work(item, worker) once for every item, worker in [0, threads); items go to
// whichever worker is free next. threads below 1 acts as 1, and no more
// workers than items take part. A call from inside work (on any worker) runs
// its items in order on that thread, and so does a call made while another
// thread's call has the pool, so that no call waits for another. When work
// throws on the caller's thread, the call returns (with the exception) once
// no helper is inside it any more.
void parallel_for(int count, int threads, const std::function<void(int item, int worker)>& work);
