/*
 * Builds one shared list of named programs on first use and hands out the same list afterwards.
 * Small helpers assemble the stress programs from the leaves up, while the grown trees come one
 * after another from a single random stream. Each grown tree therefore depends on the draws made
 * for those before it, and a change to the growing code or the default settings can change them
 * all.
 */
#include "tests/perf/corpus.h"

#include "evolve/grow.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "programs/ops.h"

namespace {

Tree terminal(int op) {
    TreeBuilder node;
    node.add(TERMINAL, op);
    return node.finish();
}

Tree function(int op, const std::vector<Tree>& children) {
    TreeBuilder node;
    node.open(FUNCTION, op);
    for (const Tree& child : children) {
        node.add(child);
    }
    node.close();
    return node.finish();
}

// Moves the children into a vector in argument order; a braced list would have to copy each tree.
template <class... Children> Tree function(int op, Tree first, Children... rest) {
    std::vector<Tree> children;
    children.push_back(std::move(first));
    (children.push_back(std::move(rest)), ...);
    return function(op, std::move(children));
}

Tree colour_block() {
    // 60 colour changes between two moves, so that every pass selects 60 pens.
    std::vector<Tree> children;
    children.push_back(terminal(FWD_10));
    children.push_back(terminal(RIGHT_15));
    for (int i = 0; i < 60; ++i) {
        // Steps through 21 consecutive ops and wraps, so i = 21 is RED_1 again; those values must
        // stay colour changes.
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
    // With no turns, the whole path is one straight line.
    programs.push_back(
        {"forward-only",
         function(REPEAT_100, function(REPEAT_10, terminal(FWD_1), terminal(FWD_2), terminal(FWD_3),
                                       terminal(FWD_5), terminal(FWD_10), terminal(FWD_50),
                                       terminal(FWD_100)))});
    // The turtle never moves forward, and 100 * 100 * 3 = 30000 terminals also overrun the step
    // limit.
    programs.push_back(
        {"turns-only", function(REPEAT_100, function(REPEAT_100, terminal(RIGHT_45),
                                                     terminal(LEFT_1), terminal(RIGHT_90)))});
    // 100 passes make 6000 colour changes but only 100 moves.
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
    // These stay last: the cell picture test takes the final entry as its busy program.
    for (CorpusEntry& entry : pathological_programs()) {
        entries.push_back(std::move(entry));
    }
}

const Corpus& corpus() {
    // A local static is initialised once even when several threads call first.
    static const Corpus instance;
    return instance;
}
