#pragma once
// The benchmarks' settings: the defaults but the population's size.

#include "evolve/settings.h"

inline PopParams sized_defaults(int lifers) {
    PopParams params = default_pop_params();
    params.pop_size = lifers;
    return params;
}
