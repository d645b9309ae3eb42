// Population files of 20 and 200 MB load in one pass: the last line of the
// file still reaches the last lifer, and the memory a load takes grows with
// the file's size and no faster (one buffer for the file, split in place).

#include "output/pop_file.h"
#include "programs/error_log.h"
#include "programs/ops.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/tree_builder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTurtles = 48;
constexpr long kMegabyte = 1 << 20;
// Allowed growth of the peak resident set beyond the file's own bytes: a
// quarter of its size (the sanitizer's shadow of the buffer is an eighth)
// and a fixed 64 MB for the runtime and the trees.
constexpr long kSlackDivisor = 4;
constexpr long kFixedSlackKb = 64 * 1024;

// The header, 47 programs, filler up to size_mb (long lines without a program
// and long runs of line breaks, none of which uses up a lifer), then the 48th
// program as the last line.
void write_big_population(const std::string& path, long size_mb) {
    std::ofstream out(path, std::ios::binary);
    out << "1\r\n";
    for (int i = 0; i < kTurtles - 1; ++i) {
        out << " ( " << op_name(RIGHT_1 + i % 8) << " ) \r\n";
    }
    std::string chunk = repeated("no program on this line ", 40000) + "\n";
    chunk += std::string(static_cast<std::size_t>(kMegabyte) - chunk.size(), '\r');
    for (long i = 0; i < size_mb; ++i) {
        out << chunk;
    }
    out << " ( BLOCK  ( FWD_100 )  ) \r\n";
}

long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

struct Footprint {
    int count = -1;
    long growth_kb = -1;
    std::string last_shape;
};

// Loads in a child process with its peak resident set reset, so that the
// peak measures this load alone.
Footprint load_in_child(const std::string& path) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        set_error_log(std::fopen("/dev/null", "w"));
        std::ofstream("/proc/self/clear_refs") << "5";
        PopulationPtr pop = held_population(kTurtles);
        const long before = peak_rss_kb();
        RecordingReport report;
        const int count = load_pop_file(path, pop.get(), report);
        const long after = peak_rss_kb();
        const std::string result = std::to_string(count) + " " + std::to_string(after - before) +
                                   " " + tree_shape(pop->lifers[kTurtles - 1].program);
        const bool written = write(pipe_ends[1], result.data(), result.size()) ==
                             static_cast<ssize_t>(result.size());
        _exit(written ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string result;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Footprint footprint;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::istringstream(result) >> footprint.count >> footprint.growth_kb >>
            footprint.last_shape;
    }
    return footprint;
}

class BigPopulationFile : public ::testing::TestWithParam<long> {};

TEST_P(BigPopulationFile, LoadsInOnePassWithMemoryInProportion) {
    const long size_mb = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("big.lpf");
    write_big_population(path, size_mb);

    const Footprint footprint = load_in_child(path);
    EXPECT_EQ(footprint.count, kTurtles);
    EXPECT_EQ(footprint.last_shape, "BLOCK(FWD_100)");
    const long file_kb = size_mb * 1024;
    // The resident set also holds pages of the mapped libraries, which the
    // kernel may take back while other processes write large files; a
    // thirty-second of the file leaves room for that, and a load that did
    // not hold the whole file would still fall far short.
    EXPECT_GE(footprint.growth_kb, file_kb - file_kb / 32) << "the file was not read whole";
    EXPECT_LE(footprint.growth_kb, file_kb + file_kb / kSlackDivisor + kFixedSlackKb);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BigPopulationFile, ::testing::Values(20, 200),
                         [](const auto& info) { return std::to_string(info.param) + "MB"; });

} // namespace
