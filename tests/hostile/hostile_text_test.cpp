// Hostile program texts, each through the three ways text comes in: the
// clipboard (the text itself), a turtle file after its header, and one line
// of a population file loading into 48 lifers. Each ends in a defined result
// and bounded log lines, never a crash or a lifer without a program.

#include "interp/turtle.h"
#include "output/pop_file.h"
#include "output/turtle_file.h"
#include "programs/ops.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_builder.h"
#include "tests/support/written_text.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTurtles = 48;
constexpr int kMillion = 1000000;
// Every log line quotes at most 96 characters of input; a line past this
// means raw input went to the log unbounded.
constexpr std::size_t kLongestLogLine = 256;

struct HostileText {
    const char* name;
    std::string text;
    const char* shape;  // tree_shape of what reads back; "" when nothing does
    const char* logged; // a phrase the error log holds; "" when it stays empty
};

std::vector<HostileText> hostile_texts() {
    const std::string megabyte_name(1 << 20, 'A');
    return {
        {"MillionOpenParens", std::string(kMillion, '('), "", "BAD SYMBOL"},
        {"MillionNestedBlocksNeverClosed", repeated("( BLOCK ", kMillion), "BLOCK()",
         "NESTED TOO DEEP"},
        {"MegabyteName", "( " + megabyte_name + " )", "", "BAD SYMBOL"},
        {"MegabyteNameAmongChildren", "( BLOCK ( FWD_1 ) ( " + megabyte_name + " ) ( FWD_2 ) )",
         "BLOCK()", "BAD SYMBOL"},
        {"NulInsideBlock", std::string("( BLOCK ( FWD_1 )\0( FWD_2 ) )", 29), "BLOCK()",
         "UNSUCCESSFUL"},
        {"NulBeforeTerminalCloses", std::string("( FWD_1 \0)", 10), "FWD_1",
         "TERMINAL Not terminated"},
        {"InvalidUtf8BeforeProgram", "\xff\xfe\xc3\x80\xed\xa0\x80( FWD_10 )", "FWD_10", ""},
        {"InvalidUtf8Name", "( BLOCK ( FWD_1 ) ( \xc3\x28 ) )", "BLOCK()", "UNKNOWN OP"},
        {"OverlongUtf8InName", "( FWD_\xc0\xb1\xc0\xb0 )", "", "UNKNOWN OP"},
    };
}

std::string shape_of(const Tree& tree) {
    return tree ? tree_shape(tree) : "";
}

void expect_log(const std::string& log, const char* logged) {
    EXPECT_TRUE(log_holds(log, logged));
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_LE(line.size(), kLongestLogLine) << line.substr(0, 120);
    }
}

// A failing row is named, not dumped as bytes.
void PrintTo(const HostileText& row, std::ostream* os) {
    *os << row.name;
}

class HostileTextTest : public ::testing::TestWithParam<HostileText> {};

TEST_P(HostileTextTest, AsClipboardText) {
    const HostileText& row = GetParam();
    LogCapture log;
    Tree tree = parse_expr(row.text.c_str());
    EXPECT_EQ(shape_of(tree), row.shape);
    std::string why;
    EXPECT_TRUE(!tree || check_tree(tree, &why)) << why;
    expect_log(log.text(), row.logged);
}

TEST_P(HostileTextTest, AsTurtleFile) {
    const HostileText& row = GetParam();
    ScratchDir dir;
    const std::string path = write_scratch(dir, "turtle.txt", "1\r\n" + row.text);
    LogCapture log;
    RecordingReport report;
    Tree tree = load_turtle_path(path, report);
    EXPECT_EQ(report.alerts, std::vector<std::string>{});
    EXPECT_EQ(shape_of(tree), row.shape);
    std::string why;
    EXPECT_TRUE(!tree || check_tree(tree, &why)) << why;
    expect_log(log.text(), row.logged);
}

TEST_P(HostileTextTest, AsPopulationFileLine) {
    const HostileText& row = GetParam();
    ScratchDir dir;
    const std::string path =
        write_scratch(dir, "pop.lpf", "1\r\n" + row.text + "\r\n ( FWD_5 ) \r\n");
    PopulationPtr pop = held_population(kTurtles);
    const std::vector<std::string> before = programs_of(*pop);
    LogCapture log;
    RecordingReport report;
    const bool row_loads = *row.shape != '\0';
    const int count = row_loads ? 2 : 1;

    EXPECT_EQ(load_pop_file(path, pop.get(), report), count);
    EXPECT_EQ(report.alerts,
              std::vector<std::string>{"Loaded " + std::to_string(count) + " turtles."});
    EXPECT_EQ(lifer_fault(*pop), "");
    if (row_loads) {
        EXPECT_EQ(tree_shape(pop->lifers[0].program), row.shape);
    }
    EXPECT_EQ(tree_shape(pop->lifers[count - 1].program), "FWD_5");
    for (int i = count; i < kTurtles; ++i) {
        EXPECT_EQ(programs_of(*pop)[i], before[i]) << "lifer " << i << " lost its program";
    }
    expect_log(log.text(), row.logged);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileTextTest, ::testing::ValuesIn(hostile_texts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The deepest tree the reader builds must pass every operation on trees,
// none of which may run out of call stack on it. (The indented writers are
// left out: their text grows with the square of the depth, 150 MB here.)
TEST(HostileText, DeepestReadableTreeSurvivesEveryTreeOperation) {
    const std::string text =
        repeated("( BLOCK ", kMillion) + "( FWD_1 )" + repeated(" )", kMillion);
    LogCapture log;
    Tree tree = parse_expr(text.c_str());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree_depth(tree), kMaxNestingDepth);
    EXPECT_EQ(count_nodes(tree), kMaxNestingDepth);
    std::string why;
    EXPECT_TRUE(check_tree(tree, &why)) << why;

    Tree copy = Tree(tree);
    EXPECT_TRUE(trees_equal(tree, copy));

    const std::string line =
        written_text([&](std::FILE* stream) { write_expr_line(tree, stream); });
    Tree back = parse_expr(line.c_str());
    EXPECT_TRUE(trees_equal(tree, back));

    const TurtleResult result = run_turtle(nullptr, TurtleStart{}, tree, RunMode::Measure);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.counters.steps, 0);
}

TEST(HostileText, CarriageReturnOnlyFilesLoadLikeAnyOther) {
    ScratchDir dir;
    RecordingReport report;
    const Tree tree = load_turtle_path(
        write_scratch(dir, "cr.txt", "1\r( BLOCK\r    ( FWD_5 )\r    ( RIGHT_90 )\r)\r"), report);
    EXPECT_EQ(shape_of(tree), "BLOCK(FWD_5,RIGHT_90)");

    PopulationPtr pop = held_population(kTurtles);
    EXPECT_EQ(
        load_pop_file(write_scratch(dir, "cr.lpf", "1\r ( FWD_5 ) \r\r ( BLOCK  ( PEN_UP )  ) \r"),
                      pop.get(), report),
        2);
    EXPECT_EQ(tree_shape(pop->lifers[0].program), "FWD_5");
    EXPECT_EQ(tree_shape(pop->lifers[1].program), "BLOCK(PEN_UP)");
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Loaded 2 turtles."});
}

} // namespace
