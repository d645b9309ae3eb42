#pragma once

// A seed in [0, 2047/2048] from the milliseconds since system start, as New
// Population draws one.
double tick_seed();
