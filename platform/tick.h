#pragma once
// The millisecond tick count and the seed the settings dialog takes from it.

#include <cstdint>

namespace zorvane {

// Milliseconds since the system started, wrapping at 2^32 like the
// platform's counter.
std::uint32_t tick_count();

// tick_seed_from(tick_count()): a new seed for the random stream.
double tick_seed();

} // namespace zorvane
