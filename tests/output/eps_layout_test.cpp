/*
 * Checks the PostScript written for turtle programs against literal text. Helpers capture the
 * writer's stream as a string, for a whole file or a single expression, and program_part cuts the
 * program out of a whole file. A table of small trees pins down how nesting, missing branches and
 * empty slots translate, and the tests around it cover the header, credits, date and step limit.
 * The last test saves to disk, where the box is measured from the program instead of being passed
 * in.
 */
#include "output/eps.h"
#include "output/eps_credits.h"
#include "programs/ops.h"
#include "tests/output/output_support.h"
#include "tests/support/tree_builder.h"
#include "tests/support/written_text.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string eps_text(const Tree& program, const Rect& bounds, std::int64_t limit) {
    return written_text([&](std::FILE* stream) { write_eps(stream, program, bounds, limit, 0); });
}

std::string expr_text(const Tree& tree) {
    return written_text([&](std::FILE* stream) { write_eps_expr(tree, 0, stream, 1); });
}

// The part of the file between the program's opening moveto and its "} def".
std::string program_part(const std::string& eps) {
    // If the opening is missing, the second find starts at npos and finds nothing either, so one
    // test below covers both. The marker text it returns then fails the caller's comparison, where
    // substr at npos would throw.
    const std::string open = "/logoexpr {\n   0 0 moveto\n";
    const std::size_t start = eps.find(open);
    const std::size_t end = eps.find("} def\n", start);
    if (start == std::string::npos || end == std::string::npos) {
        return "<no program part>";
    }
    return eps.substr(start + open.size(), end - start - open.size());
}

TEST(EpsLayout, HeaderCommentsBoxAndLimit) {
    Tree program(tree(FWD_10));
    const std::string eps = eps_text(program, Rect{-2, -2, 12, 2}, 10240);
    const std::string head =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: -2 -2 12 2\n%%Title: Zorvane ";
    EXPECT_EQ(eps.substr(0, head.size()), head);
    EXPECT_NE(eps.find("\n%%Creator: "), std::string::npos);
    const std::size_t date = eps.find("\n%%CreationDate: ");
    ASSERT_NE(date, std::string::npos);
    // date points at the newline before the comment, so the search starts one past it to reach the
    // end of the line itself. The length must then be 16 for the key plus 24 for the date, which
    // leaves no room for a stray character.
    const std::size_t date_end = eps.find('\n', date + 1);
    EXPECT_EQ(date_end - date - 1, std::string("%%CreationDate: ").size() + 24);
    EXPECT_EQ(eps.substr(date_end, 18), "\n\n%%EndComments\n\n%");
    EXPECT_NE(eps.find("\n/MAXSTEPS 10240 def\n"), std::string::npos);
    EXPECT_EQ(program_part(eps), "   10 forward\n");
    // When something stops the program early, stopped catches it and cleartomark drops its flag
    // with whatever is left on the stack, so stroke still draws the path made so far.
    const std::string tail =
        "0.1 setlinewidth\n/PENUP 0 def\nmark { logoexpr } stopped cleartomark\n"
        "stroke\n%\n% End of logo turtle EPS file\n%\n";
    EXPECT_EQ(eps.substr(eps.size() - tail.size()), tail);
}

TEST(EpsLayout, HeaderGivesAnAddressInParenthesesOnlyWhenThereIsOne) {
    EXPECT_EQ(eps_credit("The Zorvane developers", ""), "The Zorvane developers");
    EXPECT_EQ(eps_credit("The Zorvane developers", "turtles@zorvane.net"),
              "The Zorvane developers (turtles@zorvane.net)");

    // As this build was configured; by default without any address.
    const auto with = [](std::string text, std::string_view address) {
        // Spells the credit rule out again instead of calling eps_credit, so a mistake there
        // cannot hide in the expected text. The header below holds for a build with addresses and
        // for one without.
        return address.empty() ? text : text + " (" + std::string(address) + ")";
    };
    const std::string header =
        "%%Title: " + with("Zorvane Turtle pictures bred by genetic programming", kEpsWebAddress) +
        "\n%%Creator: " + with("The Zorvane developers", kEpsContactEmail) + "\n%%CreationDate: ";
    Tree program(tree(FWD_10));
    const std::string eps = eps_text(program, Rect{-2, -2, 12, 2}, 10240);
    EXPECT_NE(eps.find("\n" + header), std::string::npos) << eps.substr(0, 300);
    // Searches the whole file, not just the two credit lines, so a placeholder address fails the
    // test wherever it turns up.
    EXPECT_EQ(eps.find("example"), std::string::npos);
}

TEST(EpsLayout, CreationDateIsTheClassic24Characters) {
    // The pointer from getenv may go stale once setenv runs, so the value is copied first; after
    // that, old only tells whether TZ was set.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(eps_creation_date(0), "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(eps_creation_date(1781607845), "Tue Jun 16 11:04:05 2026");
    // An unset TZ must be unset again, because an empty one selects another zone than the
    // system's. The checks above are EXPECTs, so a failing one still gets here, and tzset makes
    // the C library take up the restored zone.
    old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();
}

// A row holds a function that builds its tree, so the row stays a plain copyable value and the
// tree is made when its test runs. The name becomes part of the test's name and must therefore be
// unique, without spaces or punctuation.
struct ExprCase {
    const char* name;
    Tree (*make)();
    const char* text;
};

// A failing row is named, not dumped as bytes.
void PrintTo(const ExprCase& row, std::ostream* os) {
    *os << row.name;
}

class EpsExpr : public testing::TestWithParam<ExprCase> {};

TEST_P(EpsExpr, NodesTranslateWithTheirIndentation) {
    EXPECT_EQ(expr_text(GetParam().make()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, EpsExpr,
    testing::Values(
        ExprCase{"Repeat",
                 [] {
                     // PostScript takes operands first, so the count and the braced body come
                     // before the word repeat. A lone expression starts three spaces in, and a
                     // child goes three deeper than its parent.
                     return tree(REPEAT_3, {tree(FWD_10), tree(RIGHT_90)});
                 },
                 "   3\n   {\n      10 forward\n      90 right\n   }\n   repeat\n"},
        ExprCase{"IfPenUp",
                 [] {
                     return tree(IF_PEN_UP, {tree(PEN_DOWN), tree(FWD_5)});
                 },
                 "   ispenup\n   {\n      pendown\n   }\n   {\n      5 forward\n   }\n   ifelse\n"},
        ExprCase{"Block",
                 [] {
                     // A block has no braces, as its children simply run in turn. What is left of
                     // its opening and closing lines is the indentation alone, and those spaces
                     // are part of the expected text.
                     return tree(BLOCK, {tree(LEFT_15), tree(PEN_UP)});
                 },
                 "   \n      15 left\n      penup\n   \n"},
        ExprCase{"ConditionalTakesTwoChildren",
                 [] {
                     // ifelse takes two procedures, so the third child, BLU_64, appears nowhere in
                     // the text.
                     return tree(IF_PEN_DOWN, {tree(RED_8), tree(GRN_16), tree(BLU_64)});
                 },
                 "   ispendown\n   {\n      8 addred\n   }\n   {\n      16 addgrn\n   }\n"
                 "   ifelse\n"},
        // The interpreter runs neither branch of a conditional that lacks one.
        ExprCase{"ConditionalMissingABranch", [] { return tree(IF_PEN_UP, {tree(FWD_1)}); },
                 "   ispenup\n   {\n      noop\n   }\n   {\n      noop\n   }\n   ifelse\n"},
        ExprCase{"ConditionalWithoutChildren", [] { return tree(IF_PEN_DOWN); },
                 "   ispendown\n   {\n      noop\n   }\n   {\n      noop\n   }\n   ifelse\n"},
        ExprCase{"NestedRepeats",
                 [] {
                     return tree(REPEAT_2, {tree(REPEAT_100, {tree(FWD_100)}), tree(FWD_3)});
                 },
                 "   2\n   {\n      100\n      {\n         100 forward\n      }\n      repeat\n"
                 "      3 forward\n   }\n   repeat\n"},
        ExprCase{"EmptyRepeat", [] { return tree(REPEAT_50); }, "   50\n   {\n   }\n   repeat\n"},
        // An empty child slot keeps its place as noop, wherever it lies.
        ExprCase{"EmptySlotInABlock",
                 [] {
                     return tree(BLOCK, {tree(FWD_1), Tree()});
                 },
                 "   \n      1 forward\n      noop\n   \n"},
        ExprCase{"EmptySlotInARepeat",
                 [] {
                     return tree(REPEAT_2, {Tree(), tree(LEFT_1)});
                 },
                 "   2\n   {\n      noop\n      1 left\n   }\n   repeat\n"},
        ExprCase{"EmptyBranchOfAConditional",
                 [] {
                     // The empty slot still counts as a child, so the conditional is complete and
                     // its other branch keeps 5 forward. With FWD_1 as the only child, as in
                     // ConditionalMissingABranch, both branches become noop.
                     return tree(IF_PEN_UP, {Tree(), tree(FWD_5)});
                 },
                 "   ispenup\n   {\n      noop\n   }\n   {\n      5 forward\n   }\n   ifelse\n"}),
    [](const testing::TestParamInfo<ExprCase>& info) { return std::string(info.param.name); });

TEST(EpsLayout, EveryTerminalHasItsWord) {
    const std::pair<int, const char*> words[] = {
        {PEN_UP, "penup"},
        {PEN_DOWN, "pendown"},
        {FWD_1, "1 forward"},
        {FWD_50, "50 forward"},
        {FWD_100, "100 forward"},
        {RIGHT_1, "1 right"},
        {RIGHT_45, "45 right"},
        {LEFT_2, "2 left"},
        {LEFT_90, "90 left"},
        {RED_1, "1 addred"},
        {RED_64, "64 addred"},
        {GRN_3, "3 addgrn"},
        {GRN_32, "32 addgrn"},
        {BLU_8, "8 addblu"},
        {BLU_64, "64 addblu"},
        // A code outside the table spends a step and does nothing else, as the
        // interpreter's run of it does.
        {0, "incrstep"},
        {99, "incrstep"},
    };
    for (const auto& [code, word] : words) {
        EXPECT_EQ(expr_text(tree(code)), std::string("   ") + word + "\n") << code;
    }
}

TEST(EpsLayout, SaveMeasuresTheBoxAndCarriesTheLimit) {
    ScratchDir dir;
    // Turning left 90 and going forward 10 draws from (0, 0) to (0, -10). The box expected below
    // adds a margin of 2 on each side: -2 to 2 across and -12 to 2 upwards.
    Tree program(tree(BLOCK, {tree(LEFT_90), tree(FWD_10)}));
    TurtleStart start;
    start.max_steps = 777;
    RecordingReport report;
    ASSERT_TRUE(save_eps_path(dir.file("picture"), start, program, report));
    EXPECT_EQ(report.statuses, std::vector<std::string>{"Sucessfully saved turtle PostScript."});
    const std::string eps = read_file(dir.file("picture.eps"));
    EXPECT_NE(eps.find("\n%%BoundingBox: -2 -12 2 2\n"), std::string::npos);
    EXPECT_NE(eps.find("\n/MAXSTEPS 777 def\n"), std::string::npos);
    EXPECT_EQ(program_part(eps), "   \n      90 left\n      10 forward\n   \n");
}

} // namespace
