// zorvane-cli and session files: evolve --journal, history, export, lineage
// and stats of a whole population, and a run killed in the middle.

#include "cli_support.h"
#include "tests/support/sqlite_shell.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Runs the command-line tool on session files and compares what it reads back from them with runs
// made afresh. A test works in its own scratch folder, makes a session there with evolve
// --journal, and then reads it through export, history, stats or lineage. The comparisons rest on
// two things: seed and settings fix a run completely, and a shorter run is the beginning of a
// longer one. exported and fresh_run therefore have to return the same bytes for the same
// generation. Further tests cover refused commands, branches added to a session and a run ended by
// SIGKILL. kSmall's 16 turtles come back as a literal in many expected counts, so the two change
// together.
const std::vector<std::string> kSmall{"--turtles", "16", "--depth", "6"};

// Takes args by value, so the caller's list and the shared kSmall stay as they were; the settings
// land after the command's own options.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that has a result. A
// failed command is reported, but the test goes on with whatever output there was. args must not
// be empty, as args[0] names the command in the message.
CliResult run_ok(const std::vector<std::string>& args, const std::string& cwd) {
    const CliResult result = run_cli(args, cwd);
    EXPECT_EQ(result.exit_code, 0) << args[0] << ": " << result.err;
    return result;
}

// The .lpf a fresh run of g generations writes.
std::string fresh_run(const std::string& seed, int g, const std::vector<std::string>& settings,
                      const ScratchDir& folder) {
    // The generation is part of the name, so runs of different lengths lie side by side in one
    // folder, apart from the exports.
    const std::string name = "fresh" + std::to_string(g) + ".lpf";
    run_ok(
        with({"evolve", "--seed", seed, "--generations", std::to_string(g), "-o", name}, settings),
        folder.path());
    return read_file(folder.file(name));
}

// Returns the file's contents and not its name. A second export of the same generation goes to the
// same name, and the text from the first one has to outlive that.
std::string exported(const std::string& session, int g, const ScratchDir& folder) {
    const std::string name = "export" + std::to_string(g) + ".lpf";
    run_ok({"export", session, "--generation", std::to_string(g), "-o", name}, folder.path());
    return read_file(folder.file(name));
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Each round cuts the text from at up to the next comma, then steps past that comma. "0,,3"
    // gives "0", "" and "3": an empty column keeps its place, which the empty parent of generation
    // 0 needs. Quotes have no special meaning here.
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
        out.push_back(line.substr(at, comma - at));
    }
    // What follows the last comma is a field too, even when it is empty, so the result holds at
    // least one element and fields(...)[0] is valid for an empty line.
    out.push_back(line.substr(at));
    return out;
}

TEST(Journal, EachGenerationExportsAsAFreshRunOfThatLength) {
    struct Run {
        const char* seed;
        int generations;
        std::vector<std::string> settings;
    };
    // The second run leaves out the size options and so takes the tool's defaults. The third makes
    // no generation at all, which leaves a session holding just the starting population.
    const Run runs[] = {{"0.25", 5, kSmall}, {"0.625", 3, {}}, {"0.5", 0, kSmall}};
    for (const Run& run : runs) {
        ScratchDir folder;
        run_ok(with({"evolve", "--seed", run.seed, "--generations", std::to_string(run.generations),
                     "--journal", "run.zvs", "-o", "last.lpf"},
                    run.settings),
               folder.path());
        // The bound is inclusive, since generation 0 is the population before any breeding: the
        // run of 5 is compared at 6 points, 0 to 5.
        for (int g = 0; g <= run.generations; ++g) {
            EXPECT_EQ(exported("run.zvs", g, folder), fresh_run(run.seed, g, run.settings, folder))
                << "seed " << run.seed << ", generation " << g;
        }
        // Without --generation: the newest.
        run_ok({"export", "run.zvs", "-o", "newest.lpf"}, folder.path());
        // last.lpf was written by the evolve command itself, so this ties the session's newest
        // generation to the run's own output.
        EXPECT_EQ(read_file(folder.file("newest.lpf")), read_file(folder.file("last.lpf")));
    }
}

// Every row a run writes is the row the same run wrote before the tables
// explained themselves: that run's file, rebuilt from its SQL, holds them.
TEST(Journal, ARunWritesTheRowsTheSameRunWroteBefore) {
    ScratchDir folder;
    // The size, depth, seed and length have to stay those of the run behind old.zvs, or the rows
    // could not agree.
    run_ok({"evolve", "--turtles", "8", "--depth", "4", "--seed", "0.5", "--generations", "3",
            "--journal", "new.zvs", "-o", "new.lpf"},
           folder.path());
    make_version2_before_comments(folder.file("old.zvs"));
    const auto rows = [&folder](const char* name) {
        std::vector<std::string> inserts;
        // A dump lists the schema as well as the rows. Keeping just the lines that begin with
        // INSERT INTO leaves the table definitions out of the comparison, where the two files may
        // differ.
        for (const std::string& line : split_lines(sqlite_shell(folder.file(name), ".dump\n"))) {
            if (line.rfind("INSERT INTO ", 0) == 0) {
                inserts.push_back(line);
            }
        }
        return inserts;
    };
    const std::vector<std::string> before = rows("old.zvs");
    // Two empty lists would compare equal, so without this check the test could pass with no row
    // compared.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(rows("new.zvs"), before);
}

TEST(Journal, HistoryHoldsTheFiguresOfTheStatsFile) {
    ScratchDir folder;
    run_ok(with({"evolve", "--seed", "0.5", "--generations", "4", "--journal", "run.zvs", "--stats",
                 "run.csv", "-o", "run.lpf"},
                kSmall),
           folder.path());
    const CliResult history = run_ok({"history", "run.zvs"}, folder.path());
    const std::vector<std::string> rows = split_lines(history.out);
    const std::vector<std::string> stats = split_lines(read_file(folder.file("run.csv")));
    // Four generations after the starting one make 5 rows, and the header line makes 6.
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(stats.size(), 6u);
    EXPECT_EQ(rows[0], "generation,parent,best,mean,worst,mean_nodes,live");
    // Row 0 is the header, so row g describes generation g - 1, whose parent in an unbranched run
    // is g - 2. Row 3, for instance, is generation 2 with parent 1, and row 1 is generation 0 with
    // an empty parent.
    for (std::size_t g = 1; g < rows.size(); ++g) {
        const std::vector<std::string> row = fields(rows[g]);
        const std::vector<std::string> figures = fields(stats[g]);
        // Has to stop the test on a short row, because the iterators up to begin() + 6 below would
        // otherwise run past its end.
        ASSERT_EQ(row.size(), 7u);
        EXPECT_EQ(row[0], figures[0]);
        EXPECT_EQ(row[1], g == 1 ? "" : std::to_string(g - 2));
        // The history has a parent column that the stats file lacks, so its columns 2 to 5 are set
        // against columns 1 and on. They are compared as text, so the two outputs must also format
        // their numbers alike.
        EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.begin() + 6),
                  std::vector<std::string>(figures.begin() + 1, figures.end()));
        EXPECT_EQ(row[6], "16");
    }
}

TEST(Journal, StatsOfAWholePopulationIsEachLifersLine) {
    ScratchDir folder;
    run_ok(with({"evolve", "--seed", "0.5", "--generations", "2", "--journal", "run.zvs", "-o",
                 "run.lpf"},
                kSmall),
           folder.path());
    const std::vector<std::string> all =
        split_lines(run_ok({"stats", "run.lpf"}, folder.path()).out);
    // One line per lifer and no header, so the line's position is the lifer's index in what
    // follows.
    ASSERT_EQ(all.size(), 16u);
    std::vector<std::pair<double, int>> by_fitness;
    for (int i = 0; i < 16; ++i) {
        const auto members = json_members(all[static_cast<std::size_t>(i)]);
        ASSERT_FALSE(members.empty());
        // The lifer number has to come first in the line: the cut at the first comma below depends
        // on it.
        EXPECT_EQ(members[0], (std::pair<std::string, std::string>("lifer", std::to_string(i))));
        const std::string one =
            run_ok({"stats", "run.lpf", "--lifer", std::to_string(i)}, folder.path()).out;
        const std::string& line = all[static_cast<std::size_t>(i)];
        // Stats of a single lifer gives the same members without the number. Cutting through the
        // first comma turns {"lifer":3,"a":1} into {"a":1}, and the newline that splitting took
        // away is put back.
        EXPECT_EQ("{" + line.substr(line.find(',') + 1) + "\n", one) << i;
        // The fitness is negated so that an ascending sort puts the highest first.
        by_fitness.emplace_back(-std::stod(json_map(all[static_cast<std::size_t>(i)])["fitness"]),
                                i);
    }
    // The same generation read from the session.
    EXPECT_EQ(split_lines(run_ok({"stats", "run.zvs", "--generation", "2"}, folder.path()).out),
              all);
    // The sort must be stable: lifers of equal fitness stay in index order, so --best is held to
    // listing the lower index first among equals.
    std::stable_sort(by_fitness.begin(), by_fitness.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // No --generation is given, so the newest is read, generation 2, the same one that all
    // describes.
    const std::vector<std::string> best =
        split_lines(run_ok({"stats", "run.zvs", "--best", "3"}, folder.path()).out);
    ASSERT_EQ(best.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(best[k], all[static_cast<std::size_t>(by_fitness[k].second)]) << k;
    }
    // One lifer of a session's generation.
    EXPECT_EQ(run_ok({"stats", "run.zvs", "--generation", "1", "--lifer", "4"}, folder.path()).out,
              [&] {
                  // Takes the longer way for comparison: generation 1 is exported to a population
                  // file and lifer 4 is read from that. The direct read from the session must
                  // print the same.
                  run_ok({"export", "run.zvs", "--generation", "1", "-o", "g1.lpf"}, folder.path());
                  return run_ok({"stats", "g1.lpf", "--lifer", "4"}, folder.path()).out;
              }());
}

TEST(Journal, SessionErrorsNameTheFileAndTheReason) {
    ScratchDir folder;
    // A readable population file that is no session, for the cases where the kind of file is what
    // makes the command fail.
    write_file(folder.file("pop.lpf"), "1\n ( FWD_10 ) \n");
    run_ok(with({"evolve", "--seed", "0.5", "--generations", "1", "--journal", "run.zvs", "-o",
                 "run.lpf"},
                kSmall),
           folder.path());
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string err;
    };
    // Exit code 1 goes with what a file is or holds, 2 with a command line that is wrong in
    // itself. Generation 7 is a proper number that this session, with 0 and 1, does not hold, so
    // it gives 1; "x" is no number and gives 2. Lifer 16 is the first index past the 16 programs,
    // 0 to 15.
    const Case cases[] = {
        {{"history", "pop.lpf"}, 1, "zorvane-cli: pop.lpf: not a Zorvane session file\n"},
        {{"history", "none.zvs"}, 1, "zorvane-cli: none.zvs: No such file or directory\n"},
        {{"export", "run.zvs", "--generation", "7", "-o", "x.lpf"},
         1,
         "zorvane-cli: run.zvs: the session holds no generation 7\n"},
        {{"lineage", "run.zvs", "--generation", "1", "--lifer", "16"},
         1,
         "zorvane-cli: run.zvs: generation 1 has no lifer 16\n"},
        {{"stats", "run.zvs", "--generation", "1", "--lifer", "16"},
         1,
         "zorvane-cli: run.zvs: no lifer 16 (the file holds 16 programs)\n"},
        {{"export", "run.zvs", "--generation", "x", "-o", "x.lpf"},
         2,
         "zorvane-cli export: --generation takes a generation's number from 0, not 'x' (see "
         "'zorvane-cli export --help')\n"},
        {{"stats", "pop.lpf", "--generation", "1"},
         2,
         "zorvane-cli stats: --generation goes with a session file (RUN.zvs) (see 'zorvane-cli "
         "stats --help')\n"},
        {{"render", "run.zvs", "-o", "x.png"},
         2,
         "zorvane-cli render: a session file needs --lifer N (see 'zorvane-cli render --help')\n"},
        {{"stats", "run.zvs", "--best", "0"},
         2,
         "zorvane-cli stats: --best takes a count from 1, not '0' (see 'zorvane-cli stats "
         "--help')\n"},
        {{"evolve", "--journal", "run.zvs", "-o", "y.lpf", "--turtles", "8"},
         1,
         "zorvane-cli: run.zvs: File exists\n"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so that a changed session is reported against the command that
        // changed it. This matters above all for the last case, where evolve is told to journal
        // into a file that exists.
        const std::string before = read_file(folder.file("run.zvs"));
        const CliResult result = run_cli(c.args, folder.path());
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << " " << c.args[1];
        EXPECT_TRUE(result.err.ends_with(c.err)) << result.err;
        EXPECT_EQ(read_file(folder.file("run.zvs")), before);
    }
}

// Each pair draws two parents, but a child that is not crossed is a copy of
// parent a alone: the lineage goes back through what each one inherits.
TEST(Journal, LineageGoesBackToTheFirstGenerationThroughTheParentsInherited) {
    ScratchDir folder;
    run_ok(with({"evolve", "--seed", "0.5", "--generations", "3", "--journal", "run.zvs", "-o",
                 "run.lpf"},
                kSmall),
           folder.path());
    // The programs of each generation from fresh runs, which the journal's
    // reuse of a parent's stored text cannot touch.
    std::vector<std::vector<std::string>> fresh;
    for (int generation = 0; generation <= 3; ++generation) {
        const std::string name = "fresh" + std::to_string(generation) + ".lpf";
        run_ok(with({"evolve", "--seed", "0.5", "--generations", std::to_string(generation), "-o",
                     name},
                    kSmall),
               folder.path());
        std::vector<std::string> lines = split_lines(read_file(folder.file(name)));
        ASSERT_EQ(lines.size(), 17u) << name; // the header line, then 16 lifers
        // With the header line dropped, fresh[g][i] is the program of lifer i in generation g.
        fresh.emplace_back(lines.begin() + 1, lines.end());
    }
    // Both counters run over all 16 lineages, so an ancestor shared by several is counted more
    // than once. They only have to end above zero, to show that the checks on copies and on
    // crossed children were reached.
    int copies = 0;
    int crossed = 0;
    for (int lifer = 0; lifer < 16; ++lifer) {
        const std::vector<std::string> lines = split_lines(
            run_ok({"lineage", "run.zvs", "--generation", "3", "--lifer", std::to_string(lifer)},
                   folder.path())
                .out);
        ASSERT_FALSE(lines.empty());
        std::map<std::pair<int, int>, std::map<std::string, std::string>> by_place;
        std::map<int, std::set<int>> shown;     // by generation
        std::map<int, std::set<int>> inherited; // by the generation they are in
        for (const std::string& line : lines) {
            auto members = json_map(line);
            const int generation = std::stoi(members["generation"]);
            const int index = std::stoi(members["lifer"]);
            shown[generation].insert(index);
            by_place[{generation, index}] = members;
        }
        // The lineage starts with the lifer asked for and ends in the starting population.
        EXPECT_EQ(json_map(lines.front())["generation"], "3");
        EXPECT_EQ(json_map(lines.front())["lifer"], std::to_string(lifer));
        EXPECT_EQ(json_map(lines.back())["generation"], "0");
        for (const auto& [place, members] : by_place) {
            const auto [generation, index] = place;
            const std::string parents = members.at("parents");
            if (generation == 0) {
                EXPECT_EQ(parents, "[]");
                EXPECT_EQ(members.at("inherits"), "[]");
                continue;
            }
            ASSERT_NE(parents, "[]") << generation << "/" << index;
            // For "[3,11]" the comma is at 2, so a is read from "3"; b is read from "11]", where
            // stoi stops at the bracket.
            const std::size_t comma = parents.find(',');
            const int a = std::stoi(parents.substr(1, comma - 1));
            const int b = std::stoi(parents.substr(comma + 1));
            const bool cross = members.at("crossed") == "true";
            const std::string both = "[" + std::to_string(a) + "," + std::to_string(b) + "]";
            // A crossed child of 3 and 11 inherits from [3,11]. One that is not crossed, or was
            // crossed with 3 twice, lists [3] alone.
            EXPECT_EQ(members.at("inherits"),
                      cross && a != b ? both : "[" + std::to_string(a) + "]")
                << generation << "/" << index;
            // Parents belong to the generation before. The set drops repeats, both when a equals b
            // and when several children share a parent.
            inherited[generation - 1].insert(a);
            if (cross) {
                ++crossed;
                inherited[generation - 1].insert(b);
            }
            // A program's text needs no escapes, so its JSON string is the text quoted.
            EXPECT_EQ(members.at("program"), '"' + fresh[generation][index] + '"')
                << "generation " << generation << ", lifer " << index;
            // Neither crossed nor mutated means the program must equal parent a's, word for word,
            // in the previous generation.
            if (!cross && members.at("mutated") == "false") {
                ++copies;
                EXPECT_EQ(fresh[generation][index], fresh[generation - 1][a])
                    << "generation " << generation << ", lifer " << index;
            }
        }
        // Every generation below shows the parents inherited from, and no other.
        for (int generation = 0; generation < 3; ++generation) {
            // Generation 3 is left out, as nothing in this lineage inherits from it. The sets must
            // be equal both ways: an ancestor missing from the output fails, and so does a drawn
            // parent that passed nothing on.
            EXPECT_EQ(shown[generation], inherited[generation]) << "lifer " << lifer;
        }
    }
    EXPECT_GT(copies, 0);
    EXPECT_GT(crossed, 0);
}

TEST(Journal, GoingOnFromASessionMakesABranchInTheSameFile) {
    ScratchDir folder;
    run_ok(with({"evolve", "--seed", "0.5", "--generations", "4", "--journal", "run.zvs", "-o",
                 "run.lpf"},
                kSmall),
           folder.path());
    // Taken before the session grows, to show later that a branch leaves the older generations as
    // they were.
    const std::string fourth = exported("run.zvs", 4, folder);
    // The new generations are numbered on from the newest in the file, not from their parent:
    // these two become 5 and 6, with parents 1 and 5.
    run_ok({"evolve", "--from", "run.zvs", "--generation", "1", "--seed", "0.25", "--generations",
            "2", "-o", "branch.lpf"},
           folder.path());
    // Without --generation the run goes on from the newest, which is now the branch's generation
    // 6, and adds generation 7.
    run_ok({"evolve", "--from", "run.zvs", "--seed", "0.75", "-o", "newest.lpf"}, folder.path());
    std::vector<std::string> parents;
    for (const std::string& row : split_lines(run_ok({"history", "run.zvs"}, folder.path()).out)) {
        parents.push_back(fields(row)[1]);
    }
    // The first entry is the header's own word and the empty one belongs to generation 0. The
    // second "1" is where generation 5 branches off.
    EXPECT_EQ(parents, (std::vector<std::string>{"parent", "", "0", "1", "2", "3", "1", "5", "6"}));
    EXPECT_EQ(exported("run.zvs", 4, folder), fourth);
    EXPECT_EQ(exported("run.zvs", 6, folder), read_file(folder.file("branch.lpf")));
    EXPECT_EQ(exported("run.zvs", 7, folder), read_file(folder.file("newest.lpf")));
    // Going on from a session does not allow a population size of its own; this is a usage error.
    const CliResult mixed =
        run_cli({"evolve", "--from", "run.zvs", "--turtles", "8", "-o", "x.lpf"}, folder.path());
    EXPECT_EQ(mixed.exit_code, 2);
    // run.lpf is a population file and holds no generations to choose from, so --generation is
    // refused here too.
    const CliResult plain =
        run_cli({"evolve", "--from", "run.lpf", "--generation", "2", "-o", "x.lpf"}, folder.path());
    EXPECT_EQ(plain.exit_code, 2);
    EXPECT_EQ(sqlite_shell(folder.file("run.zvs"), "PRAGMA integrity_check;"), "ok\n");
}

// SIGKILL in the middle of a long run: the file is whole and every
// generation it finished exports as a fresh run of that length.
TEST(Journal, AKilledRunLeavesEveryFinishedGeneration) {
    ScratchDir folder;
    const std::vector<std::string> settings{"--turtles", "8", "--depth", "5"};
    // start_cli gives the pid while the tool is still running. The length is far beyond what the
    // test waits for, so the run is still at work when it is killed.
    const pid_t pid = start_cli(with({"evolve", "--seed", "0.375", "--generations", "100000",
                                      "--journal", "run.zvs", "-o", "never.lpf"},
                                     settings),
                                folder.path());
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t seen = 0;
    while (seen < 12 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const CliResult history = run_cli({"history", "run.zvs"}, folder.path());
        // Early on the session may not be there or not be readable yet; a failed history counts as
        // nothing seen and the loop tries again. Twelve lines are the header and generations 0 to
        // 10.
        seen = history.exit_code == 0 ? split_lines(history.out).size() : 0;
    }
    // The child is killed and reaped before seen is checked, so a run that was too slow is not
    // left behind when that check ends the test.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Shows that the signal ended the run. Had it exited by itself, the test would say nothing
    // about an interrupted one.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(seen, 12u) << "the run did not get going within a minute";

    EXPECT_EQ(sqlite_shell(folder.file("run.zvs"), "PRAGMA integrity_check;"), "ok\n");
    const std::vector<std::string> rows =
        split_lines(run_ok({"history", "run.zvs"}, folder.path()).out);
    // The run may have finished more generations between the last look and the kill, so there can
    // be more rows than seen, but not fewer.
    ASSERT_GE(rows.size(), seen);
    // One off for the header and one because numbering starts at 0: 14 rows mean that the last
    // generation is 12.
    const int last = static_cast<int>(rows.size()) - 2;
    for (int i = 1; i < static_cast<int>(rows.size()); ++i) {
        EXPECT_EQ(fields(rows[static_cast<std::size_t>(i)])[0], std::to_string(i - 1));
    }
    // Each comparison needs a fresh run of g generations, so the two ends, generation 1 and the
    // middle stand for the rest.
    for (const int g : {0, 1, last / 2, last}) {
        EXPECT_EQ(exported("run.zvs", g, folder), fresh_run("0.375", g, settings, folder))
            << "generation " << g << " of " << last;
    }
}

} // namespace
