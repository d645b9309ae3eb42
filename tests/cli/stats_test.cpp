// zorvane-cli stats: the counters of one measure run, printed exactly.

#include "cli_support.h"
#include "evolve/fitness.h"
#include "interp/turtle.h"
#include "programs/reader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row per program. The expected list holds just the counters that row is about, so keys it
// leaves out are not compared. The name also becomes the end of the test's name, so it has to be
// unique and hold only letters, digits and underscores.
struct StatsCase {
    const char* name;
    const char* program;
    std::vector<std::string> options;
    // The second text is the raw JSON value, not a decoded one: numbers are compared character for
    // character, and the program string keeps its own quotes and spaces.
    std::vector<std::pair<const char*, const char*>> expected; // key, JSON text
};

// Expectations follow from the interpreter's rules: a step per terminal, the
// heading kept within -360..360, bounds grown by 2 around (0, 0) and the end
// points, colour channels modulo 256.
const StatsCase kCases[] = {
    {"forward",
     "( FWD_10 )",
     {},
     {{"steps", "1"},
      {"x", "10"},
      {"y", "0"},
      {"fwd_distance", "10"},
      {"bounds", "[-2,-2,12,2]"},
      {"completed", "true"},
      {"nodes", "1"},
      {"function_nodes", "0"},
      {"depth", "1"},
      {"program", "\" ( FWD_10 ) \""}}},
    {"right_then_forward",
     "( BLOCK ( RIGHT_90 ) ( FWD_10 ) )",
     {},
     {{"heading", "90"},
      {"turns", "1"},
      {"right_turns", "1"},
      {"left_turns", "0"},
      {"y", "10"},
      {"bounds", "[-2,-2,2,12]"},
      {"nodes", "3"},
      {"function_nodes", "1"},
      {"depth", "2"}}},
    {"left_then_forward",
     "( BLOCK ( LEFT_90 ) ( FWD_10 ) )",
     {},
     {{"heading", "-90"}, {"left_turns", "1"}, {"bounds", "[-2,-12,2,2]"}}},
    {"eight_right_45_stay_at_360",
     "( REPEAT_2 ( REPEAT_2 ( REPEAT_2 ( RIGHT_45 ) ) ) )",
     {},
     {{"heading", "360"},
      {"loops", "0"},
      {"turns", "8"},
      {"repeat_blocks", "7"},
      {"repetitions", "14"},
      {"depth", "4"}}},
    {"ninth_right_45_loops",
     "( BLOCK ( REPEAT_2 ( REPEAT_2 ( REPEAT_2 ( RIGHT_45 ) ) ) ) ( RIGHT_45 ) )",
     {},
     {{"heading", "45"}, {"loops", "1"}, {"pos_loops", "1"}, {"neg_loops", "0"}}},
    {"ninth_left_45_loops",
     "( BLOCK ( REPEAT_2 ( REPEAT_2 ( REPEAT_2 ( LEFT_45 ) ) ) ) ( LEFT_45 ) )",
     {},
     {{"heading", "-45"}, {"loops", "1"}, {"neg_loops", "1"}, {"left_turns", "9"}}},
    {"red_wraps_to_black",
     "( REPEAT_2 ( RED_64 ) ( RED_64 ) )",
     {},
     {{"red", "0"}, {"green", "0"}, {"blue", "0"}, {"color_changes", "4"}}},
    {"green_and_blue_channels",
     "( BLOCK ( GRN_3 ) ( BLU_64 ) ( BLU_64 ) ( PEN_UP ) )",
     {},
     {{"green", "3"}, {"blue", "128"}, {"pen_up", "1"}, {"color_changes", "3"}}},
    {"step_limit_inside_a_repeat",
     "( REPEAT_100 ( PEN_UP ) ( FWD_100 ) )",
     {"--max-steps=150"},
     {{"steps", "151"},
      {"repeat_blocks", "1"},
      {"repetitions", "100"},
      {"fwd_distance", "7500"},
      {"x", "7500"},
      {"bounds", "[-2,-2,7502,2]"},
      {"completed", "false"}}},
    {"limit_zero_stops_at_the_first_terminal",
     "( BLOCK ( FWD_10 ) )",
     {"--max-steps", "0"},
     {{"steps", "1"}, {"fwd_distance", "0"}, {"bounds", "[-2,-2,2,2]"}, {"completed", "false"}}},
    {"childless_repeat_counts_on_entry",
     "( REPEAT_100 )",
     {},
     {{"steps", "0"},
      {"repeat_blocks", "1"},
      {"repetitions", "100"},
      {"bounds", "[-2,-2,2,2]"},
      {"program", "\" ( REPEAT_100  ) \""}}},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as StatsCase. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class StatsTest : public ::testing::TestWithParam<StatsCase> {};

// To trace the step limit row: with --max-steps=150 the terminals alternate between PEN_UP and
// FWD_100, so 150 steps hold 75 moves, and 75 x 100 gives x = 7500 and a right bound of 7502. Step
// 151 is counted but stops the run, hence steps 151 and completed false.
TEST_P(StatsTest, PrintsTheRunsCounters) {
    const StatsCase& c = GetParam();
    ScratchDir folder;
    std::vector<std::string> args{"stats", "--expr", c.program};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult result = run_cli(args, folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // This has to stop the test, since back() on an empty string is undefined.
    ASSERT_FALSE(result.out.empty()) << "no line printed";
    ASSERT_EQ(result.out.back(), '\n');
    // The first newline being the last character proves that no second line precedes it.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line only";
    const auto members = json_map(result.out);
    for (const auto& [key, text] : c.expected) {
        // Checked before at(), which would throw on a missing key and hide which one it was.
        ASSERT_TRUE(members.count(key)) << key;
        EXPECT_EQ(members.at(key), text) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StatsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the members as a sequence, because the map used by the other tests would sort them by key
// and lose the printed order.
TEST(Stats, KeysComeInTheirOrder) {
    ScratchDir folder;
    const CliResult result = run_cli({"stats", "--expr", "( FWD_1 )"}, folder.path());
    std::vector<std::string> keys;
    for (const auto& member : json_members(result.out)) {
        keys.push_back(member.first);
    }
    const std::vector<std::string> expected{
        "steps",     "turns",         "right_turns",   "left_turns",  "loops",          "pos_loops",
        "neg_loops", "color_changes", "repeat_blocks", "repetitions", "fwd_distance",   "x",
        "y",         "heading",       "pen_up",        "red",         "green",          "blue",
        "bounds",    "completed",     "fitness",       "nodes",       "function_nodes", "depth",
        "program"};
    EXPECT_EQ(keys, expected);
}

// Expects the key to be there: at() throws otherwise. The text goes through strtod, so a value
// printed with too few digits comes back as a different double.
double json_double(const std::map<std::string, std::string>& members, const char* key) {
    return std::strtod(members.at(key).c_str(), nullptr);
}

// A right angle leaves x a hair off 0 (the constant 2 pi is cut to nine
// decimals); the printed value must read back as that very double.
TEST(Stats, RealsReadBackExactly) {
    // The heading goes to 90 and back to 80, so the second move adds about 3 x cos 80 = 0.52 to x
    // and 3 x sin 80 = 2.95 to y. Both coordinates end with long fractions, which rounded output
    // could not reproduce.
    const char* text = "( BLOCK ( RIGHT_90 ) ( FWD_10 ) ( LEFT_10 ) ( FWD_3 ) )";
    ScratchDir folder;
    const CliResult result = run_cli({"stats", "--expr", text}, folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto members = json_map(result.out);

    ExprTree program = parse_expr(text);
    // The same text is run in this process to get the doubles to compare with; they never pass
    // through decimal text.
    const TurtleResult state = run_turtle(nullptr, TurtleStart{}, program.get(), RunMode::Measure);
    ASSERT_NE(state.x, 0.0);
    EXPECT_EQ(json_double(members, "x"), state.x);
    EXPECT_EQ(json_double(members, "y"), state.y);
    EXPECT_EQ(json_double(members, "heading"), state.heading);
}

// Fitness terms: capped counter x factor x multiplier, the multipliers held in
// single precision, added repetitions first and forward distance last.
TEST(Stats, FitnessUsesTheDialogsMultipliersOrTheGivenOnes) {
    struct Case {
        const char* program;
        std::vector<std::string> options;
        // Compared for exact equality, so each expression repeats the order of operations as well
        // as the values. 0.05f widened to double is not 0.05, hence the casts; 0.25 and 0.75 are
        // exact in both precisions. The RED_1 row comes to 0.05 + 0.0075 + 0.025 = 0.0825.
        double expected;
    };
    const Case cases[] = {
        {"( FWD_10 )", {}, 10 * 0.002 * static_cast<double>(0.5f)},
        {"( REPEAT_100 )",
         {},
         100 * 0.002 * static_cast<double>(0.05f) + 1 * 0.1 * static_cast<double>(0.1f)},
        {"( REPEAT_100 )", {"--multipliers", "1,1,1,1,1,1"}, 100 * 0.002 + 1 * 0.1},
        {"( BLOCK ( RED_1 ) ( LEFT_5 ) ( FWD_50 ) )",
         {"--multipliers", "0.25,0.75,0,1,0,0"},
         (1 * 0.05 * 1.0 + 1 * 0.01 * static_cast<double>(0.75f)) + 50 * 0.002 * 0.25},
        {"( REPEAT_100 )", {"--multipliers", "0,0,0,0,0,0"}, 0.0},
    };
    ScratchDir folder;
    for (const Case& c : cases) {
        std::vector<std::string> args{"stats", "--expr", c.program};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult result = run_cli(args, folder.path());
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(json_double(json_map(result.out), "fitness"), c.expected) << c.program;
    }
}

// The same program from a turtle file, from --expr and from a population
// file's lifer gives the same report.
TEST(Stats, EveryProgramSourceReadsTheSameProgram) {
    ScratchDir folder;
    // The header line ends in CR LF and the program is spread over several lines, so the report
    // must not depend on the layout of the source.
    write_file(folder.file("turtle.txt"), "1\r\n( REPEAT_3\n    ( FWD_10 )\n    ( RIGHT_90 )\n)\n");
    // Lifers are numbered from 0: FWD_1 is lifer 0, and the blank line and the line without a
    // program are skipped, which makes the REPEAT_3 line lifer 1. Counting either of them would
    // select something else.
    write_file(folder.file("pop.lpf"),
               "1\n ( FWD_1 ) \n\n no program here\n ( REPEAT_3  ( FWD_10 )  ( RIGHT_90 )  ) \n");
    const CliResult from_file = run_cli({"stats", "turtle.txt"}, folder.path());
    const CliResult from_expr =
        run_cli({"stats", "--expr", "( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )"}, folder.path());
    const CliResult from_lifer = run_cli({"stats", "pop.lpf", "--lifer", "1"}, folder.path());
    ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
    // Three rounds of two terminals make 6 steps. Pinning one value keeps the two comparisons
    // below from passing on three equally wrong reports.
    EXPECT_EQ(json_map(from_file.out).at("steps"), "6");
    EXPECT_EQ(from_expr.out, from_file.out);
    EXPECT_EQ(from_lifer.out, from_file.out);
    // The line without "(" is the reader's to report, and uses up no lifer.
    EXPECT_EQ(from_lifer.err, "ERROR: PARSE EXPR has no opening paren!\n");
}

TEST(Stats, InterpreterDiagnosticsGoToStandardError) {
    ScratchDir folder;
    const CliResult result =
        run_cli({"stats", "--expr", "( IF_PEN_DOWN ( FWD_10 ) )"}, folder.path());
    // The reader accepts an IF_PEN_DOWN with a single child; it is the interpreter that objects,
    // and that does not make the command fail.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "ERROR INTERPLOGO: NUM CHILDREN is 1!\n");
    // The lone child is not run, so its FWD_10 adds no distance, yet the report is still printed
    // on standard output.
    EXPECT_EQ(json_map(result.out).at("fwd_distance"), "0");
}

} // namespace
