/*
 * Checks the operation table from both sides: a code must lead to its name, kind, operand, channel
 * and child rule, and a name must lead back to its code. Codes run from 1 to 55, and the tests
 * also probe just outside that range, where a lookup answers with a made-up name, code 0 or a null
 * entry.
 */
#include "programs/ops.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(OpTable, CodesRunFromOneToFiftyFiveInOrderWithUniqueNames) {
    std::set<std::string> names;
    // Code c sits at index c - 1, so this also proves that the table has no gaps: index 46 must
    // hold code 47.
    for (int i = 0; i < kOpCount; ++i) {
        EXPECT_EQ(op_table[i].code, i + 1);
        // This has to stop the test on failure, because the next line builds a std::string from
        // the name, which is undefined for a null pointer.
        ASSERT_NE(op_table[i].name, nullptr);
        EXPECT_TRUE(names.insert(op_table[i].name).second) << op_table[i].name;
        EXPECT_EQ(op_code(op_table[i].name), op_table[i].code);
    }
    // One entry past the real ones ends the table, marked by code -1 and a null name.
    EXPECT_EQ(op_table[kOpCount].code, -1);
    EXPECT_EQ(op_table[kOpCount].name, nullptr);
}

TEST(OpTable, NamesOfCodes) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {1, "PEN_UP"},       {2, "PEN_DOWN"},     {7, "FWD_10"},     {9, "FWD_100"},
        {17, "RIGHT_90"},    {18, "LEFT_1"},      {29, "RED_8"},     {39, "GRN_64"},
        {46, "BLU_64"},      {47, "BLOCK"},       {48, "IF_PEN_UP"}, {49, "IF_PEN_DOWN"},
        {50, "REPEAT_2"},    {55, "REPEAT_100"},  {0, "UNKNOWN[0]"}, {56, "UNKNOWN[56]"},
        {-1, "UNKNOWN[-1]"}, {99, "UNKNOWN[99]"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(op_name(c.code), c.name) << c.code;
    }
}

TEST(OpTable, KnownNamesStayValidAcrossUnknownLookups) {
    // The pointer is held across a lookup that has to make up a name, so known names must not
    // share storage with made-up ones.
    const char* block = op_name(BLOCK);
    op_name(200);
    EXPECT_STREQ(block, "BLOCK");
}

TEST(OpTable, CodesOfNames) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"FWD_10", 7},  {"REPEAT_100", 55}, {"fwd_10", 0},  {"", 0},
        {"FWD_10 ", 0}, {"FWD_1", 3},       {"FWD_10)", 0}, {"UNKNOWN[0]", 0},
    };
    // The whole name must match exactly: FWD_1 gives 3 although FWD_10 begins the same way, while
    // a trailing space, lower case or a stray paren gives 0, the answer for no match.
    for (const Case& c : cases) {
        EXPECT_EQ(op_code(c.name), c.code) << '"' << c.name << '"';
    }
}

TEST(OpTable, KindsSplitAtFortySix) {
    EXPECT_FALSE(is_terminal_code(0));
    EXPECT_TRUE(is_terminal_code(1));
    EXPECT_TRUE(is_terminal_code(46));
    EXPECT_FALSE(is_terminal_code(47));
    EXPECT_TRUE(is_function_code(47));
    EXPECT_TRUE(is_function_code(55));
    EXPECT_FALSE(is_function_code(56));
    EXPECT_FALSE(is_function_code(-1));
}

TEST(OpTable, EachOperationSaysWhatItDoes) {
    struct Case {
        int code;
        OpKind kind;
        int operand;
        int channel;
        OpChildren children;
    } cases[] = {
        {PEN_UP, OpKind::PenUp, 0, 0, OpChildren::None},
        {PEN_DOWN, OpKind::PenDown, 0, 0, OpChildren::None},
        {FWD_1, OpKind::Forward, 1, 0, OpChildren::None},
        {FWD_50, OpKind::Forward, 50, 0, OpChildren::None},
        {FWD_100, OpKind::Forward, 100, 0, OpChildren::None},
        {RIGHT_15, OpKind::Turn, 15, 0, OpChildren::None},
        {RIGHT_90, OpKind::Turn, 90, 0, OpChildren::None},
        {LEFT_1, OpKind::Turn, -1, 0, OpChildren::None},
        {LEFT_45, OpKind::Turn, -45, 0, OpChildren::None},
        {RED_8, OpKind::Colour, 8, 0, OpChildren::None},
        {GRN_3, OpKind::Colour, 3, 1, OpChildren::None},
        {BLU_64, OpKind::Colour, 64, 2, OpChildren::None},
        {BLOCK, OpKind::Block, 1, 0, OpChildren::Many},
        {IF_PEN_UP, OpKind::IfPenUp, 0, 0, OpChildren::Two},
        {IF_PEN_DOWN, OpKind::IfPenDown, 0, 0, OpChildren::Two},
        {REPEAT_2, OpKind::Repeat, 2, 0, OpChildren::Many},
        {REPEAT_10, OpKind::Repeat, 10, 0, OpChildren::Many},
        {REPEAT_50, OpKind::Repeat, 50, 0, OpChildren::None},
        {REPEAT_100, OpKind::Repeat, 100, 0, OpChildren::None},
    };
    // Turn operands are signed, so LEFT_45 is -45. Channel 0 is red but also the filler for other
    // kinds, so it has a meaning with Colour alone. REPEAT_50 and REPEAT_100 are function codes
    // whose child rule is None, so the rule can't be derived from the code range.
    for (const Case& c : cases) {
        const OpEntry* op = op_entry(c.code);
        ASSERT_NE(op, nullptr) << c.code;
        EXPECT_EQ(op->code, c.code);
        EXPECT_EQ(op->kind, c.kind) << op->name;
        EXPECT_EQ(op->operand, c.operand) << op->name;
        EXPECT_EQ(op->channel, c.channel) << op->name;
        EXPECT_EQ(op->children, c.children) << op->name;
    }
    for (int code : {0, -1, 56, 127}) {
        EXPECT_EQ(op_entry(code), nullptr) << code;
    }
}
