#pragma once
// The subtractive (lagged-Fibonacci) generator that every random choice of
// the evolution engine draws from. The program keeps one of these for the
// whole process (process_random()); tests make their own in a known state.

#include <cstdint>

class RandomStream {
public:
    void seed_random(double seed);
    double random_fraction();
    bool flip(double probability);
    std::int32_t random_range(std::int32_t low, std::int32_t high);
    void advance_random();
    // False until the first seed_random: the table is all zeros, and every
    // draw would be 0.
    bool seeded() const;

    // Zero at start-up, as the process-wide table is.
    double t[55] = {};
    int p = 0;
};

// The one stream that every population window shares.
RandomStream& process_random();

// A seed in [0, 2047/2048] from a millisecond tick count: its low 11 bits / 2048.
double tick_seed_from(std::uint32_t tick_count);
