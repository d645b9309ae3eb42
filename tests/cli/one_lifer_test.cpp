// A command on one lifer of a population file reads no further than that
// lifer: the lines after it are not even parsed.

#include "cli_support.h"

#include <gtest/gtest.h>

namespace {

TEST(OneLifer, TheLinesAfterItAreNotRead) {
    ScratchDir folder;
    write_file(folder.file("pop.lpf"), "1\n ( FWD_10 ) \n ( NO_SUCH_OPERATION ) \n ( FWD_50 ) \n");
    for (const char* command : {"stats", "render"}) {
        std::vector<std::string> args{command, "pop.lpf", "--lifer", "0"};
        if (command == std::string("render")) {
            args.insert(args.end(), {"-o", "one.txt"});
        }
        const CliResult first = run_cli(args, folder.path());
        EXPECT_EQ(first.exit_code, 0) << command;
        EXPECT_EQ(first.err, "") << command;
    }
    // Lifer 1 is the third line: finding it means parsing the bad one.
    const CliResult second = run_cli({"stats", "pop.lpf", "--lifer", "1"}, folder.path());
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_NE(second.err.find("NO_SUCH_OPERATION"), std::string::npos);
    EXPECT_NE(second.out.find("FWD_50"), std::string::npos);
    const CliResult past = run_cli({"stats", "pop.lpf", "--lifer", "2"}, folder.path());
    EXPECT_EQ(past.exit_code, 1);
    EXPECT_TRUE(
        past.err.ends_with("zorvane-cli: pop.lpf: no lifer 2 (the file holds 2 programs)\n"))
        << past.err;
}

} // namespace
