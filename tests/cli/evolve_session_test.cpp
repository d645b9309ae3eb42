// zorvane-cli evolve and the session file it writes: one writer per file,
// the leftovers of a killed run, settings and generation numbers a session
// cannot breed with, and a stop asked for by a signal.

#include "cli_support.h"
#include "journal/session_records.h"
#include "session/session_lock.h"
#include "tests/support/sqlite_shell.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

const std::vector<std::string> kSmall{"--turtles", "8", "--depth", "5"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A session of `generations` generations bred from seed 0.5, as run.zvs.
void make_session(const ScratchDir& folder, int generations) {
    const CliResult made =
        run_cli(with({"evolve", "--seed", "0.5", "--generations", std::to_string(generations),
                      "--journal", "run.zvs", "-o", "made.lpf"},
                     kSmall),
                folder.path());
    ASSERT_EQ(made.exit_code, 0) << made.err;
}

std::string exported(const std::string& session, int generation, const ScratchDir& folder) {
    const CliResult result = run_cli(
        {"export", session, "--generation", std::to_string(generation), "-o", "exported.lpf"},
        folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return read_file(folder.file("exported.lpf"));
}

// The generation numbers the session's history lists, in order.
std::vector<std::string> generation_numbers(const std::string& session, const ScratchDir& folder) {
    const CliResult history = run_cli({"history", session}, folder.path());
    std::vector<std::string> numbers;
    const std::vector<std::string> rows = split_lines(history.out);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        numbers.push_back(rows[i].substr(0, rows[i].find(',')));
    }
    return numbers;
}

// A file some other program writes is refused before anything is bred, and
// left as it was. Two runs on one file used to breed every generation each,
// the second failing only at the end on an SQL constraint.
TEST(EvolveSession, AFileAnotherProgramWritesIsRefusedBeforeBreeding) {
    ScratchDir folder;
    make_session(folder, 2);
    write_file(folder.file("new.zvs"), ""); // a run just claimed it
    struct Case {
        const char* file;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"run.zvs", {"evolve", "--from", "run.zvs", "--seed", "0.5", "-o", "out.lpf"}},
        {"run.zvs", {"evolve", "--seed", "0.5", "--journal", "run.zvs", "-o", "out.lpf"}},
        {"new.zvs", {"evolve", "--seed", "0.5", "--journal", "new.zvs", "-o", "out.lpf"}},
    };
    for (const Case& c : cases) {
        const std::string before = read_file(folder.file(c.file));
        const SessionLock writer(folder.file(c.file));
        ASSERT_TRUE(writer.held());
        const CliResult result = run_cli(c.args, folder.path());
        EXPECT_EQ(result.exit_code, 1) << c.args[1] << " " << c.args[2];
        EXPECT_EQ(result.err, std::string("zorvane-cli: ") + c.file +
                                  ": another Zorvane program is writing this session\n");
        EXPECT_EQ(read_file(folder.file(c.file)), before);
        EXPECT_EQ(read_file(folder.file("out.lpf")), "") << "it bred";
    }
}

// What a run killed before its first write leaves is taken over by the next
// run to that path; anything else there is kept, and the run refused.
TEST(EvolveSession, ARunTakesOverTheLeftoversOfAKilledRunOnly) {
    struct Case {
        const char* name;
        const char* sql; // made with the sqlite3 shell; else the bytes below
        const char* bytes;
        bool taken_over;
    };
    const Case cases[] = {
        {"empty file", nullptr, "", true},
        {"database without tables", "CREATE TABLE t (x); DROP TABLE t;", nullptr, true},
        {"other text", nullptr, "1\n ( FWD_10 ) \n", false},
        {"another database", "CREATE TABLE t (x);", nullptr, false},
    };
    for (const Case& c : cases) {
        ScratchDir folder;
        const std::string path = folder.file("run.zvs");
        if (c.sql != nullptr) {
            sqlite_shell(path, c.sql);
        } else {
            write_file(path, c.bytes);
        }
        const std::string before = read_file(path);
        const CliResult result = run_cli(with({"evolve", "--seed", "0.5", "--generations", "2",
                                               "--journal", "run.zvs", "-o", "out.lpf"},
                                              kSmall),
                                         folder.path());
        if (c.taken_over) {
            EXPECT_EQ(result.exit_code, 0) << c.name << ": " << result.err;
            EXPECT_EQ(generation_numbers("run.zvs", folder),
                      (std::vector<std::string>{"0", "1", "2"}))
                << c.name;
            EXPECT_EQ(exported("run.zvs", 2, folder), read_file(folder.file("out.lpf"))) << c.name;
        } else {
            EXPECT_EQ(result.exit_code, 1) << c.name;
            EXPECT_EQ(result.err, "zorvane-cli: run.zvs: File exists\n") << c.name;
            EXPECT_EQ(read_file(path), before) << c.name;
            EXPECT_EQ(read_file(folder.file("out.lpf")), "") << c.name << ": it bred";
        }
    }
}

// Settings a session file holds are the file's problem, not a usage error.
TEST(EvolveSession, SettingsASessionCannotBreedWithAreAFileProblem) {
    ScratchDir folder;
    make_session(folder, 1);
    sqlite_shell(folder.file("run.zvs"), "UPDATE session SET max_depth = 9, max_child = 30;");
    const std::string before = read_file(folder.file("run.zvs"));
    const CliResult result =
        run_cli({"evolve", "--from", "run.zvs", "--seed", "0.5", "-o", "out.lpf"}, folder.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "zorvane-cli: run.zvs: These settings would grow programs of more than 5 million "
              "nodes in all. Lower Max Children, Max Depth, FuncNode or # Turtles.\n");
    EXPECT_EQ(read_file(folder.file("run.zvs")), before);
    EXPECT_EQ(read_file(folder.file("out.lpf")), "");
}

// The tool breeds with every lifer live, whatever marks a window left on the
// generation it goes on from; making them live is recorded as All Live.
TEST(EvolveSession, RetiredMarksDoNotChangeTheRun) {
    ScratchDir folder;
    make_session(folder, 2);
    const std::string plain = read_file(folder.file("run.zvs"));
    write_file(folder.file("marked.zvs"), plain);
    sqlite_shell(folder.file("marked.zvs"), "UPDATE lifer SET live = 0 WHERE lifer IN (1, 4) "
                                            "AND state = (SELECT max(id) FROM state);");
    for (const char* session : {"run.zvs", "marked.zvs"}) {
        const CliResult result =
            run_cli({"evolve", "--from", session, "--seed", "0.25", "--generations", "2", "-o",
                     std::string(session) + ".lpf"},
                    folder.path());
        ASSERT_EQ(result.exit_code, 0) << session << ": " << result.err;
    }
    EXPECT_EQ(read_file(folder.file("marked.zvs.lpf")), read_file(folder.file("run.zvs.lpf")));
    std::string events;
    for (const JournalEvent event :
         {JournalEvent::Created, JournalEvent::Bred, JournalEvent::Bred, JournalEvent::AllLive,
          JournalEvent::Bred, JournalEvent::Bred}) {
        events += (events.empty() ? "" : ",") + std::to_string(static_cast<int>(event));
    }
    EXPECT_EQ(
        sqlite_shell(folder.file("marked.zvs"),
                     "SELECT group_concat(event) FROM (SELECT event FROM state ORDER BY id);"),
        events + "\n");
}

// A session numbered up to one below the last generation number: each run
// either fits below the last number whole or breeds nothing.
TEST(EvolveSession, GenerationNumbersStopAtTheLast) {
    ScratchDir folder;
    make_session(folder, 0);
    sqlite_shell(folder.file("run.zvs"), "UPDATE generation SET number = 1999999999; "
                                         "UPDATE state SET generation = 1999999999;");
    struct Step {
        const char* generations;
        int exit_code;
        std::string err;
        std::vector<std::string> numbers; // the session's afterwards
    };
    const Step steps[] = {
        {"2",
         1,
         "zorvane-cli: run.zvs: the session has room for 1 more generation before its last "
         "generation number (2000000000)\n",
         {"1999999999"}},
        {"1", 0, "", {"1999999999", "2000000000"}},
        {"1",
         1,
         "zorvane-cli: run.zvs: the session has reached its last generation number "
         "(2000000000)\n",
         {"1999999999", "2000000000"}},
        {"0", 0, "", {"1999999999", "2000000000"}},
    };
    for (const Step& step : steps) {
        std::remove(folder.file("out.lpf").c_str());
        const std::string before = read_file(folder.file("run.zvs"));
        const CliResult result = run_cli({"evolve", "--from", "run.zvs", "--seed", "0.5",
                                          "--generations", step.generations, "-o", "out.lpf"},
                                         folder.path());
        EXPECT_EQ(result.exit_code, step.exit_code) << step.generations << ": " << result.err;
        EXPECT_TRUE(result.err.ends_with(step.err)) << result.err;
        EXPECT_EQ(generation_numbers("run.zvs", folder), step.numbers) << step.generations;
        if (step.exit_code == 0) {
            EXPECT_EQ(read_file(folder.file("out.lpf")),
                      exported("run.zvs", std::stoi(step.numbers.back()), folder));
        } else {
            EXPECT_EQ(read_file(folder.file("run.zvs")), before);
            EXPECT_EQ(read_file(folder.file("out.lpf")), "") << "it bred";
        }
    }
}

// A session whose newest generation was 2147483647 once made the next one
// -2147483648, and every reader then refused the file.
TEST(EvolveSession, ASessionNumberedPastTheLastIsRefusedAndNothingWraps) {
    ScratchDir folder;
    make_session(folder, 0);
    sqlite_shell(folder.file("run.zvs"), "UPDATE generation SET number = 2147483647; "
                                         "UPDATE state SET generation = 2147483647;");
    const std::string before = read_file(folder.file("run.zvs"));
    const CliResult result = run_cli(
        {"evolve", "--from", "run.zvs", "--generations", "1", "-o", "out.lpf"}, folder.path());
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_NE(result.err.find("zorvane-cli: run.zvs: the file is damaged ("), std::string::npos)
        << result.err;
    EXPECT_EQ(read_file(folder.file("run.zvs")), before);
    EXPECT_EQ(read_file(folder.file("out.lpf")), "") << "it bred";
}

// A long run stopped by a signal finishes its generation, saves it, closes
// its session cleanly and exits as the shell reports that signal.
TEST(EvolveSession, ASignalStopsTheRunBetweenGenerations) {
    struct Case {
        int signal;
        int exit_code;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        ScratchDir folder;
        const pid_t pid =
            start_cli(with({"evolve", "--seed", "0.375", "--generations", "100000", "--journal",
                            "run.zvs", "--stats", "run.csv", "-o", "run.lpf"},
                           kSmall),
                      folder.path(), folder.file("err.txt"));
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::size_t seen = 0;
        while (seen < 4 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            seen = generation_numbers("run.zvs", folder).size();
        }
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_GE(seen, 4u) << "the run did not get going within a minute";
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal << " ended the process";
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code);

        const std::vector<std::string> numbers = generation_numbers("run.zvs", folder);
        ASSERT_GE(numbers.size(), seen);
        const std::string& last = numbers.back();
        const std::vector<std::string> err = split_lines(read_file(folder.file("err.txt")));
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.back(), "zorvane-cli: stopped after generation " + last);
        EXPECT_EQ(read_file(folder.file("run.lpf")), exported("run.zvs", std::stoi(last), folder));
        const std::vector<std::string> stats = split_lines(read_file(folder.file("run.csv")));
        ASSERT_EQ(stats.size(), numbers.size() + 1);
        EXPECT_TRUE(stats.back().starts_with(last + ",")) << stats.back();
        EXPECT_EQ(sqlite_shell(folder.file("run.zvs"),
                               "SELECT closed_cleanly FROM session; PRAGMA integrity_check;"),
                  "1\nok\n");
    }
}

} // namespace
