/*
 * Saves single programs as text files, loads them again, and checks how a text is divided into a
 * header line and a program. Everything up to the first line break is header, and a text without a
 * break is all program. The loader then parses one expression from the rest, so it can also take
 * the first program from a population file. Parse errors appear in the log, while a file that
 * cannot be read raises an alert.
 */
#include "output/pop_file.h"
#include "output/turtle_file.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "tests/output/output_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_tree.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives a failed load a printable form, so that table rows can state it as "null".
std::string shape_of(const Tree& tree) {
    return tree ? tree_shape(tree) : "null";
}

TEST(TurtleFile, SavedProgramsLoadBackAsEqualTrees) {
    ScratchDir dir;
    std::mt19937 rng(11);
    for (int i = 0; i < 40; ++i) {
        Tree saved(random_tree(rng));
        RecordingReport report;
        const std::string chosen = dir.file("turtle" + std::to_string(i));
        ASSERT_TRUE(save_turtle_path(chosen, saved, report));
        EXPECT_EQ(report.statuses,
                  std::vector<std::string>{"Sucessfully saved turtle expression."});
        // The save got a name without an extension, so the load has to ask for the ".txt" that was
        // added.
        Tree loaded(load_turtle_path(chosen + ".txt", report));
        EXPECT_TRUE(trees_equal(saved, loaded)) << i;
        EXPECT_TRUE(check_tree(loaded, nullptr));
        // The report served both save and load, so this covers both. A successful turtle load
        // raises no alert, unlike a population load, which announces its count.
        EXPECT_TRUE(report.alerts.empty());
    }
}

TEST(TurtleFile, LayoutIsHeaderThenIndentedProgram) {
    ScratchDir dir;
    Tree program(tree(BLOCK, {tree(FWD_5), tree(RIGHT_90)}));
    RecordingReport report;
    ASSERT_TRUE(save_turtle_path(dir.file("t.txt"), program, report));
    // Children are indented by four spaces under their parent, while a program without children
    // stays on one line. The given name already ends in ".txt" and is used unchanged.
    EXPECT_EQ(read_file(dir.file("t.txt")), "1\n( BLOCK\n    ( FWD_5 )\n    ( RIGHT_90 )\n)\n");
}

// A whole file text with the shape it must load as, where "null" stands for no tree at all.
struct SplitCase {
    const char* name;
    std::string text;
    const char* shape;
    const char* logged; // a piece of the error log; "" when it stays empty
};

// A failing row is named, not dumped as bytes.
void PrintTo(const SplitCase& row, std::ostream* os) {
    *os << row.name;
}

class TurtleText : public testing::TestWithParam<SplitCase> {};

TEST_P(TurtleText, HeaderLineIsSkipped) {
    const SplitCase& c = GetParam();
    ScratchDir dir;
    write_file(dir.file("in.txt"), c.text);
    RecordingReport report;
    LogCapture log;
    Tree tree(load_turtle_path(dir.file("in.txt"), report));
    EXPECT_EQ(shape_of(tree), c.shape);
    // Holds for the rows that give no tree as well: bad text is a matter for the log, not for the
    // user's alerts.
    EXPECT_TRUE(report.alerts.empty());
    EXPECT_TRUE(log_holds(log.text(), c.logged));
}

// The first two rows differ by one line break: "( FWD_5 )" alone is a program, but with a break
// after it the line becomes the header and nothing is left to parse. The break may be CRLF, LF or
// CR, and empty lines after the header do no harm. In the population row, parsing ends with the
// first expression, so FWD_2 is left unread.
INSTANTIATE_TEST_SUITE_P(
    Texts, TurtleText,
    testing::Values(SplitCase{"NoLineBreakIsAllProgram", "( FWD_5 )", "FWD_5", ""},
                    SplitCase{"ProgramLineThenBreakIsOnlyAHeader", "( FWD_5 )\n", "null",
                              "ERROR: PARSE EXPR has no opening paren!\n"},
                    SplitCase{"CrLfHeader", "1\r\n( BLOCK\r\n    ( FWD_5 )\r\n)\r\n",
                              "BLOCK(FWD_5)", ""},
                    SplitCase{"LfHeader", "anything\n( FWD_5 )\n", "FWD_5", ""},
                    SplitCase{"CrHeader", "1\r( FWD_5 )\r", "FWD_5", ""},
                    SplitCase{"EmptyLinesAfterHeader", "1\n\r\n\n\r( FWD_5 )", "FWD_5", ""},
                    SplitCase{"EmptyFile", "", "null", "ERROR: PARSE EXPR has no opening paren!\n"},
                    SplitCase{"PopulationFileGivesItsFirstLifer",
                              "1\n ( BLOCK  ( FWD_1 )  ) \n ( FWD_2 ) \n", "BLOCK(FWD_1)", ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(TurtleFile, SplitTurtleTextCutsTheHeaderInPlace) {
    // An array rather than a pointer to a literal, because the split writes into the text.
    char text[] = "1\r\n\r\n( FWD_5 )";
    Tree tree(split_turtle_text(text));
    EXPECT_EQ(shape_of(tree), "FWD_5");
    // The five bytes before the program are "1" and four line break characters, and those four are
    // now zeros. Both strings are built with an explicit length, since a plain C string would end
    // at the first zero and hide the rest.
    EXPECT_EQ(std::string(text, 5), std::string("1\0\0\0\0", 5));
}

TEST(TurtleFile, PopulationSavedThenReadAsTurtleFile) {
    ScratchDir dir;
    PopulationPtr pop = make_population(2);
    pop->lifers[0].program = tree(REPEAT_3, {tree(FWD_10), tree(LEFT_45)});
    pop->lifers[1].program = tree(FWD_1);
    RecordingReport report;
    ASSERT_TRUE(save_pop_file(dir.file("p.lpf"), *pop, report));
    // The header and the first lifer's line are enough for the turtle loader; the line of the
    // second lifer has no effect on the result.
    Tree tree(load_turtle_path(dir.file("p.lpf"), report));
    EXPECT_TRUE(trees_equal(tree, pop->lifers[0].program));
}

TEST(TurtleFile, UnreadableFileIsAlerted) {
    ScratchDir dir;
    RecordingReport report;
    // The returned tree is empty, and the 2 in the alert is errno ENOENT, the same wording as for
    // a missing population file.
    EXPECT_FALSE(load_turtle_path(dir.file("none.txt"), report));
    EXPECT_EQ(report.alerts,
              std::vector<std::string>{"Error 2 stat-ing '" + dir.file("none.txt") + "'."});
}

} // namespace
