// A long session: a population window of 48 lifers through cycles of Evolve,
// Revert, Mutate, Copy and Paste. Every lifer keeps a well-formed program and
// a picture; the sanitizer build finds any leak at exit, and the plain build
// checks that memory stays flat, but for what the programs themselves grow
// by. The plain build's suite runs the full session of 1000 cycles, about
// half a minute; the sanitizer build's, ten times slower, a short one.
// ZORVANE_SOAK_CYCLES sets another count.

#include "programs/tree.h"
#include "resources/ids.h"
#include "tests/gui/command_fixture.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kTurtles = 48;
constexpr int kWarmUpCycles = 5;
constexpr long kMostGrowthKb = 16 * 1024;
// A node in its tree's vector and the vector's share of the allocator's
// overhead, generously.
constexpr long kBytesPerNode = 96;
#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryMeasurable = false; // the sanitizer's quarantine holds freed memory
constexpr int kSuiteCycles = 25;
#else
constexpr bool kMemoryMeasurable = true;
constexpr int kSuiteCycles = 1000;
#endif

int soak_cycles() {
    const char* text = std::getenv("ZORVANE_SOAK_CYCLES");
    return text ? std::max(std::atoi(text), kWarmUpCycles + 1) : kSuiteCycles;
}

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

long nodes_held(const PopulationWindow& window) {
    long nodes = 0;
    for (const Population* pop : {window.cur_pop(), window.prev_pop()}) {
        for (int i = 0; i < pop->params.pop_size; ++i) {
            nodes += pop->lifers[i].program ? count_nodes(pop->lifers[i].program) : 0;
        }
    }
    return nodes;
}

class Soak : public CommandTest {};

TEST_F(Soak, EvolveRevertMutateCopyPasteKeepEveryLiferWhole) {
    window_ = open_logo_window(kTurtles, QSize(1220, 520)); // all 48 cells in view
    ASSERT_NE(window_, nullptr);
    LogCapture log; // the reader's and interpreter's lines, not the test's output
    const int cycles = soak_cycles();
    long settled_kb = 0;
    long settled_nodes = 0;
    long most_nodes = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        ASSERT_TRUE(choose(res::kCmdEvolve));
        ASSERT_TRUE(choose(res::kCmdRevert));
        click_cell(cycle % kTurtles);
        ASSERT_TRUE(choose(res::kCmdMutate));
        ASSERT_TRUE(choose(res::kCmdCopy));
        click_cell((cycle * 7 + 3) % kTurtles);
        ASSERT_TRUE(choose(res::kCmdPaste));
        ASSERT_EQ(lifer_fault(*window_->cur_pop()), "") << "cycle " << cycle;
        for (int i = 0; i < kTurtles; ++i) {
            ASSERT_FALSE(window_->cell_pictures()[i].isNull())
                << "cycle " << cycle << " cell " << i;
        }
        ASSERT_EQ(alerts, std::vector<std::string>{}) << "cycle " << cycle;
        most_nodes = std::max(most_nodes, nodes_held(*window_));
        if (cycle == kWarmUpCycles) {
            settled_kb = resident_kb();
            settled_nodes = most_nodes;
        }
        log.clear();
    }
    if (kMemoryMeasurable) {
        const long programs_kb = (most_nodes - settled_nodes) * kBytesPerNode / 1024;
        EXPECT_LE(resident_kb() - settled_kb, kMostGrowthKb + programs_kb)
            << "after " << cycles << " cycles, programs grown by " << programs_kb << " kB";
    }
}

} // namespace
