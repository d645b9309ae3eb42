// jemalloc's settings for a program that links it, read as it starts (the
// MALLOC_CONF variable still overrides them). The threads that share out a
// generation's work are started for each call and end with it, so a
// per-thread cache would be filled and flushed again on every call: without
// one, a 48-lifer Evolve on 16 threads takes 1.7 ms instead of 5.9.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "tcache:false";
}
