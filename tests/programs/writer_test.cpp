/*
 * Checks the text that the tree writers produce, both against exact strings and by parsing it back
 * with parse_expr and comparing the trees. The two stream writers are wrapped as string functions,
 * so that they can be held beside the writers that return a string. A LogCapture is open around
 * the parses, because a parse that goes wrong shows in the error log as well as in the tree. Fixed
 * trees pin the layouts, seeded random trees cover the variety of shapes, and a chain as deep as
 * kMaxNestingDepth covers the depth.
 */
#include "programs/ops.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_tree.h"
#include "tests/support/tree_builder.h"
#include "tests/support/written_text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::string indented(const Tree& tree, const char* prefix) {
    return written_text([&](std::FILE* stream) { write_expr(tree, stream, prefix); });
}

std::string one_line(const Tree& tree) {
    return written_text([&](std::FILE* stream) { write_expr_line(tree, stream); });
}

} // namespace

TEST(Writer, Layouts) {
    struct Case {
        const char* name;
        Tree program;
        std::string text;   // expr_to_text
        std::string stream; // write_expr, no prefix
        std::string line;   // write_expr_line
    } cases[] = {
        {"terminal", tree(FWD_10), "( FWD_10 )\n", "( FWD_10 )\n", " ( FWD_10 ) "},
        {"empty block", tree(BLOCK), "( BLOCK\n)\n", "( BLOCK\n)\n", " ( BLOCK  ) "},
        {"nested", tree(BLOCK, {tree(FWD_10), tree(REPEAT_3, {tree(RIGHT_90)})}),
         "( BLOCK\n   ( FWD_10 )\n   ( REPEAT_3\n      ( RIGHT_90 )\n   )\n)\n",
         "( BLOCK\n    ( FWD_10 )\n    ( REPEAT_3\n        ( RIGHT_90 )\n    )\n)\n",
         " ( BLOCK  ( FWD_10 )  ( REPEAT_3  ( RIGHT_90 )  )  ) "},
        {"unknown code", tree(99), "( UNKNOWN[99] )\n", "( UNKNOWN[99] )\n", " ( UNKNOWN[99] ) "},
    };
    for (Case& c : cases) {
        // The two indented forms differ only in their step: three spaces a level here, four from
        // write_expr.
        EXPECT_EQ(expr_to_text(c.program), c.text) << c.name;
        EXPECT_EQ(indented(c.program, nullptr), c.stream) << c.name;
        // An empty prefix has to give the same bytes as a null one.
        EXPECT_EQ(indented(c.program, ""), c.stream) << c.name;
        EXPECT_EQ(one_line(c.program), c.line) << c.name;
    }
}

TEST(Writer, PrefixStartsEveryLine) {
    Tree program = tree(IF_PEN_UP, {tree(FWD_10), tree(BLOCK)});
    // The prefix comes before the indentation, so a child's line is the prefix followed by four
    // spaces.
    EXPECT_EQ(indented(program, "----- "), "----- ( IF_PEN_UP\n"
                                           "-----     ( FWD_10 )\n"
                                           "-----     ( BLOCK\n"
                                           "-----     )\n"
                                           "----- )\n");
    // A visible prefix breaks a function root's block; a terminal root survives.
    LogCapture log;
    Tree back = parse_expr(indented(program, "----- ").c_str());
    // The root's own line is read, but the next line begins with dashes where a child or the
    // closing parenthesis belongs. The block fails and the root is left without children.
    EXPECT_EQ(tree_shape(back), "IF_PEN_UP()");
    EXPECT_NE(log.text().find("parse_expr_block: UNSUCCESSFUL\n"), std::string::npos);
    Tree leaf = tree(PEN_DOWN);
    // A terminal takes a single line, so its one prefix stands before the first parenthesis.
    back = parse_expr(indented(leaf, "----- ").c_str());
    EXPECT_TRUE(trees_equal(back, leaf));
}

TEST(Writer, UnknownCodeDoesNotReadBack) {
    Tree program = tree(BLOCK, {tree(PEN_UP), tree(0)});
    LogCapture log;
    Tree back = parse_expr(one_line(program).c_str());
    // PEN_UP was readable, but it goes too: one unknown child empties the whole block.
    EXPECT_EQ(tree_shape(back), "BLOCK()");
    // Position 0 means that the complaint is the first thing logged.
    EXPECT_EQ(log.text().find("parse_sub_tree: UNKNOWN OP 'UNKNOWN[0]'"), 0u);
}

// The string form is write_expr_line's text to the byte, unknown codes and
// an empty tree included.
TEST(Writer, LineTextIsTheLineWritersText) {
    std::mt19937 rng(7);
    std::vector<Tree> programs;
    programs.push_back(tree(BLOCK, {tree(PEN_UP), tree(0)}));
    programs.push_back(Tree());
    for (int i = 0; i < 500; ++i) {
        programs.push_back(random_tree(rng));
    }
    for (const Tree& program : programs) {
        EXPECT_EQ(expr_line_text(program), one_line(program));
    }
}

TEST(Writer, RandomTreesReadBackFromEveryWriter) {
    std::mt19937 rng(20240611);
    struct Writer {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        std::string (*write)(const Tree&);
    } writers[] = {
        {"expr_to_text", expr_to_text},
        {"write_expr", [](const Tree& t) { return indented(t, ""); }},
        {"write_expr blank prefix", [](const Tree& t) { return indented(t, " \t "); }},
        {"write_expr_line", one_line},
    };
    // One capture spans all 12000 parses (3000 trees, four writers), so a single stray message
    // fails the check at the end.
    LogCapture log;
    int wide = 0;
    for (int i = 0; i < 3000; ++i) {
        Tree program = random_tree(rng);
        std::string why;
        // The grown tree is checked first, so that a later failure points at a writer or the
        // parser and not at the generator.
        ASSERT_TRUE(check_tree(program, &why)) << why;
        for (const Writer& w : writers) {
            Tree back = parse_expr(w.write(program).c_str());
            ASSERT_TRUE(trees_equal(back, program)) << w.name << "\n" << one_line(program);
            ASSERT_TRUE(check_tree(back, &why)) << w.name << ": " << why;
        }
        for (int n = 0; n < count_function_nodes(program); ++n) {
            // The comparison adds 1 for a node with more than 32 children and 0 otherwise.
            wide += program[nth_function_node(program, n)].children > 32;
        }
    }
    EXPECT_EQ(log.text(), "");
    EXPECT_GT(wide, 0); // the trees did reach the wide end of the range
}

namespace {
// Counts what is written without keeping it: the indented text of a tree
// at the nesting limit runs to hundreds of megabytes.
std::FILE* counting_stream(size_t* count) {
    // The other callbacks stay null; the count belongs to the caller and has to outlive the
    // stream.
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char*, size_t size) -> ssize_t {
        *static_cast<size_t*>(cookie) += size;
        // Reporting the full size tells stdio that everything was taken; a smaller number would
        // count as a write error.
        return static_cast<ssize_t>(size);
    };
    return fopencookie(count, "w", io);
}
} // namespace

TEST(Writer, TreesAtTheNestingLimitWriteAndReadBack) {
    const int levels = kMaxNestingDepth;
    // One level goes to the terminal, which leaves levels - 1 blocks around it.
    Tree program = nested_chain(levels - 1, BLOCK, FWD_1);
    LogCapture log;
    Tree back = parse_expr(one_line(program).c_str());
    EXPECT_TRUE(trees_equal(back, program));
    EXPECT_EQ(log.text(), "");

    // Every BLOCK at depth d writes an opening and a closing line indented
    // d steps; the terminal sits at depth levels - 1.
    auto indented_size = [&](size_t step) {
        size_t size = 0;
        for (size_t d = 0; d + 1 < static_cast<size_t>(levels); ++d) {
            // With 3 levels and a step of 4, the blocks take 10 and 8 + 10 bytes and the terminal
            // 8 + 10, which makes 46.
            size += 2 * d * step + std::string("( BLOCK\n)\n").size();
        }
        return size + (levels - 1) * step + std::string("( FWD_1 )\n").size();
    };
    size_t count = 0;
    std::FILE* stream = counting_stream(&count);
    write_expr(program, stream, nullptr);
    // Closing flushes what stdio still buffers; a count read before this could fall short.
    std::fclose(stream);
    EXPECT_EQ(count, indented_size(4));
    EXPECT_EQ(expr_to_text(program).size(), indented_size(3));
}
