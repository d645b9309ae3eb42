// Paths a file dialog can hand over that are no plain readable file, and
// files that other programs change while they are being read. Each ends in a
// clear alert (or a defined partial load), promptly, with every lifer still
// holding its program.

#include "output/pop_file.h"
#include "output/turtle_file.h"
#include "output/whole_file.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/log_capture.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTurtles = 48;
constexpr const char* kPopulation = "1\n ( FWD_1 ) \n ( FWD_2 ) \n";

struct Outcome {
    std::string alert;
    bool population_kept = false;
    bool no_turtle = false;
};

// Loads path both ways, as population file and as turtle file.
Outcome load_both_ways(const std::string& path) {
    PopulationPtr pop = held_population(kTurtles);
    const std::vector<std::string> before = programs_of(*pop);
    RecordingReport pop_report;
    const int count = load_pop_file(path, pop.get(), pop_report);
    RecordingReport turtle_report;
    Tree turtle = load_turtle_path(path, turtle_report);
    Outcome outcome;
    outcome.population_kept =
        count == -1 && programs_of(*pop) == before && lifer_fault(*pop).empty();
    outcome.no_turtle = !turtle;
    if (pop_report.alerts.size() == 1 && turtle_report.alerts == pop_report.alerts) {
        outcome.alert = pop_report.alerts[0];
    } else {
        outcome.alert = "alerts differ or are missing";
    }
    return outcome;
}

void expect_refused(const Outcome& outcome, const std::string& alert) {
    EXPECT_EQ(outcome.alert, alert);
    EXPECT_TRUE(outcome.population_kept);
    EXPECT_TRUE(outcome.no_turtle);
}

TEST(ChosenPath, DirectoryIsRefused) {
    ScratchDir dir;
    const std::string path = dir.file("folder.lpf");
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    expect_refused(load_both_ways(path), "Error, '" + path + "' is not a regular file.");
}

TEST(ChosenPath, FifoIsRefusedWithoutWaitingForAWriter) {
    ScratchDir dir;
    const std::string path = dir.file("pipe.lpf");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    Outcome outcome;
    EXPECT_TRUE(returns_promptly(path, [&] { outcome = load_both_ways(path); }));
    expect_refused(outcome, "Error, '" + path + "' is not a regular file.");
}

TEST(ChosenPath, UnreadableFileIsRefused) {
    ScratchDir dir;
    const std::string path = write_scratch(dir, "locked.lpf", kPopulation);
    ASSERT_EQ(chmod(dir.file("").c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    AsUnprivilegedUser unprivileged;
    expect_refused(load_both_ways(path), "Error 13 fopen-ing '" + path + "'.");
}

// Another program changes the file between the size query and the read.
struct RaceCase {
    const char* name;
    std::function<void(const std::string& path)> change;
    bool read;         // whether read_whole_file succeeds
    const char* text;  // what it read, when it does
    const char* alert; // the alert otherwise, %s standing for the path
};

std::vector<RaceCase> race_cases() {
    return {
        {"Deleted", [](const std::string& path) { unlink(path.c_str()); }, false, "",
         "Error 2 fopen-ing '%s'."},
        {"Grows",
         [](const std::string& path) {
             std::FILE* stream = std::fopen(path.c_str(), "ab");
             std::fputs(" ( FWD_3 ) \n", stream);
             std::fclose(stream);
         },
         true, kPopulation, ""},
        {"Shrinks", [](const std::string& path) { truncate(path.c_str(), 5); }, false, "",
         "Error, read only 5 of 26 bytes."},
        {"ReplacedByFifo",
         [](const std::string& path) {
             unlink(path.c_str());
             mkfifo(path.c_str(), 0644);
         },
         false, "", "Error, '%s' is not a regular file."},
    };
}

// A failing row is named, not dumped as bytes.
void PrintTo(const RaceCase& row, std::ostream* os) {
    *os << row.name;
}

class FileChangesWhileRead : public ::testing::TestWithParam<RaceCase> {};

TEST_P(FileChangesWhileRead, EndsInADefinedResult) {
    const RaceCase& c = GetParam();
    ScratchDir dir;
    const std::string path = write_scratch(dir, "pop.lpf", kPopulation);
    WholeFile file;
    std::string message;
    bool read = false;
    EXPECT_TRUE(returns_promptly(
        path, [&] { read = read_whole_file(path, &file, &message, [&] { c.change(path); }); }));
    ASSERT_EQ(read, c.read) << message;
    if (read) {
        EXPECT_EQ(std::string(file.data.get(), file.size), c.text);
        EXPECT_EQ(file.data.get()[file.size], '\0');
    } else {
        std::string alert = c.alert;
        if (const auto at = alert.find("%s"); at != std::string::npos) {
            alert.replace(at, 2, path);
        }
        EXPECT_EQ(message, alert);
        EXPECT_EQ(file.data, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileChangesWhileRead, ::testing::ValuesIn(race_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
