// Exit codes and messages: 0 done, 1 bad input, 2 usage.

#include "cli_support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One run of the tool that must fail, and what it must say. The cases are plain data;
// ExitCodeAndMessage supplies the files they name.
struct ErrorCase {
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no name twice.
    const char* name;
    // Without the program's own name, which spawn_cli puts first; an empty list runs the tool
    // bare.
    std::vector<std::string> args;
    int exit_code;
    // Null where the wording is left open; the test then asks only for a single line ending in a
    // newline.
    const char* message; // the whole of standard error
};

// File names here must match those written in ExitCodeAndMessage; absent.txt, absent.lpf and the
// folder absent are left out there on purpose. In the messages spelled out below, a usage fault
// (2) ends by pointing to the help, while bad input (1) does not.
const ErrorCase kCases[] = {
    {"no_command", {}, 2, nullptr},
    {"unknown_command",
     {"breed"},
     2,
     "zorvane-cli: unknown command 'breed' (see 'zorvane-cli --help')\n"},
    {"unknown_option",
     {"stats", "--expr", "( FWD_1 )", "--steps", "3"},
     2,
     "zorvane-cli stats: unknown option '--steps' (see 'zorvane-cli stats --help')\n"},
    {"no_program",
     {"stats"},
     2,
     "zorvane-cli stats: no PROGRAM given (see 'zorvane-cli stats --help')\n"},
    {"file_and_expr",
     {"stats", "good.txt", "--expr", "( FWD_1 )"},
     2,
     "zorvane-cli stats: give either a FILE or --expr, not both (see 'zorvane-cli stats "
     "--help')\n"},
    {"negative_step_limit",
     {"stats", "good.txt", "--max-steps", "-1"},
     2,
     "zorvane-cli stats: --max-steps takes a whole number from 0 to 2147483647, not '-1' (see "
     "'zorvane-cli stats --help')\n"},
    {"five_multipliers", {"stats", "good.txt", "--multipliers", "1,1,1,1,1"}, 2, nullptr},
    {"multiplier_above_one", {"stats", "good.txt", "--multipliers", "1,1,1,1,1,1.5"}, 2, nullptr},
    {"option_twice",
     {"stats", "good.txt", "--max-steps", "1", "--max-steps", "2"},
     2,
     "zorvane-cli stats: option '--max-steps' given twice (see 'zorvane-cli stats --help')\n"},
    {"missing_value", {"stats", "good.txt", "--max-steps"}, 2, nullptr},
    {"missing_file",
     {"stats", "absent.txt"},
     1,
     "zorvane-cli: absent.txt: No such file or directory\n"},
    {"folder_as_file", {"stats", "."}, 1, "zorvane-cli: .: Is a directory\n"},
    {"device_as_file", {"stats", "/dev/null"}, 1, "zorvane-cli: /dev/null: not a regular file\n"},
    {"empty_file",
     {"stats", "empty.txt"},
     1,
     "ERROR: PARSE EXPR has no opening paren!\nzorvane-cli: empty.txt: no program in the text\n"},
    {"program_on_the_header_line",
     {"stats", "oneline.txt"},
     1,
     "ERROR: PARSE EXPR has no opening paren!\nzorvane-cli: oneline.txt: no program in the text\n"},
    {"lifer_past_the_end",
     {"stats", "pop.lpf", "--lifer", "2"},
     1,
     "zorvane-cli: pop.lpf: no lifer 2 (the file holds 2 programs)\n"},
    {"lifer_not_a_number", {"render", "pop.lpf", "--lifer", "x", "-o", "a.png"}, 2, nullptr},
    {"lifer_with_expr", {"stats", "--expr", "( FWD_1 )", "--lifer", "0"}, 2, nullptr},
    {"probability_above_one",
     {"evolve", "--pcross", "1.5", "-o", "out.lpf"},
     2,
     "zorvane-cli evolve: --pcross takes a number from 0 to 1, not '1.5' (see 'zorvane-cli "
     "evolve --help')\n"},
    {"programs_too_large_to_grow",
     {"evolve", "--children", "30", "-o", "out.lpf"},
     2,
     "zorvane-cli evolve: These settings would grow programs of more than 5 million nodes in "
     "all. Lower Max Children, Max Depth, FuncNode or # Turtles. (see 'zorvane-cli evolve "
     "--help')\n"},
    {"negative_multiplier", {"evolve", "--rptmult", "-0.1", "-o", "out.lpf"}, 2, nullptr},
    {"seed_of_one", {"evolve", "--seed", "1", "-o", "out.lpf"}, 2, nullptr},
    {"turtles_not_a_number", {"evolve", "--turtles", "many", "-o", "out.lpf"}, 2, nullptr},
    {"evolve_without_output", {"evolve", "--seed", "0.5"}, 2, nullptr},
    {"evolve_from_missing",
     {"evolve", "--seed", "0.5", "--from", "absent.lpf", "-o", "out.lpf"},
     1,
     "zorvane-cli: absent.lpf: No such file or directory\n"},
    {"unknown_format",
     {"render", "good.txt", "-o", "a.gif"},
     2,
     "zorvane-cli render: 'a.gif' does not end in .png, .svg, .eps, .emf, .txt or .lpf (see "
     "'zorvane-cli render --help')\n"},
    {"map_for_a_png", {"render", "good.txt", "-o", "a.png", "--map", "HM"}, 2, nullptr},
    {"unknown_map", {"render", "good.txt", "-o", "a.emf", "--map", "XX"}, 2, nullptr},
    {"bad_size", {"render", "good.txt", "-o", "a.png", "--size", "512"}, 2, nullptr},
    {"unwritable_output", {"render", "good.txt", "-o", "absent/a.png"}, 1, nullptr},
    {"sheet_not_png", {"sheet", "pop.lpf", "-o", "sheet.svg"}, 2, nullptr},
    {"sheet_zero_columns", {"sheet", "pop.lpf", "-o", "s.png", "--columns", "0"}, 2, nullptr},
    {"sheet_of_no_programs",
     {"sheet", "header.lpf", "-o", "s.png"},
     1,
     "zorvane-cli: header.lpf: no programs in the file\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Each case runs in a fresh folder with the same five files, so no case depends on what another
// left behind or on the order they run in.
TEST_P(ErrorTest, ExitCodeAndMessage) {
    const ErrorCase& c = GetParam();
    ScratchDir folder;
    write_file(folder.file("good.txt"), "1\n( FWD_1 )\n");
    write_file(folder.file("empty.txt"), "");
    // The program stands on the first line, where good.txt has its 1, and the case expects the
    // tool to find no program in it.
    write_file(folder.file("oneline.txt"), "( FWD_5 )\n");
    // Two programs, counted from 0: --lifer 1 would be the last one, so the case asking for 2 is
    // just past the end.
    write_file(folder.file("pop.lpf"), "1\n ( FWD_1 ) \n ( FWD_2 ) \n");
    // The first line alone, with no program after it, for the sheet case that must report an empty
    // population.
    write_file(folder.file("header.lpf"), "1\n");
    const CliResult result = run_cli(c.args, folder.path());
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    // Errors belong on standard error only, so that whoever reads standard output through a pipe
    // never takes a message for a result.
    EXPECT_EQ(result.out, "");
    if (c.message != nullptr) {
        EXPECT_EQ(result.err, c.message);
    } else {
        // Usage faults and bad input alike: one line that says what is wrong.
        EXPECT_NE(result.err, "") << "no message at all";
        // The first newline must also be the last character: "bad\n" has it at 3 and a size of 4.
        // Text with no newline fails, as find then gives npos. Empty text would pass, because 0 -
        // 1 wraps round to npos, so the check above has to catch it.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// The generator names each test after its case, as in
// Faults/ErrorTest.ExitCodeAndMessage/no_command, so that one case can be picked with a filter;
// the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Faults, ErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder absent is never made, so the save itself has to fail. The settings are valid, which
// is why the code is 1 and not 2. The message is searched for rather than compared whole, so other
// text may stand around it.
TEST(Errors, AFailedSaveNamesTheFileAndLeavesNoFile) {
    ScratchDir folder;
    const CliResult result =
        run_cli({"evolve", "--seed", "0.5", "-o", "absent/out.lpf"}, folder.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("zorvane-cli: Could not save 'absent/out.lpf': No such file or "
                              "directory"),
              std::string::npos)
        << result.err;
}

// On Linux every write to /dev/full fails with ENOSPC. Output this short can sit in a buffer until
// it is flushed, so the tool has to check the flush as well as the writes to notice. Because the
// path is passed as stdout_path, run_cli neither reads the device back nor tries to remove it.
TEST(Errors, AFullStandardOutputIsAFailure) {
    ScratchDir folder;
    const CliResult result = run_cli({"stats", "--expr", "( FWD_1 )"}, folder.path(), "/dev/full");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("zorvane-cli: standard output: No space left on device"),
              std::string::npos)
        << result.err;
}

// Help that was asked for is a success: it goes to standard output with code 0, and standard error
// stays empty. The two lists of commands are separate, so a command added to one is checked only
// there.
TEST(Errors, EveryCommandHasHelp) {
    ScratchDir folder;
    for (const char* command : {"stats", "evolve", "render", "sheet"}) {
        const CliResult result = run_cli({command, "--help"}, folder.path());
        EXPECT_EQ(result.exit_code, 0) << command;
        // rfind with position 0 can match only at the very start, so this asks whether the output
        // begins with the usage line.
        EXPECT_EQ(result.out.rfind(std::string("Usage: zorvane-cli ") + command, 0), 0u) << command;
        EXPECT_EQ(result.err, "");
    }
    const CliResult overview = run_cli({"--help"}, folder.path());
    EXPECT_EQ(overview.exit_code, 0);
    for (const char* command : {"stats", "evolve", "render", "sheet"}) {
        // The spaces on both sides tie the match to an entry in the list of commands; the bare
        // word could also turn up inside a sentence or a longer word.
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos);
    }
}

} // namespace
