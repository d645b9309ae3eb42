#include "cli/tick_seed.h"

#include "evolve/random.h"

#include <cstdint>
#include <ctime>

double tick_seed() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A 32-bit millisecond count wraps as the platform's tick count does.
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return tick_seed_from(static_cast<std::uint32_t>(milliseconds));
}
