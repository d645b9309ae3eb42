/*
 * Sends populations through the .lpf text format and back, and checks what a load does with short,
 * overlong, damaged and missing files. A saved file is a header line followed by one line per
 * lifer. Where it matters which lifers a load touched, the target is a population marked RIGHT_1
 * to RIGHT_3, whose shapes are compared afterwards. A RecordingReport keeps the alerts and
 * statuses and a LogCapture the parser's complaints, so the returned count, the messages, the log
 * and the trees are checked apart from one another.
 */
#include "output/pop_file.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "tests/output/output_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_tree.h"
#include "tests/support/tree_builder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Entry i describes lifer i, with "null" for a lifer without a program, so a whole population
// compares in one expectation and a mismatch prints as readable text.
std::vector<std::string> shapes(const Population& pop) {
    std::vector<std::string> result;
    for (int i = 0; i < pop.params.pop_size; ++i) {
        result.push_back(pop.lifers[i].program ? tree_shape(pop.lifers[i].program) : "null");
    }
    return result;
}

// Three lifers holding RIGHT_1, RIGHT_2, RIGHT_3, so that a test sees which
// ones a load replaced.
PopulationPtr marked_population() {
    PopulationPtr pop = make_population(3);
    for (int i = 0; i < 3; ++i) {
        // The sum relies on the three op codes being consecutive: i = 2 must give RIGHT_3, which
        // is what kUnchanged lists last.
        pop->lifers[i].program = tree(RIGHT_1 + i);
    }
    return pop;
}

TEST(PopFile, SavedPopulationLoadsBackAsEqualTrees) {
    ScratchDir dir;
    // The fixed seed makes the generator give the same sequence on each run, so a failing index
    // can be reproduced.
    std::mt19937 rng(7);
    const int n = 24;
    PopulationPtr saved = make_population(n);
    for (int i = 0; i < n; ++i) {
        saved->lifers[i].program = random_tree(rng);
    }
    RecordingReport report;
    // The chosen name has no extension. The folder listing below shows that the saver added ".lpf"
    // and left nothing else behind.
    ASSERT_TRUE(save_pop_file(dir.file("pop"), *saved, report));
    EXPECT_EQ(report.statuses, std::vector<std::string>{"Sucessfully saved turtle population."});
    EXPECT_TRUE(report.alerts.empty());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"pop.lpf"});
    EXPECT_EQ(read_file(dir.file("pop.lpf")).substr(0, 2), "1\n");

    PopulationPtr loaded = make_population(n);
    RecordingReport load_report;
    EXPECT_EQ(load_pop_file(dir.file("pop.lpf"), loaded.get(), load_report), n);
    EXPECT_EQ(load_report.alerts, std::vector<std::string>{"Loaded 24 turtles."});
    for (int i = 0; i < n; ++i) {
        // Equality with the saved tree and the soundness of the loaded tree are separate checks;
        // the second one gives its reason in why.
        EXPECT_TRUE(trees_equal(saved->lifers[i].program, loaded->lifers[i].program)) << i;
        std::string why;
        EXPECT_TRUE(check_tree(loaded->lifers[i].program, &why)) << i << ": " << why;
    }
}

// A lifer's position is not kept across a gap. Lifer 1 is saved as an empty line, the load passes
// over it, and the program saved from lifer 2 comes back in lifer 1. Two programs are loaded, so
// the last lifer keeps its marker RIGHT_3.
TEST(PopFile, LiferWithoutProgramIsAnEmptyLineThatLoadingSkips) {
    ScratchDir dir;
    PopulationPtr saved = make_population(3);
    saved->lifers[0].program = tree(FWD_1);
    saved->lifers[2].program = tree(BLOCK, {tree(FWD_2)});
    RecordingReport report;
    ASSERT_TRUE(save_pop_file(dir.file("gap.lpf"), *saved, report));
    EXPECT_EQ(read_file(dir.file("gap.lpf")), "1\n ( FWD_1 ) \n\n ( BLOCK  ( FWD_2 )  ) \n");

    PopulationPtr loaded = marked_population();
    EXPECT_EQ(load_pop_file(dir.file("gap.lpf"), loaded.get(), report), 2);
    EXPECT_EQ(shapes(*loaded), (std::vector<std::string>{"FWD_1", "BLOCK(FWD_2)", "RIGHT_3"}));
}

// One file text and its expected result: count must match both the returned value and the number
// in the alert, and lifers gives the shapes of all three lifers after the load, including markers
// that were not replaced.
struct LoadCase {
    const char* name;
    std::string text;
    int count;
    std::vector<std::string> lifers;
    const char* logged; // a piece of the error log; "" when it stays empty
};

// A failing row is named, not dumped as bytes.
void PrintTo(const LoadCase& row, std::ostream* os) {
    *os << row.name;
}

class PopFileLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PopFileLoad, FillsLifersInFileOrder) {
    const LoadCase& c = GetParam();
    ScratchDir dir;
    write_file(dir.file("in.lpf"), c.text);
    PopulationPtr pop = marked_population();
    RecordingReport report;
    // The capture has to exist before the load, because the parser's messages are written while
    // the lines are read.
    LogCapture log;
    EXPECT_EQ(load_pop_file(dir.file("in.lpf"), pop.get(), report), c.count);
    EXPECT_EQ(report.alerts,
              std::vector<std::string>{"Loaded " + std::to_string(c.count) + " turtles."});
    EXPECT_EQ(shapes(*pop), c.lifers);
    EXPECT_TRUE(log_holds(log.text(), c.logged));
    // This covers the untouched markers as well as loaded programs, and so also the emptied block
    // that a parse error inside a tree leaves.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(check_tree(pop->lifers[i].program, nullptr));
    }
}

// What marked_population looks like when a load fills no lifer.
const std::vector<std::string> kUnchanged = {"RIGHT_1", "RIGHT_2", "RIGHT_3"};

// The first line is dropped without being read, so a program on it is lost. CRLF, LF and CR all
// end a line, and blank lines count for nothing. A line that gives no tree takes no lifer, so the
// next good line moves up; a line whose tree breaks off inside still takes one, as BLOCK() without
// its children. Lines beyond the last lifer are ignored: four programs for three lifers give 3. A
// file that begins with a line break is refused with a log entry, yet still reports 0 loaded.
INSTANTIATE_TEST_SUITE_P(
    Lines, PopFileLoad,
    testing::Values(
        LoadCase{"MoreLinesThanLifers",
                 "1\n ( FWD_1 ) \n ( FWD_2 ) \n ( FWD_3 ) \n ( FWD_5 ) \n",
                 3,
                 {"FWD_1", "FWD_2", "FWD_3"},
                 ""},
        LoadCase{
            "FewerLinesThanLifers", "1\n ( FWD_1 ) \n", 1, {"FWD_1", "RIGHT_2", "RIGHT_3"}, ""},
        LoadCase{"BadLineUsesNoLifer",
                 "1\nno program here\n ( FOO ) \n ( FWD_1 ) \n",
                 1,
                 {"FWD_1", "RIGHT_2", "RIGHT_3"},
                 "ERROR: PARSE EXPR has no opening paren!"},
        LoadCase{"PartialTreeStillFillsALifer",
                 "1\n ( BLOCK ( FWD_1 ) ( FOO ) ) \n ( FWD_2 ) \n",
                 2,
                 {"BLOCK()", "FWD_2", "RIGHT_3"},
                 "UNKNOWN OP 'FOO'"},
        LoadCase{"CrLf", "1\r\n(FWD_1 )\r\n(FWD_2 )\r\n", 2, {"FWD_1", "FWD_2", "RIGHT_3"}, ""},
        LoadCase{"LfOnly", "1\n(FWD_1 )\n(FWD_2 )\n", 2, {"FWD_1", "FWD_2", "RIGHT_3"}, ""},
        LoadCase{"CrOnly", "1\r(FWD_1 )\r(FWD_2 )\r", 2, {"FWD_1", "FWD_2", "RIGHT_3"}, ""},
        LoadCase{"BlankLinesAndNoFinalBreak",
                 "1\r\n\r\n\n(FWD_1 )\n\r\n\r(FWD_2 )",
                 2,
                 {"FWD_1", "FWD_2", "RIGHT_3"},
                 ""},
        LoadCase{"HeaderIsNeverRead", "abc\n(FWD_1 )\n", 1, {"FWD_1", "RIGHT_2", "RIGHT_3"}, ""},
        LoadCase{"ProgramOnTheHeaderLineIsIgnored",
                 "(FWD_50 )\n(FWD_1 )\n",
                 1,
                 {"FWD_1", "RIGHT_2", "RIGHT_3"},
                 ""},
        LoadCase{"EmptyFile", "", 0, kUnchanged, ""},
        LoadCase{"HeaderOnly", "1\n", 0, kUnchanged, ""},
        LoadCase{"HeaderWithoutBreak", "1", 0, kUnchanged, ""},
        LoadCase{"BeginsWithLineBreak", "\r\n1\r\n(FWD_1 )\r\n", 0, kUnchanged,
                 "LOAD POP: improper file at 0: [16]'\r\n1\r\n(FWD_1 )\r\n' ptr x"}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(PopFile, UnreadableFileIsAlertedAndChangesNothing) {
    ScratchDir dir;
    PopulationPtr pop = marked_population();
    RecordingReport report;
    const std::string missing = dir.file("missing.lpf");
    // The result -1 sets a file that cannot be read apart from one that holds no programs, which
    // gives 0 and the alert "Loaded 0 turtles.". The 2 in the alert is errno ENOENT.
    EXPECT_EQ(load_pop_file(missing, pop.get(), report), -1);
    EXPECT_EQ(report.alerts, std::vector<std::string>{"Error 2 stat-ing '" + missing + "'."});
    EXPECT_EQ(shapes(*pop), kUnchanged);
}

// Paths far longer than any fixed name buffer are used whole, in the file
// system and in the messages.
TEST(PopFile, LongPathsAreNeitherCutNorRefused) {
    ScratchDir dir;
    std::string folder = dir.path();
    for (int i = 0; i < 6; ++i) {
        // Six names of 120 characters, each with its slash, add 726 characters to the scratch
        // path. The length comes from nesting because common file systems limit a single name to
        // 255 bytes.
        folder += "/" + std::string(120, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(folder);
    const std::string chosen = folder + "/population";
    ASSERT_GT(chosen.size(), 700u);

    PopulationPtr pop = make_population(1);
    pop->lifers[0].program = tree(FWD_10);
    RecordingReport report;
    ASSERT_TRUE(save_pop_file(chosen, *pop, report));
    EXPECT_TRUE(file_exists(chosen + ".lpf"));
    EXPECT_EQ(load_pop_file(chosen + ".lpf", pop.get(), report), 1);
    EXPECT_EQ(load_pop_file(chosen + ".missing", pop.get(), report), -1);
    // Only the last alert is compared, since the same report already holds the one from the
    // successful load.
    EXPECT_EQ(report.alerts.back(), "Error 2 stat-ing '" + chosen + ".missing'.");
}

} // namespace
