#pragma once
// The one place a generation is made: the retire step, scaling, breeding,
// scoring on every core (a measure run of every lifer, or that and its cell
// picture) and scaling again. The population window and the tool both evolve
// through it. It keeps no population: the caller holds the two buffers (the
// shown generation and the one bred into) and hands them in, as raw pointers
// or owning handles, and the driver swaps them as breeding moves on.

#include "evolve/breed.h"
#include "evolve/fitness.h"
#include "evolve/lineage.h"
#include "evolve/population.h"
#include "evolve/program_texts.h"
#include "evolve/random.h"
#include "interp/cell_raster.h"
#include "interp/turtle.h"
#include "parallel/parallel_for.h"

#include <functional>
#include <span>
#include <utility>

// What scoring works with besides the population's own fitness weights: the
// turtle every run starts from, and the cells to draw into: null to measure
// only, else one entry per lifer, a null entry leaving that cell alone (its
// lifer is scored all the same). When texts is set, scoring also leaves there
// each lifer's one-line program text (null for no program), made while its
// tree is in the cache, for the journal.
struct Scoring {
    TurtleStart start;
    CellImage* const* cells;
    ProgramTexts* texts = nullptr;
};

// Every lifer's fitness from its run, and its picture with cells, shared out
// among threads (each with its own scratch space; the results do not depend
// on their number), then the scaling. Draws nothing from the
// random stream.
void score_population(Population* pop, const Scoring& scoring, int threads = hardware_threads());

class EvolutionDriver {
public:
    // Called after each generation is scored and scaled.
    using GenerationDone = std::function<void(const Population& generation)>;

    explicit EvolutionDriver(RandomStream& random, int threads = hardware_threads())
        : random_(random), threads_(threads) {}

    // Every lifer's fitness (and its picture, with cells), then the scaling.
    // Also what a population needs after it is created or loaded.
    void score(Population* pop, const Scoring& scoring) const {
        score_population(pop, scoring, threads_);
    }

    // The retire step: each listed lifer gets fitness 0, so that its
    // partners in the next breeding are, in effect, the live ones. The caller
    // then holds them all live again.
    static void retire(Population* pop, std::span<const int> retired);

    // Evolve: the retire step, then `generations` times scaling, breeding
    // from current into other, the swap, scoring and scaling. Only the last
    // generation is drawn into the cells; the ones before are measured only.
    template <class Holder>
    void evolve(Holder& current, Holder& other, int generations, std::span<const int> retired,
                const Scoring& scoring, const GenerationDone& done = {}) {
        if (generations < 1) {
            return;
        }
        retire(&*current, retired);
        for (int g = 0; g < generations; ++g) {
            breed(*current, &*other);
            std::swap(current, other);
            const bool last = g == generations - 1;
            score(&*current, {scoring.start, last ? scoring.cells : nullptr, scoring.texts});
            if (done) {
                done(*current);
            }
        }
    }

    // True when other holds a generation to go back to.
    static bool can_revert(const Population& other);

    // Revert: the retire step on the shown generation, the swap, and the
    // generation now shown scored and drawn afresh. Nothing when there is
    // nothing to go back to.
    template <class Holder>
    void revert(Holder& current, Holder& other, std::span<const int> retired,
                const Scoring& scoring) const {
        if (!can_revert(*other)) {
            return;
        }
        retire(&*current, retired);
        std::swap(current, other);
        score(&*current, scoring);
    }

    // Where each lifer of the generation last bred came from, one entry per
    // lifer; empty before the first breeding.
    const Lineage& lineage() const { return lineage_; }

private:
    // Scales parents, frees what next still holds and breeds into it.
    void breed(Population& parents, Population* next);

    RandomStream& random_;
    int threads_;
    Lineage lineage_;
};
