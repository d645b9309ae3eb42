// zorvane-cli lineage holds what it is printing, not the whole ancestry: a
// session whose ancestors' texts come to far more than the tool may take
// is traced within that bound.

#include "cli_support.h"
#include "evolve/settings.h"
#include "journal/session_journal.h"
#include "programs/ops.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

constexpr int kLifers = 8;
constexpr int kGenerations = 160;
constexpr std::size_t kTextBytes = std::size_t{256} << 10;
// The lineage prints nearly every text: 8 x 161 x 256 KB, some 330 MB.
constexpr long kPeakBound = 224L << 20;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryMeasurable = false; // the sanitizers' shadow and quarantine are memory too
#else
constexpr bool kMemoryMeasurable = true;
#endif

// Lifer i of each generation is its parent i's text with a stamp of its own
// in the middle, so the file keeps it as a short difference.
std::string bred_text(const std::string& parent, int generation, int lifer) {
    std::string text = parent;
    const std::string stamp = "G" + std::to_string(generation) + "L" + std::to_string(lifer);
    const std::size_t at =
        (static_cast<std::size_t>(generation) * 997 + lifer * 131) % (text.size() - stamp.size());
    text.replace(at, stamp.size(), stamp);
    return text;
}

TEST(LineageMemory, ALongLineageIsPrintedWithinItsBound) {
    ScratchDir folder;
    const std::string path = folder.file("long.zvs");
    {
        PopParams params = default_pop_params();
        params.pop_size = kLifers;
        SessionJournal journal(path, {params, std::nullopt});
        const PopulationPtr pop = new_population(params);
        for (int i = 0; i < kLifers; ++i) {
            pop->lifers[i].program = tree(FWD_10);
        }
        ProgramTexts texts(kLifers);
        std::string first(kTextBytes, 'x');
        for (int i = 0; i < kLifers; ++i) {
            texts[static_cast<std::size_t>(i)] =
                std::make_shared<const std::string>(bred_text(first, 0, i));
        }
        journal.record_created({*pop, {}, -1, &texts});
        // Each lifer crossed from its own parent and the next: from the
        // eighth generation back all 8 are ancestors.
        Lineage lineage;
        for (int i = 0; i < kLifers; ++i) {
            lineage.push_back({LiferOrigin::Bred, i, (i + 1) % kLifers, true, false});
        }
        for (int g = 1; g <= kGenerations; ++g) {
            for (auto& text : texts) {
                text = std::make_shared<const std::string>(
                    bred_text(*text, g, static_cast<int>(&text - texts.data())));
            }
            journal.record_bred({*pop, {}, -1, &texts}, lineage);
            ASSERT_EQ(journal.flush(), "");
        }
        journal.record_closed();
        ASSERT_EQ(journal.flush(), "");
    }
    const pid_t child =
        start_cli({"lineage", path, "--generation", std::to_string(kGenerations), "--lifer", "0"},
                  folder.path());
    ASSERT_GT(child, 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (kMemoryMeasurable) {
        EXPECT_LT(usage.ru_maxrss * 1024L, kPeakBound)
            << usage.ru_maxrss / 1024 << " MB at its peak";
    }
}

} // namespace
