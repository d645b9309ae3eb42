#include "tests/perf/corpus.h"

#include "evolve/grow.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "programs/ops.h"

namespace {

ExprTree terminal(int op) {
    ExprTree node(new_expr_node(TERMINAL));
    node->op = static_cast<std::int8_t>(op);
    return node;
}

ExprTree function(int op, std::vector<ExprTree> children) {
    ExprTree node(new_expr_node(FUNCTION));
    node->op = static_cast<std::int8_t>(op);
    node->num_children = static_cast<std::int16_t>(children.size());
    node->children = new_child_array(static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        node->children[i] = children[i].release();
        node->children[i]->parent_slot = &node->children[i];
    }
    return node;
}

template <class... Children> ExprTree function(int op, ExprTree first, Children... rest) {
    std::vector<ExprTree> children;
    children.push_back(std::move(first));
    (children.push_back(std::move(rest)), ...);
    return function(op, std::move(children));
}

ExprTree colour_block() {
    // 60 colour changes between two moves, so that every pass selects 60 pens.
    std::vector<ExprTree> children;
    children.push_back(terminal(FWD_10));
    children.push_back(terminal(RIGHT_15));
    for (int i = 0; i < 60; ++i) {
        children.push_back(terminal(RED_1 + i % 21));
    }
    return function(BLOCK, std::move(children));
}

} // namespace

std::vector<CorpusEntry> pathological_programs() {
    std::vector<CorpusEntry> programs;
    // 20000 terminals: the run stops at the step limit halfway through.
    programs.push_back(
        {"nested-repeat-cap",
         function(REPEAT_100, function(REPEAT_100, terminal(FWD_5), terminal(RIGHT_3)))});
    programs.push_back(
        {"forward-only",
         function(REPEAT_100, function(REPEAT_10, terminal(FWD_1), terminal(FWD_2), terminal(FWD_3),
                                       terminal(FWD_5), terminal(FWD_10), terminal(FWD_50),
                                       terminal(FWD_100)))});
    programs.push_back(
        {"turns-only", function(REPEAT_100, function(REPEAT_100, terminal(RIGHT_45),
                                                     terminal(LEFT_1), terminal(RIGHT_90)))});
    programs.push_back({"colour-changes", function(REPEAT_100, colour_block())});
    return programs;
}

Corpus::Corpus() {
    const PopParams params = default_pop_params();
    RandomStream random;
    random.seed_random(0.5);
    for (int i = 0; i < kGrownCorpusSize; ++i) {
        entries.push_back(
            {"grown/" + std::to_string(i),
             grow_tree(random, params.max_depth, params.max_child, params.pfnode, params.pcolor)});
    }
    for (CorpusEntry& entry : pathological_programs()) {
        entries.push_back(std::move(entry));
    }
}

const Corpus& corpus() {
    static const Corpus instance;
    return instance;
}
