/*
 * Feeds program text to the reader and compares the resulting tree, written out as a shape, and
 * the exact error log with what is expected. Most tests are tables of cases run through
 * expect_reads, which also demands that a tree kept after an error is still well formed. Others
 * call read_token and parse_sub_tree directly to see how far they move the caller's position. The
 * last ones build text around the nesting limit and work out from offsets which parts the log must
 * quote.
 */
#include "programs/ops.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ReadCase {
    const char* name;
    std::string text;
    std::string shape; // tree_shape of the result, "null" for none
    std::string log;   // the exact error log lines
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

void expect_reads(const ReadCase& c) {
    // The capture has to exist before the parse, since the log lines are part of the expected
    // result.
    LogCapture log;
    Tree root = parse_expr(c.text.c_str());
    EXPECT_EQ(tree_shape(root), c.shape) << c.name;
    EXPECT_EQ(log.text(), c.log) << c.name;
    // A null tree is a valid outcome for some cases but fails check_tree, so it is left out here.
    if (root) {
        std::string why;
        EXPECT_TRUE(check_tree(root, &why)) << c.name << ": " << why;
    }
}

} // namespace

TEST(Reader, WellFormedText) {
    // A name ends at whitespace, not at a paren, so a space is needed before ")" but not after
    // "(". Reading starts at the first "(" and stops at the paren that closes it, which is why
    // text on either side leaves no trace in the log.
    const ReadCase cases[] = {
        {"terminal", "( FWD_10 )", "FWD_10", ""},
        {"no space after paren", "(FWD_10 )", "FWD_10", ""},
        {"any whitespace", "(\tBLOCK\r\n\t(FWD_1\n)(RIGHT_90 )\r)", "BLOCK(FWD_1,RIGHT_90)", ""},
        {"nested", "( BLOCK\n   ( FWD_10 )\n   ( REPEAT_3 ( RIGHT_90 )( FWD_50 ) )\n)",
         "BLOCK(FWD_10,REPEAT_3(RIGHT_90,FWD_50))", ""},
        {"leading text skipped", "not a program\n( PEN_UP )", "PEN_UP", ""},
        {"leading close paren skipped", ") ) ( PEN_UP )", "PEN_UP", ""},
        {"trailing text ignored", "( PEN_UP ) ( PEN_DOWN )", "PEN_UP", ""},
        {"empty block", "( BLOCK )", "BLOCK()", ""},
        {"every if and repeat",
         "( IF_PEN_UP ( IF_PEN_DOWN ) ( REPEAT_2 ( REPEAT_3 ) ( REPEAT_5 ) ( REPEAT_10 ) ( "
         "REPEAT_50 ) ( REPEAT_100 ) ) )",
         "IF_PEN_UP(IF_PEN_DOWN(),REPEAT_2(REPEAT_3(),REPEAT_5(),REPEAT_10(),REPEAT_50(),"
         "REPEAT_100()))",
         ""},
    };
    for (const ReadCase& c : cases) {
        expect_reads(c);
    }
}

TEST(Reader, FaultsAreLoggedAndPartialTreesKept) {
    // An unknown or missing name leaves no node. A terminal without its ")" is logged but kept,
    // and reading goes on from there, so PEN_UP becomes a sibling of FWD_1. After a failed child a
    // block keeps its earlier children only if the very next character is ")"; otherwise it logs
    // UNSUCCESSFUL and stays in the tree with none. In "failed grandchild" the outer BLOCK then
    // closes on the ")" left over from FOO, so RIGHT_90 is not read. Quoted text is cut at 64, 32
    // or 96 characters: the last EXPR line holds 1 + 33 + 7 + 55 = 96.
    const ReadCase cases[] = {
        {"no paren", "FWD_10", "null", "ERROR: PARSE EXPR has no opening paren!\n"},
        {"empty text", "", "null", "ERROR: PARSE EXPR has no opening paren!\n"},
        {"close paren in name", "(FWD_10)", "null", "parse_sub_tree: UNKNOWN OP 'FWD_10)' @ <>\n"},
        {"open paren in name", "( BLOCK( FWD_1 ) )", "null",
         "parse_sub_tree: UNKNOWN OP 'BLOCK(' @ < FWD_1 ) )>\n"},
        {"lower case", "( fwd_10 )", "null", "parse_sub_tree: UNKNOWN OP 'fwd_10' @ < )>\n"},
        {"writer's unknown code", "( UNKNOWN[99] )", "null",
         "parse_sub_tree: UNKNOWN OP 'UNKNOWN[99]' @ < )>\n"},
        {"empty expression", "( )", "null", "ERROR: EMPTY EXPRESSION <( )>\n"},
        {"lone paren", "(", "null", "ERROR: EMPTY EXPRESSION <(>\n"},
        {"paren and spaces", "(  \n", "null", "ERROR: EMPTY EXPRESSION <(  \n>\n"},
        {"block cut after name", "( BLOCK", "BLOCK()",
         "ERROR: parse_expr_block: BAD CHILD EXPR <>\nparse_expr_block: UNSUCCESSFUL\n"},
        {"terminal cut after name", "( FWD_10", "FWD_10",
         "ERROR: TERMINAL Not terminated! <( FWD_10>\n"},
        {"terminal then sibling", "( BLOCK ( FWD_1 ( PEN_UP ) )", "BLOCK(FWD_1,PEN_UP)",
         "ERROR: TERMINAL Not terminated! <( FWD_1 ( PEN_UP ) )>\n"},
        {"empty child closes block", "( BLOCK ( FWD_1 ) ( ) )", "BLOCK(FWD_1)",
         "ERROR: EMPTY EXPRESSION <( ) )>\n"
         "ERROR: BAD CHILD - <) )>\nEXPR:  ( FWD_1 ) ( ) )\n"},
        {"failed grandchild", "( BLOCK ( REPEAT_2 ( FOO ) ( FWD_1 ) ) ( RIGHT_90 ) )",
         "BLOCK(REPEAT_2())",
         "parse_sub_tree: UNKNOWN OP 'FOO' @ < ) ( FWD_1 ) ) ( RIGHT_90 ) )>\n"
         "ERROR: BAD CHILD - < ) ( FWD_1 ) ) ( RIGHT_90 ) )>\n"
         "EXPR:  ( FOO ) ( FWD_1 ) ) ( RIGHT_90 ) )\n"
         "parse_expr_block: UNSUCCESSFUL\n"},
        {"stray character", "( BLOCK ( FWD_1 ) x )", "BLOCK()",
         "ERROR: parse_expr_block: BAD CHILD EXPR <x )>\nparse_expr_block: UNSUCCESSFUL\n"},
        {"cut inside block", "( BLOCK ( FWD_1 ) ", "BLOCK()",
         "ERROR: parse_expr_block: BAD CHILD EXPR <>\nparse_expr_block: UNSUCCESSFUL\n"},
        {"messages are cut",
         "( BLOCK " + repeated("( PEN_UP ) ", 3) + "( NOPE " + repeated("x", 80) + " )", "BLOCK()",
         "parse_sub_tree: UNKNOWN OP 'NOPE' @ < " + repeated("x", 63) + ">\n" +
             "ERROR: BAD CHILD - < " + repeated("x", 31) +
             ">\nEXPR:  " + repeated("( PEN_UP ) ", 3) + "( NOPE " + repeated("x", 55) + "\n" +
             "parse_expr_block: UNSUCCESSFUL\n"},
    };
    for (const ReadCase& c : cases) {
        expect_reads(c);
    }
}

TEST(Reader, NamesUpTo126Characters) {
    const std::string name126(126, 'A');
    const std::string name127(127, 'A');
    // The limit is 127 characters read without meeting whitespace, so a name of exactly 127 is
    // refused even when a space follows. With 128 the reading stops before the B, which therefore
    // starts the quoted rest. A name that is looked up and not found is quoted to 64 characters.
    const ReadCase cases[] = {
        {"126 is looked up", "( " + name126 + " )", "null",
         "parse_sub_tree: UNKNOWN OP '" + name126.substr(0, 64) + "' @ < )>\n"},
        {"127 is a bad symbol", "( " + name127 + " )", "null", "ERROR: BAD SYMBOL < )>\n"},
        {"128 stops at 127", "( " + name127 + "B )", "null", "ERROR: BAD SYMBOL <B )>\n"},
        {"127 at the end", "( " + name127, "null", "ERROR: BAD SYMBOL <>\n"},
    };
    for (const ReadCase& c : cases) {
        expect_reads(c);
    }
}

TEST(Reader, ReadTokenStopsAtWhitespaceOrTheLimit) {
    struct Case {
        std::string text;
        std::string name;
        size_t consumed;
    } cases[] = {
        {"FWD_1 )", "FWD_1", 5},
        {"FWD_1)\n", "FWD_1)", 6},
        {"A\tB", "A", 1},
        {"AB\r", "AB", 2},
        {"", "", 0},
        {std::string(126, 'x'), std::string(126, 'x'), 126},
        {std::string(130, 'x'), "", 127},
    };
    for (const Case& c : cases) {
        // The buffer starts out filled so that the cases expecting an empty name prove that
        // read_token wrote the terminator itself.
        char buffer[128] = "junk";
        const char* position = c.text.c_str();
        // On reaching the limit the name comes back empty, yet the position has moved on by 127.
        // Whitespace that ends a name is not consumed: "A\tB" moves the position by 1.
        read_token(&position, buffer, 127);
        EXPECT_EQ(std::string(buffer), c.name) << c.text;
        EXPECT_EQ(static_cast<size_t>(position - c.text.c_str()), c.consumed) << c.text;
    }
}

TEST(Reader, AtMostSixtyFourChildren) {
    // The space is in front, so a ")" appended to a run of children directly follows the last one.
    // The cases below depend on that.
    const std::string child = " ( FWD_1 )";
    const std::string shape63 = "BLOCK(" + repeated("FWD_1,", 62) + "FWD_1)";
    const std::string shape64 = "BLOCK(" + repeated("FWD_1,", 63) + "FWD_1)";
    // Builds the expected message: up to 32 characters of what is left to read, then up to 96 of
    // the block from just after its name.
    auto too_many = [](const std::string& rest, const std::string& block) {
        return "ERROR: TOO MANY CHILDREN - <" + rest.substr(0, 32) +
               ">\nEXPR: " + block.substr(0, 96) + "\n";
    };
    const std::string block64 = repeated(child, 64);
    // Collecting stops at the 64th child, and the error is logged even if the block ends there.
    // With ")" as the next character the children are kept; with a space before it the block is
    // emptied. The message comes after the attempt to close, so for "64 closed at once" the quoted
    // rest is already empty, and UNSUCCESSFUL comes before it in the other cases.
    const ReadCase cases[] = {
        {"63 with a space", "( BLOCK" + repeated(child, 63) + " )", shape63, ""},
        {"64 closed at once", "( BLOCK" + block64 + ")", shape64, too_many("", block64 + ")")},
        {"64 then a space", "( BLOCK" + block64 + " )", "BLOCK()",
         "parse_expr_block: UNSUCCESSFUL\n" + too_many(" )", block64 + " )")},
        {"65", "( BLOCK" + block64 + child + ")", "BLOCK()",
         "parse_expr_block: UNSUCCESSFUL\n" + too_many(child + ")", block64 + child + ")")},
        {"function as 64th child", "( BLOCK" + repeated(child, 63) + " ( BLOCK ))",
         "BLOCK(" + repeated("FWD_1,", 63) + "BLOCK())",
         too_many("", repeated(child, 63) + " ( BLOCK ))")},
        {"function as 64th, then a space", "( BLOCK" + repeated(child, 63) + " ( BLOCK ) )",
         "BLOCK()",
         "parse_expr_block: UNSUCCESSFUL\n" + too_many(" )", repeated(child, 63) + " ( BLOCK ) )")},
        {"inner block full, outer reads on", "( REPEAT_2 ( BLOCK" + block64 + ") ( PEN_UP ) )",
         "REPEAT_2(" + shape64 + ",PEN_UP)", too_many(" ( PEN_UP ) )", block64 + ") ( PEN_UP ) )")},
    };
    for (const ReadCase& c : cases) {
        expect_reads(c);
    }
}

TEST(Reader, SubTreeAndBlockMoveThePosition) {
    LogCapture log;
    const char* text = "  ( FWD_2 ) rest";
    const char* position = text;
    Tree leaf = parse_sub_tree(&position);
    EXPECT_EQ(tree_shape(leaf), "FWD_2");
    // Leading whitespace is skipped and the position ends just past the closing paren, so the
    // caller sees the space before "rest".
    EXPECT_STREQ(position, " rest");

    // Unlike parse_expr, parse_sub_tree does not search for a paren. It returns no tree, leaves
    // the position alone and logs nothing, as the empty log at the end confirms.
    position = "x ( FWD_2 )";
    EXPECT_FALSE(parse_sub_tree(&position));
    EXPECT_STREQ(position, "x ( FWD_2 )");

    position = "( BLOCK ( PEN_UP )( PEN_DOWN ) ) after";
    const Tree block = parse_sub_tree(&position);
    EXPECT_EQ(tree_shape(block), "BLOCK(PEN_UP,PEN_DOWN)");
    EXPECT_STREQ(position, " after");
    EXPECT_EQ(log.text(), "");
}

namespace {
// depth nested BLOCKs around one terminal: depth + 1 expression levels.
std::string nested_text(int blocks) {
    return repeated("( BLOCK ", blocks) + "( FWD_1 )" + repeated(" )", blocks);
}
} // namespace

TEST(Reader, NestingUpToTheLimitReads) {
    LogCapture log;
    // The terminal takes up a level too, so one block fewer than the limit reaches it exactly.
    Tree root = parse_expr(nested_text(kMaxNestingDepth - 1).c_str());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(tree_depth(root), kMaxNestingDepth);
    EXPECT_EQ(count_nodes(root), kMaxNestingDepth);
    // In a chain each node has at most one child, so the last node in prefix order is also the
    // deepest one.
    EXPECT_EQ(root[nth_node(root, kMaxNestingDepth - 1)].op, FWD_1);
    std::string why;
    EXPECT_TRUE(check_tree(root, &why)) << why;
}

TEST(Reader, NestingPastTheLimitIsRefusedOnce) {
    // With the first count the refused expression is the terminal itself; with the second it is a
    // BLOCK with many more inside.
    for (int blocks : {kMaxNestingDepth, 3 * kMaxNestingDepth}) {
        LogCapture log;
        const std::string text = nested_text(blocks);
        Tree root = parse_expr(text.c_str());
        // The deepest allowed BLOCK meets the refused expression: one NESTED
        // line, then its own failed-child lines; everything above closes.
        size_t deepest_block = (kMaxNestingDepth - 1) * std::string("( BLOCK ").size();
        // The search starts one past the deepest allowed block's own paren, so it finds the paren
        // of its child. Were the limit 3, the block would start at 2 * 8 = 16 and the refused
        // child at 24.
        size_t refused = text.find('(', deepest_block + 1);
        // Each closing is the two characters " )", so twice the limit, counted from the end, lands
        // just behind the refused expression.
        size_t after = text.size() - 2 * kMaxNestingDepth; // the allowed BLOCKs' closings
        // Skips the seven characters of "( BLOCK", since the EXPR line quotes from just after the
        // name.
        const std::string block_start = text.substr(deepest_block + 7);
        EXPECT_EQ(log.text(), "ERROR: NESTED TOO DEEP <" + text.substr(refused, 32) +
                                  ">\nERROR: BAD CHILD - <" + text.substr(after, 32) + ">\nEXPR: " +
                                  block_start.substr(0, 96) + "\nparse_expr_block: UNSUCCESSFUL\n")
            << blocks;
        EXPECT_EQ(tree_depth(root), kMaxNestingDepth) << blocks;
        EXPECT_EQ(count_nodes(root), kMaxNestingDepth) << blocks;
        // All the nodes are functions, because the innermost one is a BLOCK left without children.
        EXPECT_EQ(count_function_nodes(root), kMaxNestingDepth) << blocks;
        std::string why;
        EXPECT_TRUE(check_tree(root, &why)) << why;
    }
}

TEST(Reader, RefusedExpressionIsSkippedWhole) {
    // Siblings after the refused expression are not read as its remains: the
    // enclosing block stops collecting and closes on its own ")".
    LogCapture log;
    const std::string deep = nested_text(kMaxNestingDepth + 5);
    const std::string text = "( REPEAT_2 ( PEN_UP ) " + deep + ")";
    Tree root = parse_expr(text.c_str());
    // PEN_UP and the outermost BLOCK of the deep text: the failure far below does not cost the
    // root its children.
    EXPECT_EQ(root.root().children, 2);
    EXPECT_EQ(tree_depth(root), kMaxNestingDepth);
    const std::string logged = log.text();
    EXPECT_EQ(logged.find("ERROR: NESTED TOO DEEP"), 0u);
    // The first "NESTED" starts at offset 7, so a search from 10 can find only a second one.
    EXPECT_EQ(logged.find("NESTED", 10), std::string::npos);
}
