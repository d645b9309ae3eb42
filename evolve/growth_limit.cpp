/*
 * Estimates a population's size before any of it is grown and words the refusal when it is too
 * large. The code counts are taken from the operation table at compile time, so the estimate
 * follows the table. It is a mean, so an accepted population can still come out larger.
 */
#include "evolve/growth_limit.h"

#include "programs/ops.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFunctionCodes =
    count_ops([](const OpEntry& op) { return is_function_kind(op.kind); });
constexpr int kListCodes =
    count_ops([](const OpEntry& op) { return op.children == OpChildren::Many; });
constexpr int kChoiceCodes =
    count_ops([](const OpEntry& op) { return op.children == OpChildren::Two; });

} // namespace

double expected_grown_nodes(const PopParams& params) {
    const double children = std::max(params.max_child, 2);
    // A max_child of 5 gives each many-child code 3.5 on average; codes without children count
    // only in the divisor.
    const double mean_children =
        (kListCodes * (2 + children) / 2 + kChoiceCodes * 2.0) / kFunctionCodes;
    const double branching = std::clamp(params.pfnode, 0.0, 1.0) * mean_children;
    // One tree: nodes(1) = 1, nodes(d) = 1 + branching x nodes(d - 1). Past
    // the limit the exact figure does not matter, so the sum stops there.
    double tree = 0;
    // With branching 2 and max_depth 3, tree goes 1, 3, 7, and 100 lifers make 700.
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
