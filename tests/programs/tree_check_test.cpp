#include "programs/ops.h"
#include "programs/tree_check.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// BLOCK(FWD_1, REPEAT_2(RIGHT_90)) in automatic storage, so that a case can
// break it any way it likes without leaking or double freeing.
struct Sample {
    ExprNode* holder = nullptr;
    ExprNode root{FUNCTION, BLOCK, 2, false, nullptr, nullptr};
    ExprNode fwd{TERMINAL, FWD_1, 0, false, nullptr, nullptr};
    ExprNode repeat{FUNCTION, REPEAT_2, 1, false, nullptr, nullptr};
    ExprNode right{TERMINAL, RIGHT_90, 0, false, nullptr, nullptr};
    ExprNode* root_children[2] = {&fwd, &repeat};
    ExprNode* repeat_children[1] = {&right};

    Sample() {
        holder = &root;
        root.parent_slot = &holder;
        root.children = root_children;
        fwd.parent_slot = &root_children[0];
        repeat.children = repeat_children;
        repeat.parent_slot = &root_children[1];
        right.parent_slot = &repeat_children[0];
    }
};

} // namespace

TEST(TreeCheck, AcceptsAWellFormedTree) {
    Sample s;
    std::string why;
    EXPECT_TRUE(check_tree(&s.root, &s.holder, &why)) << why;
    s.repeat.num_children = 0; // a childless function may keep its array
    EXPECT_TRUE(check_tree(&s.root, &s.holder, &why)) << why;
    s.repeat.children = nullptr;
    EXPECT_TRUE(check_tree(&s.root, &s.holder, &why)) << why;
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
        {"unknown kind", [](Sample& s) { s.fwd.kind = 2; }},
        {"null child", [](Sample& s) { s.repeat_children[0] = nullptr; }},
        {"count without array", [](Sample& s) { s.repeat.children = nullptr; }},
        {"negative count", [](Sample& s) { s.repeat.num_children = -1; }},
        {"terminal with children", [](Sample& s) { s.right.num_children = 1; }},
        {"child slot elsewhere", [](Sample& s) { s.fwd.parent_slot = &s.root_children[1]; }},
        {"child slot null", [](Sample& s) { s.right.parent_slot = nullptr; }},
        {"shared child", [](Sample& s) { s.root_children[0] = &s.right; }},
        {"cycle", [](Sample& s) { s.repeat_children[0] = &s.root; }},
        {"root slot", [](Sample& s) { s.root.parent_slot = nullptr; }},
    };
    for (const Case& c : cases) {
        Sample s;
        c.spoil(s);
        std::string why;
        EXPECT_FALSE(check_tree(&s.root, &s.holder, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_FALSE(check_tree(&s.root, &s.holder, nullptr)) << c.name;
    }
    EXPECT_FALSE(check_tree(nullptr, nullptr, nullptr));
}

TEST(TreeCheck, EqualityComparesKindsCodesAndOrder) {
    Sample a;
    Sample b;
    EXPECT_TRUE(trees_equal(&a.root, &b.root));
    EXPECT_TRUE(trees_equal(nullptr, nullptr));
    EXPECT_FALSE(trees_equal(&a.root, nullptr));
    struct Case {
        const char* name;
        std::function<void(Sample&)> change;
    } cases[] = {
        {"code", [](Sample& s) { s.right.op = LEFT_90; }},
        {"kind", [](Sample& s) { s.right.kind = FUNCTION; }},
        {"order",
         [](Sample& s) {
             s.root_children[0] = &s.repeat;
             s.root_children[1] = &s.fwd;
         }},
        {"fewer children", [](Sample& s) { s.root.num_children = 1; }},
    };
    for (const Case& c : cases) {
        Sample changed;
        c.change(changed);
        EXPECT_FALSE(trees_equal(&a.root, &changed.root)) << c.name;
        EXPECT_FALSE(trees_equal(&changed.root, &a.root)) << c.name;
    }
    Sample empty_array;
    Sample null_array;
    ExprNode* none[1] = {nullptr};
    empty_array.repeat.num_children = 0;
    empty_array.repeat.children = none;
    null_array.repeat.num_children = 0;
    null_array.repeat.children = nullptr;
    EXPECT_TRUE(trees_equal(&empty_array.root, &null_array.root));
}
