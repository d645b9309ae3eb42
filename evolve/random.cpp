/*
 * Fills a table of 55 fractions from a seed, mixes it in place by lagged subtraction, and hands it
 * out slot by slot until it runs out and is mixed again. Booleans and integers are derived from
 * those same fractions, so the number and order of draws shape later results.
 */
#include "evolve/random.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kTableSize = 55;
constexpr int kShortLag = 24;
constexpr int kScatterStep = 21;
constexpr int kScatterEnd = 1134; // 54 steps of 21: slot 34 is never written

} // namespace

void RandomStream::advance_random() {
    for (int j = 0; j < kShortLag; ++j) {
        t[j] -= t[j + kTableSize - kShortLag];
        if (t[j] < 0.0) {
            t[j] += 1.0;
        }
    }
    // Reads slots 0 to 30 after they have been renewed, so it must follow the first loop and run
    // upwards.
    for (int j = kShortLag; j < kTableSize; ++j) {
        t[j] -= t[j - kShortLag];
        if (t[j] < 0.0) {
            t[j] += 1.0;
        }
    }
}

void RandomStream::seed_random(double seed) {
    double next = 0.000000001;
    double prev = seed;
    for (int k = 0; k < kScatterEnd; k += kScatterStep) {
        const int i = k % kTableSize;
        t[i] = next;
        next = prev - next;
        if (next < 0.0) {
            next += 1.0;
        }
        prev = t[i];
    }
    advance_random();
    advance_random();
    advance_random();
    p = 0;
}

double RandomStream::random_fraction() {
    // Stepping first skips slot 0 right after seeding: 54 draws come before the next mix, then 55
    // each time.
    ++p;
    if (p >= kTableSize) {
        p = 0;
        advance_random();
    }
    return t[p];
}

bool RandomStream::flip(double probability) {
    // A certain outcome takes no draw and leaves the stream where it was.
    if (probability >= 1.0) {
        return true;
    }
    return random_fraction() <= probability;
}

std::int32_t RandomStream::random_range(std::int32_t low, std::int32_t high) {
    if (low >= high) {
        return low;
    }
    const double r = random_fraction();
    // In doubles, so that no range of 32-bit bounds can overflow.
    const double v = std::floor(r * (double(high) - double(low) + 1.0) + double(low));
    // A tiny negative difference plus 1.0 can round to 1.0, and that draw would give high + 1.
    return v > double(high) ? high : static_cast<std::int32_t>(v);
}

bool RandomStream::seeded() const {
    // A seeded table always holds a non-zero entry: seeding writes 1e-9 first.
    return std::any_of(std::begin(t), std::end(t), [](double v) { return v != 0.0; });
}

RandomStream& process_random() {
    static RandomStream stream;
    return stream;
}

double tick_seed_from(std::uint32_t tick_count) {
    return static_cast<double>(tick_count & 0x7FFu) * 0.00048828125;
}
