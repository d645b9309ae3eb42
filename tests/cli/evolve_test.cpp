// zorvane-cli evolve: repeatable runs, what the files hold, and the settings.

#include "cli_support.h"
#include "evolve/fitness.h"
#include "evolve/settings.h"
#include "interp/turtle.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "tests/support/tree_builder.h"
#include "tests/support/written_text.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the evolve command in a scratch folder and checks the population file, the stats file and
// the error stream it leaves. Some tests compare whole files between runs. Others work the
// expected numbers out again: program_lines takes the programs after the file's first line,
// figures_of parses and runs them, and expect_row holds the result against one stats row cut up by
// csv_fields. Those comparisons have no tolerance, so the command's arithmetic and the helpers'
// must agree to the last bit.
std::vector<std::string> program_lines(const std::string& pop_file) {
    std::vector<std::string> lines = split_lines(pop_file);
    // Erasing begin() of an empty vector is undefined, so text without lines gives an empty list,
    // and the size checks in the tests report it.
    if (!lines.empty()) {
        lines.erase(lines.begin());
    }
    return lines;
}

// Splits at each comma with no notion of quoting. For "4,2.5,1" the commas are at 1 and 5, so `at`
// goes 0, 2, 6 and the fields are "4", "2.5" and "1". The tail is pushed after the loop, so an
// empty line still gives one empty field.
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
        fields.push_back(line.substr(at, comma - at));
    }
    fields.push_back(line.substr(at));
    return fields;
}

// A row of the stats worked out from a generation's saved programs: a measure
// run of each at 10240 steps and the dialog's default multipliers, then the
// best, mean and worst raw fitness and the mean node count.
struct Figures {
    double best, mean, worst, mean_nodes;
};

// Needs a non-empty list, because the best and worst are read through max_element and min_element
// and the means divide by the count. Both callers assert the number of programs first.
Figures figures_of(const std::vector<std::string>& programs) {
    // These have to equal the multipliers the command uses when no option changes them, or every
    // fitness figure in the row would differ.
    const FitnessMultipliers multipliers{0.5f, 0.3f, 0.2f, 0.1f, 0.1f, 0.05f};
    std::vector<double> fitness;
    double nodes = 0;
    for (const std::string& line : programs) {
        Tree program = parse_expr(line.c_str());
        EXPECT_TRUE(program) << line;
        // The expectation above has already failed the test; skipping keeps a null tree away from
        // check_tree and run_turtle while the remaining lines are still checked.
        if (!program) {
            continue;
        }
        std::string why;
        EXPECT_TRUE(check_tree(program, &why)) << why;
        const TurtleResult result = run_turtle(nullptr, TurtleStart{}, program, RunMode::Measure);
        fitness.push_back(evaluate_fitness(result.counters, multipliers));
        nodes += count_nodes(program);
    }
    // Added in the order the programs were saved. Rounding makes a sum of doubles depend on its
    // order, and the mean is compared exactly.
    double sum = 0;
    for (double f : fitness) {
        sum += f;
    }
    const double count = static_cast<double>(programs.size());
    return {*std::max_element(fitness.begin(), fitness.end()), sum / count,
            *std::min_element(fitness.begin(), fitness.end()), nodes / count};
}

// Exact equality also tests the text of the file: a mean of 1/3 written as 0.333333 would read
// back as another double and fail. The size assertion leaves only this helper, not the calling
// test, and keeps row[0] to row[4] in range.
void expect_row(const std::vector<std::string>& row, int generation, const Figures& expected) {
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], std::to_string(generation));
    EXPECT_EQ(std::strtod(row[1].c_str(), nullptr), expected.best) << "best";
    EXPECT_EQ(std::strtod(row[2].c_str(), nullptr), expected.mean) << "mean";
    EXPECT_EQ(std::strtod(row[3].c_str(), nullptr), expected.worst) << "worst";
    EXPECT_EQ(std::strtod(row[4].c_str(), nullptr), expected.mean_nodes) << "mean_nodes";
}

TEST(Evolve, TheSameSeedGivesTheSameFiles) {
    ScratchDir folder;
    const std::vector<std::string> settings{"--turtles",     "16", "--depth", "6",
                                            "--generations", "3"};
    auto run = [&](const std::string& seed, const std::string& name) {
        std::vector<std::string> args{"evolve",      "--seed",  seed,         "-o",
                                      name + ".lpf", "--stats", name + ".csv"};
        args.insert(args.end(), settings.begin(), settings.end());
        const CliResult result = run_cli(args, folder.path());
        EXPECT_EQ(result.exit_code, 0) << result.err;
    };
    // Runs a and b differ only in their file names, so any difference between their files comes
    // from state the seed does not fix. Run c changes the seed alone and shows that the seed is
    // really used.
    run("0.25", "a");
    run("0.25", "b");
    run("0.75", "c");
    const std::string a = read_file(folder.file("a.lpf"));
    // Checked before the comparisons, since two empty outputs would also be equal.
    ASSERT_EQ(program_lines(a).size(), 16u);
    EXPECT_EQ(read_file(folder.file("b.lpf")), a);
    EXPECT_EQ(read_file(folder.file("b.csv")), read_file(folder.file("a.csv")));
    EXPECT_NE(read_file(folder.file("c.lpf")), a);
}

TEST(Evolve, WithoutASeedItTellsTheSeedThatRepeatsTheRun) {
    ScratchDir folder;
    const CliResult first = run_cli({"evolve", "--turtles", "8", "-o", "a.lpf"}, folder.path());
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const std::string marker = "zorvane-cli evolve: seed ";
    const std::size_t at = first.err.find(marker);
    ASSERT_NE(at, std::string::npos) << first.err;
    // The seed is the text between the marker and the end of its line. With the marker at 0, its
    // 25 characters and a newline at 29, the length is 29 - 0 - 25 = 4, as for "0.25".
    const std::string seed =
        first.err.substr(at + marker.size(), first.err.find('\n', at) - at - marker.size());
    const double value = std::strtod(seed.c_str(), nullptr);
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 2047.0 / 2048.0);
    // Multiplying by a power of two is exact here, so only a true multiple of 1/2048 passes: 0.25
    // gives 512, while 0.3 gives 614.4 and fails.
    EXPECT_EQ(value * 2048, static_cast<int>(value * 2048)) << "a tick seed is n / 2048";

    // The seed goes back as the very text that was printed, so this also fails if the message
    // rounds the seed.
    const CliResult again =
        run_cli({"evolve", "--turtles", "8", "--seed", seed, "-o", "b.lpf"}, folder.path());
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(read_file(folder.file("b.lpf")), read_file(folder.file("a.lpf")));
}

// Generation 0 is the grown population itself, so the figures of its row can
// be worked out from the saved programs.
TEST(Evolve, FiguresOfTheFirstGenerationMatchItsPrograms) {
    ScratchDir folder;
    const CliResult result = run_cli({"evolve", "--seed", "0.5", "--turtles", "9", "--generations",
                                      "0", "--stats", "s.csv", "-o", "p.lpf"},
                                     folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> programs = program_lines(read_file(folder.file("p.lpf")));
    ASSERT_EQ(programs.size(), 10u) << "an odd count is raised to the next even one";
    const std::vector<std::string> rows = split_lines(read_file(folder.file("s.csv")));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "generation,best,mean,worst,mean_nodes");
    expect_row(csv_fields(rows[1]), 0, figures_of(programs));
}

TEST(Evolve, StatsHaveARowPerGenerationAndEveryTreeStaysWellFormed) {
    ScratchDir folder;
    const CliResult result = run_cli(
        {"evolve", "--seed", "0.125", "--generations", "4", "--stats", "s.csv", "-o", "p.lpf"},
        folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> rows = split_lines(read_file(folder.file("s.csv")));
    // The header and one row for each of generations 0 to 4, which is why generation g is found at
    // rows[g + 1].
    ASSERT_EQ(rows.size(), 6u);
    for (int g = 0; g <= 4; ++g) {
        const std::vector<std::string> row = csv_fields(rows[g + 1]);
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[0], std::to_string(g));
        const double best = std::strtod(row[1].c_str(), nullptr);
        const double mean = std::strtod(row[2].c_str(), nullptr);
        const double worst = std::strtod(row[3].c_str(), nullptr);
        EXPECT_LE(worst, mean);
        EXPECT_LE(mean, best);
    }
    const std::vector<std::string> programs = program_lines(read_file(folder.file("p.lpf")));
    ASSERT_EQ(programs.size(), 48u) << "the dialog's default size";
    for (const std::string& line : programs) {
        Tree program = parse_expr(line.c_str());
        std::string why;
        // The && keeps a null tree from check_tree; `why` is then empty in the failure message.
        EXPECT_TRUE(program && check_tree(program, &why)) << why;
    }
    // The saved population is the last generation bred: its row, re-evaluated.
    expect_row(csv_fields(rows[5]), 4, figures_of(programs));
}

TEST(Evolve, ShowsAProgressBarOnATerminal) {
    ScratchDir folder;
    const CliResult result = run_cli_on_terminal(
        {"evolve", "--seed", "0.5", "--turtles", "8", "--generations", "3", "-o", "p.lpf"},
        folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The carriage return takes the cursor back to the start of the line, so a redrawn bar covers
    // the one before. Only the unfilled start and the 100% end are looked for, not the steps
    // between.
    EXPECT_NE(result.err.find("\revolve [........"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("] 100%"), std::string::npos) << result.err;
    // No --pcross is given, so this is the default value, and it shows that the settings log still
    // appears beside the bar.
    EXPECT_NE(result.err.find("PCROSS    = 0.800000"), std::string::npos) << result.err;
}

// The file's programs take the first lifers' places after the random growth,
// as Load Population puts them into a window.
TEST(Evolve, FromReplacesTheFirstLifersInOrder) {
    ScratchDir folder;
    write_file(folder.file("in.lpf"),
               "1\r\n ( FWD_10 ) \r\n ( BLOCK  ( RIGHT_90 )  ( FWD_5 )  ) \r\n");
    const CliResult result = run_cli({"evolve", "--seed", "0.5", "--turtles", "8", "--generations",
                                      "0", "--from", "in.lpf", "-o", "out.lpf"},
                                     folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> programs = program_lines(read_file(folder.file("out.lpf")));
    ASSERT_EQ(programs.size(), 8u);
    EXPECT_EQ(programs[0], " ( FWD_10 ) ");
    EXPECT_EQ(programs[1], " ( BLOCK  ( RIGHT_90 )  ( FWD_5 )  ) ");

    // The same run without --from. From index 2 on the programs must be identical, which holds
    // only if reading the file leaves the random draws for the other lifers unchanged; growing
    // just the six missing programs would shift them.
    const CliResult grown = run_cli(
        {"evolve", "--seed", "0.5", "--turtles", "8", "--generations", "0", "-o", "grown.lpf"},
        folder.path());
    ASSERT_EQ(grown.exit_code, 0) << grown.err;
    const std::vector<std::string> others = program_lines(read_file(folder.file("grown.lpf")));
    EXPECT_EQ(std::vector(programs.begin() + 2, programs.end()),
              std::vector(others.begin() + 2, others.end()));
}

// The settings reach the population: logged as a new population logs them,
// and the single-precision values are the ones used.
TEST(Evolve, SettingsAreLoggedAsTheDialogLogsThem) {
    ScratchDir folder;
    const CliResult result = run_cli({"evolve", "--seed", "0", "--turtles", "8", "--depth", "3",
                                      "--children", "2", "--pcross", "0.35", "--pcolor", "1",
                                      "--repmult", "0", "--generations", "0", "-o", "p.lpf"},
                                     folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Starting from the defaults means the options not given above are compared too, at their
    // default values.
    PopSettings settings = default_pop_settings();
    settings.turtles = "8";
    settings.depth = "3";
    settings.children = "2";
    settings.pcross = 0.35f;
    settings.pcolor = 1.0f;
    settings.repmult = 0.0f;
    // The whole error stream is compared, so a seed message or a progress bar would fail here as
    // well. It also shows that a seed of 0 counts as a given seed.
    EXPECT_EQ(result.err, written_text([&](std::FILE* stream) {
                  write_pop_params_log(stream, pop_params_from(settings));
              }));
    // With every terminal a colour operation no program moves the turtle, and
    // no tree is deeper than asked.
    for (const std::string& line : program_lines(read_file(folder.file("p.lpf")))) {
        EXPECT_EQ(line.find("FWD"), std::string::npos) << line;
        Tree program = parse_expr(line.c_str());
        EXPECT_LE(tree_depth(program), 3) << line;
    }
}

} // namespace
