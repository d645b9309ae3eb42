/*
 * Spoils one small valid tree in a single way per case and checks that check_tree rejects it with
 * a reason, or that trees_equal sees the difference. Nodes are edited in place in prefix order,
 * and tree() then makes a Tree from them as they stand at that moment. Each case starts from a
 * fresh Sample, so no change carries over.
 */
#include "programs/ops.h"
#include "programs/tree_check.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// BLOCK(FWD_1, REPEAT_2(RIGHT_90)) as its raw nodes, so that a case can break
// it any way it likes.
struct Sample {
    // A row is kind, code, child count and span, the span being the node plus all below it:
    // REPEAT_2 has 1 + 1 = 2 and BLOCK 1 + 1 + 2 = 4.
    TreeNodes nodes{
        {FUNCTION, BLOCK, 2, 4},
        {TERMINAL, FWD_1, 0, 1},
        {FUNCTION, REPEAT_2, 1, 2},
        {TERMINAL, RIGHT_90, 0, 1},
    };
    // These refer into nodes, and a copied Sample would still refer to the nodes of the first, so
    // make a new one for each use.
    TreeNode& root = nodes[0];
    TreeNode& fwd = nodes[1];
    TreeNode& repeat = nodes[2];
    TreeNode& right = nodes[3];
    Tree tree() const { return Tree(nodes); }
};

} // namespace

TEST(TreeCheck, AcceptsAWellFormedTree) {
    Sample s;
    std::string why;
    EXPECT_TRUE(check_tree(s.tree(), &why)) << why;
    // Dropping the last node means the spans above it must shrink too: REPEAT_2 from 2 to 1 and
    // BLOCK from 4 to 3. BLOCK still has two children, and right must not be used from here on.
    s.nodes.pop_back(); // a childless function
    s.repeat.children = 0;
    s.repeat.size = 1;
    s.root.size = 3;
    EXPECT_TRUE(check_tree(s.tree(), &why)) << why;
}

TEST(TreeCheck, FindsEveryKindOfFault) {
    struct Case {
        const char* name;
        std::function<void(Sample&)> spoil;
    } cases[] = {
        {"terminal code with function kind", [](Sample& s) { s.fwd.kind = FUNCTION; }},
        {"function code with terminal kind", [](Sample& s) { s.repeat.kind = TERMINAL; }},
        {"code zero", [](Sample& s) { s.right.op = 0; }},
        {"code past the table", [](Sample& s) { s.right.op = 56; }},
        {"negative code", [](Sample& s) { s.root.op = -1; }},
        {"unknown kind", [](Sample& s) { s.fwd.kind = 3; }},
        {"empty child slot",
         [](Sample& s) {
             // The span stays 1, so the sizes still add up and the empty slot is the one thing
             // wrong.
             s.right = {EMPTY_SLOT, NO_OP, 0, 1};
         }},
        {"negative count", [](Sample& s) { s.repeat.children = -1; }},
        {"terminal with children", [](Sample& s) { s.right.children = 1; }},
        {"more children than its span", [](Sample& s) { s.repeat.children = 2; }},
        {"fewer children than its span", [](Sample& s) { s.root.children = 1; }},
        {"span past the tree", [](Sample& s) { s.repeat.size = 3; }},
        {"empty span", [](Sample& s) { s.right.size = 0; }},
        {"root short of the tree", [](Sample& s) { s.root.size = 3; }},
    };
    // The span cases break the arithmetic: REPEAT_2 at index 2 with span 3 would end at 5 in a
    // tree of 4 nodes.
    for (const Case& c : cases) {
        Sample s;
        c.spoil(s);
        std::string why;
        EXPECT_FALSE(check_tree(s.tree(), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        // The reason is optional; passing null must not change the verdict.
        EXPECT_FALSE(check_tree(s.tree(), nullptr)) << c.name;
    }
    EXPECT_FALSE(check_tree(Tree(), nullptr));
}

TEST(TreeCheck, EqualityComparesKindsCodesAndOrder) {
    const Sample a;
    const Sample b;
    EXPECT_TRUE(trees_equal(a.tree(), b.tree()));
    EXPECT_TRUE(trees_equal(Tree(), Tree()));
    EXPECT_FALSE(trees_equal(a.tree(), Tree()));
    struct Case {
        const char* name;
        std::function<void(Sample&)> change;
    } cases[] = {
        {"code", [](Sample& s) { s.right.op = LEFT_90; }},
        {"kind", [](Sample& s) { s.right.kind = FUNCTION; }},
        {"order",
         [](Sample& s) {
             // The same four nodes with the two subtrees of BLOCK swapped. Counts and spans are
             // valid, so order alone makes the trees differ.
             s.nodes = {{FUNCTION, BLOCK, 2, 4},
                        {FUNCTION, REPEAT_2, 1, 2},
                        {TERMINAL, RIGHT_90, 0, 1},
                        {TERMINAL, FWD_1, 0, 1}};
         }},
        {"fewer children", [](Sample& s) { s.root.children = 1; }},
    };
    for (const Case& c : cases) {
        Sample changed;
        c.change(changed);
        // Compared both ways round, so the answer can't depend on which tree is walked first.
        EXPECT_FALSE(trees_equal(a.tree(), changed.tree())) << c.name;
        EXPECT_FALSE(trees_equal(changed.tree(), a.tree())) << c.name;
    }
}
