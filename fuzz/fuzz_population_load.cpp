// A population file's text loaded into a population of 48. Every lifer ends
// with a well-formed program; the first count lifers got
// new trees and the rest kept theirs; and saving the population and loading
// the file into a second one gives equal programs.

#include "evolve/population.h"
#include "fuzz/fuzz_text.h"
#include "fuzz/readable_tree.h"
#include "output/pop_file.h"
#include "programs/reader.h"
#include "programs/tree_check.h"

namespace {

constexpr int kTurtles = 48;

// A population of kTurtles whose every lifer holds a lone FWD_1.
PopulationPtr filled_population() {
    PopParams params{};
    params.pop_size = kTurtles;
    PopulationPtr population = new_population(params);
    if (!population) {
        std::abort();
    }
    for (int i = 0; i < kTurtles; ++i) {
        population->lifers[i].program = parse_expr("( FWD_1 )");
    }
    return population;
}

// A lifer's nodes, by where they lie: a program loaded in its place is read
// while the one it held still lives, so it lies elsewhere.
using HeldNodes = std::vector<const TreeNode*>;

void check_lifers(const Population& population, const HeldNodes& before, int count) {
    if (count < 0 || count > kTurtles) {
        property_failed("load_pop_text counted " + std::to_string(count));
    }
    for (int i = 0; i < kTurtles; ++i) {
        const Lifer& lifer = population.lifers[i];
        std::string why;
        if (!check_tree(lifer.program, &why)) {
            property_failed("lifer " + std::to_string(i) + ": " + why);
        }
        if ((lifer.program.nodes().data() == before[i]) != (i >= count)) {
            property_failed("lifer " + std::to_string(i) + " of " + std::to_string(count) +
                            " loaded has the wrong program");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_error_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const PopulationPtr population = filled_population();
    HeldNodes before;
    for (int i = 0; i < kTurtles; ++i) {
        before.push_back(population->lifers[i].program.nodes().data());
    }
    const int count = load_pop_text(text.data(), text.data() + size, population.get());
    check_lifers(*population, before, count);

    bool readable = true;
    for (int i = 0; i < kTurtles; ++i) {
        readable = readable && reads_back_whole(population->lifers[i].program);
    }
    if (readable) {
        std::string saved = written_text([&](std::FILE* s) { write_pop(s, *population); });
        const PopulationPtr reloaded = filled_population();
        const int reloaded_count =
            load_pop_text(saved.data(), saved.data() + saved.size(), reloaded.get());
        for (int i = 0; i < kTurtles; ++i) {
            if (!trees_equal(population->lifers[i].program, reloaded->lifers[i].program)) {
                property_failed("lifer " + std::to_string(i) + " does not load back from:\n" +
                                saved);
            }
        }
        if (reloaded_count != kTurtles) {
            property_failed("a saved population of 48 loads " + std::to_string(reloaded_count));
        }
    }
    return 0;
}
