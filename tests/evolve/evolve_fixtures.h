#pragma once
// Fixtures shared by the evolution tests: streams that return chosen
// fractions, trees written as text, and checks of their shape.

#include "evolve/population.h"
#include "evolve/random.h"
#include "programs/expr_node.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"
#include "tests/support/written_text.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A stream whose next draws return these fractions in order (at most 54, so
// no refill intervenes); p then counts the draws made.
inline RandomStream scripted_stream(const std::vector<double>& fractions) {
    RandomStream stream;
    int slot = 1;
    for (double f : fractions) {
        stream.t[slot++] = f;
    }
    stream.p = 0;
    return stream;
}

// Program text such as "(BLOCK (FWD_1 ) (PEN_UP ) )"; names end at white space.
inline ExprTree parse(const char* text) {
    ExprTree root = parse_expr(text);
    EXPECT_NE(root, nullptr) << text;
    return root;
}

inline std::string one_line(const ExprNode* root) {
    if (!root) {
        return "<null>";
    }
    return written_text([&](std::FILE* stream) { write_expr_line(root, stream); });
}

inline ::testing::AssertionResult well_formed(const ExprNode* root, ExprNode* const* holder) {
    std::string why;
    if (check_tree(root, holder, &why)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << why << " in " << one_line(root);
}

inline ::testing::AssertionResult same_tree(const ExprNode* actual, const char* expected_text) {
    const ExprTree expected = parse_expr(expected_text);
    if (trees_equal(actual, expected.get())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << one_line(actual) << ", expected " << expected_text;
}
