#include "programs/ops.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(OpTable, CodesRunFromOneToFiftyFiveInOrderWithUniqueNames) {
    std::set<std::string> names;
    for (int i = 0; i < kOpCount; ++i) {
        EXPECT_EQ(op_table[i].code, i + 1);
        ASSERT_NE(op_table[i].name, nullptr);
        EXPECT_TRUE(names.insert(op_table[i].name).second) << op_table[i].name;
        EXPECT_EQ(op_code(op_table[i].name), op_table[i].code);
    }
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
