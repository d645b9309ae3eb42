// zorvane-cli favourites and export --favourites, on a session whose
// favourites were kept as the population window keeps them.

#include "cli_support.h"
#include "evolve/settings.h"
#include "programs/writer.h"
#include "session/breeding_session.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A session of two generations with lifer 3 of generation 0 and lifers 5
// and 1 of generation 1 kept, and lifer 2 kept and let go; the programs
// kept, by generation and lifer.
std::vector<std::string> session_with_favourites(const std::string& path) {
    // Eight lifers, numbered 0 to 7, so every lifer toggled below exists.
    PopParams params = pop_params_from(default_pop_settings());
    params.pop_size = 8;
    RandomStream random;
    // The stream is seeded before the session grows or breeds anything, and the same 0.25 goes
    // into the session's settings, so the recorded seed matches the one used.
    random.seed_random(0.25);
    BreedingSession session(SessionSettings{params, 0.25}, random,
                            BreedingSession::NewFile{path, false});
    session.start_grown();
    // Reads the generation that is current at the moment of the call, so lifer 3's text must be
    // taken before evolve(1) and the other two after it.
    const auto text = [&](int lifer) {
        return expr_line_text(session.current()->lifers[lifer].program);
    };
    std::vector<std::string> kept{text(3)};
    session.toggle_favourite(3);
    session.evolve(1);
    // Toggled as 5, 2, 1, 2: the second toggle of 2 lets it go again. The texts are stored as 1
    // then 5, because the commands are expected to list by lifer number, not in the order of
    // keeping.
    session.toggle_favourite(5);
    session.toggle_favourite(2);
    session.toggle_favourite(1);
    session.toggle_favourite(2);
    kept.push_back(text(1));
    kept.push_back(text(5));
    return kept;
}

TEST(Favourites, PrintsEachKeptLiferAsAJsonLineAndExportsThemAsAPopulationFile) {
    ScratchDir dir;
    const std::vector<std::string> programs = session_with_favourites(dir.file("run.zvs"));
    const CliResult printed = run_cli({"favourites", "run.zvs"}, dir.path());
    ASSERT_EQ(printed.exit_code, 0) << printed.err;
    const std::vector<std::string> lines = split_lines(printed.out);
    ASSERT_EQ(lines.size(), 3u) << printed.out;
    // Runs parallel to `programs`; the size assertion above keeps the index inside both.
    const std::pair<int, int> where[] = {{0, 3}, {1, 1}, {1, 5}};
    using Member = std::pair<std::string, std::string>;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<Member> members = json_members(lines[i]);
        ASSERT_EQ(members.size(), 4u) << lines[i];
        EXPECT_EQ(members[2].first, "fitness");
        EXPECT_GT(std::stod(members[2].second), 0.0) << lines[i];
        // The fitness is not worked out here, only checked to be above zero, so it is taken out
        // once checked. The other three members must then match exactly and in this order, the
        // program with its JSON quotes still on.
        members.erase(members.begin() + 2);
        const std::vector<Member> expected{{"generation", std::to_string(where[i].first)},
                                           {"lifer", std::to_string(where[i].second)},
                                           {"program", "\"" + programs[i] + "\""}};
        EXPECT_EQ(members, expected);
    }

    const CliResult exported =
        run_cli({"export", "run.zvs", "--favourites", "-o", "kept.lpf"}, dir.path());
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(read_file(dir.file("kept.lpf")),
              "1\n" + programs[0] + "\n" + programs[1] + "\n" + programs[2] + "\n");
}

TEST(Favourites, ASessionWithoutThemPrintsNothingAndExportsNothing) {
    ScratchDir dir;
    ASSERT_EQ(run_cli({"evolve", "--turtles", "8", "--generations", "2", "--journal", "run.zvs",
                       "-o", "run.lpf"},
                      dir.path())
                  .exit_code,
              0);
    const CliResult printed = run_cli({"favourites", "run.zvs"}, dir.path());
    // Having nothing to print is a success, but having nothing to export is a failure with exit
    // code 1.
    EXPECT_EQ(printed.exit_code, 0) << printed.err;
    EXPECT_EQ(printed.out, "");
    const CliResult exported =
        run_cli({"export", "run.zvs", "--favourites", "-o", "kept.lpf"}, dir.path());
    EXPECT_EQ(exported.exit_code, 1);
    EXPECT_NE(exported.err.find("keeps no favourites"), std::string::npos) << exported.err;
    // Asks for the file itself, because read_file gives an empty string for a missing file and
    // could not tell it from an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("kept.lpf")));
}

// The folder holds no session, so the arguments alone must lead to exit code 2, apart from the 1
// given for a session without favourites. The last two cases show that --favourites excludes
// --generation and takes no value.
TEST(Favourites, UsageFaultsAreRefused) {
    ScratchDir dir;
    const std::vector<std::vector<std::string>> faults{
        {"favourites"},
        {"favourites", "a.zvs", "b.zvs"},
        {"export", "run.zvs", "--favourites", "--generation", "1", "-o", "kept.lpf"},
        {"export", "run.zvs", "--favourites=yes", "-o", "kept.lpf"},
    };
    for (const std::vector<std::string>& args : faults) {
        EXPECT_EQ(run_cli(args, dir.path()).exit_code, 2) << args.back();
    }
}

} // namespace
