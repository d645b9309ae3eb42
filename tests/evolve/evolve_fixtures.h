#pragma once
// Fixtures shared by the evolution tests: streams that return chosen
// fractions, trees written as text, and checks of their shape.

#include "evolve/population.h"
#include "evolve/random.h"
#include "programs/reader.h"
#include "programs/tree.h"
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
inline Tree parse(const char* text) {
    Tree root = parse_expr(text);
    EXPECT_TRUE(root) << text;
    return root;
}

inline std::string one_line(const Tree& tree) {
    if (!tree) {
        return "<null>";
    }
    return written_text([&](std::FILE* stream) { write_expr_line(tree, stream); });
}

inline ::testing::AssertionResult well_formed(const Tree& tree) {
    std::string why;
    if (check_tree(tree, &why)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << why << " in " << one_line(tree);
}

inline ::testing::AssertionResult same_tree(const Tree& actual, const char* expected_text) {
    const Tree expected = parse_expr(expected_text);
    if (trees_equal(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << one_line(actual) << ", expected " << expected_text;
}
