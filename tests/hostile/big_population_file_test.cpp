// Population files of 20 and 200 MB load in one pass: the last line of the
// file still reaches the last lifer, and the memory a load takes grows with
// the file's size and no faster (one buffer for the file, split in place).

#include "output/pop_file.h"
#include "programs/error_log.h"
#include "programs/ops.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/tree_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTurtles = 48;
constexpr long kMegabyte = 1 << 20;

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

// Runs work in a child process whose peak resident set is reset first, so
// that the peak measures that work alone, from the same start each time and
// with no memory that an earlier measurement freed; the work's words and the
// peak's growth in KB after them, or "" when the child failed.
std::string in_child(const std::function<std::string()>& work) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return "";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        set_error_log(std::fopen("/dev/null", "w"));
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = peak_rss_kb();
        const std::string words = work();
        const std::string result = words + " " + std::to_string(peak_rss_kb() - before);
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
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "";
}

// What this machine and build take, each measured the same way as the load:
// holding the file's bytes once (the page size, the allocator and a
// sanitizer's shadow all count), and loading the same programs without the
// filler (the trees and the loader's own needs).
struct Footprint {
    long held_kb = -1;
    long programs_kb = -1;
    int count = -1;
    long growth_kb = -1;
    std::string last_shape;
};

Footprint measure_load(const std::string& path, const std::string& programs_path) {
    const std::string held = in_child([&] {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(path));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return std::to_string(in.gcount() == static_cast<std::streamsize>(bytes.size()));
    });
    const std::string programs = in_child([&] {
        PopulationPtr pop = held_population(kTurtles);
        RecordingReport report;
        return std::to_string(load_pop_file(programs_path, pop.get(), report));
    });
    const std::string load = in_child([&] {
        PopulationPtr pop = held_population(kTurtles);
        RecordingReport report;
        const int count = load_pop_file(path, pop.get(), report);
        return std::to_string(count) + " " + tree_shape(pop->lifers[kTurtles - 1].program);
    });
    Footprint footprint;
    int read_whole = 0;
    int programs_count = 0;
    std::istringstream(held) >> read_whole >> footprint.held_kb;
    std::istringstream(programs) >> programs_count >> footprint.programs_kb;
    std::istringstream(load) >> footprint.count >> footprint.last_shape >> footprint.growth_kb;
    if (read_whole != 1 || programs_count != kTurtles) {
        footprint.held_kb = footprint.programs_kb = -1;
    }
    return footprint;
}

class BigPopulationFile : public ::testing::TestWithParam<long> {};

TEST_P(BigPopulationFile, LoadsInOnePassWithMemoryInProportion) {
    const long size_mb = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("big.lpf");
    write_big_population(path, size_mb);
    const std::string programs_path = dir.file("programs.lpf");
    write_big_population(programs_path, 0);

    const Footprint footprint = measure_load(path, programs_path);
    EXPECT_EQ(footprint.count, kTurtles);
    EXPECT_EQ(footprint.last_shape, "BLOCK(FWD_100)");
    const long file_kb = size_mb * 1024;
    ASSERT_GT(footprint.held_kb, file_kb / 2) << "holding the file's bytes was not measured";
    ASSERT_GE(footprint.programs_kb, 0) << "loading the programs alone was not measured";
    // The resident set also holds pages of the mapped libraries, which the
    // kernel may take back while other processes write large files; a
    // thirty-second of the measured cost leaves room for that, and a load that
    // did not hold the whole file would still fall far short.
    EXPECT_GE(footprint.growth_kb, footprint.held_kb - footprint.held_kb / 32)
        << "the file was not read whole; holding it takes " << footprint.held_kb << " KB";
    // One buffer and the trees, with a quarter of the buffer's cost for what
    // the allocator rounds; a second copy of the file takes twice as much.
    EXPECT_LE(footprint.growth_kb,
              footprint.held_kb + footprint.held_kb / 4 + footprint.programs_kb)
        << "held " << footprint.held_kb << " KB, programs alone " << footprint.programs_kb << " KB";
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BigPopulationFile, ::testing::Values(20, 200),
                         [](const auto& info) { return std::to_string(info.param) + "MB"; });

} // namespace
