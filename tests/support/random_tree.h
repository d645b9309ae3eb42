#pragma once
// Random well-formed trees for tests: any of the 55 operations, kinds that
// agree with the codes, fewer than 64 children. The same
// generator state always grows the same tree.

#include "programs/tree.h"

#include <random>

struct RandomTreeOptions {
    int max_depth = 7;            // node levels, root included
    int max_nodes = 400;          // past this, only terminals are grown
    double function_share = 0.35; // chance of a function node above the last level
    int max_children = 63;        // an occasional node gets up to this many
};

Tree random_tree(std::mt19937& rng, const RandomTreeOptions& options = {});
