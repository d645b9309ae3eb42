#include "evolve/growth_limit.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFunctionCodes = 9;
constexpr int kListCodes = 5; // BLOCK, REPEAT_2, REPEAT_3, REPEAT_5, REPEAT_10
constexpr int kChoiceCodes = 2;

} // namespace

double expected_grown_nodes(const PopParams& params) {
    const double children = std::max(params.max_child, 2);
    const double mean_children =
        (kListCodes * (2 + children) / 2 + kChoiceCodes * 2.0) / kFunctionCodes;
    const double branching = std::clamp(params.pfnode, 0.0, 1.0) * mean_children;
    // One tree: nodes(1) = 1, nodes(d) = 1 + branching x nodes(d - 1). Past
    // the limit the exact figure does not matter, so the sum stops there.
    double tree = 0;
    for (int level = 0; level < params.max_depth && tree <= kMaxGrownNodes; ++level) {
        tree = 1 + branching * tree;
    }
    return tree * std::max(params.pop_size, 0);
}

std::string grown_size_problem(const PopParams& params) {
    if (expected_grown_nodes(params) <= kMaxGrownNodes) {
        return "";
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "These settings would grow programs of more than %.0f million nodes in all. "
                  "Lower Max Children, Max Depth, FuncNode or # Turtles.",
                  kMaxGrownNodes / 1e6);
    return text;
}
