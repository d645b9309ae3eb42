#include "platform/tick.h"

#include "evolve/random.h"

#include <chrono>

namespace zorvane {

std::uint32_t tick_count() {
    // steady_clock counts from boot on Linux, as the platform's tick count does.
    const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count();
    return static_cast<std::uint32_t>(ms);
}

double tick_seed() {
    return tick_seed_from(tick_count());
}

} // namespace zorvane
