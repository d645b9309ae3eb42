#pragma once
// A scored generation at the default settings (but its size) and the buffers
// to breed from it, so that every Evolve from it does the same work.

#include "evolve/evolution_driver.h"
#include "journal/session_records.h"

#include <vector>

struct EvolveFixture {
    PopParams params;
    RandomStream start;
    PopulationPtr base;
    PopulationPtr buffers[2];
    std::vector<CellImage> cells;
    std::vector<CellImage*> cell_pointers;

    // A grown generation from seed 0.5.
    EvolveFixture(int lifers, int threads);
    // A session's state, at the session's settings, with the stream at 0.5.
    EvolveFixture(const StateRecord& state, const PopParams& session_params, int threads);

    Scoring scoring() { return {TurtleStart{}, cell_pointers.data()}; }
    Scoring measure_only() { return {TurtleStart{}, nullptr}; }

    // Breeding alone: its draws stay on one thread, in the random stream's
    // order; the children are built on all of them.
    void breed_only(int threads);
    // The driver's Evolve from base: pictures only of the last generation,
    // the others scored by a measure run alone. The first generation is bred
    // from base into a buffer and from then on the two buffers take turns,
    // so that base is never written and every iteration does the same work.
    void evolve(int generations, int threads);
    // Five Evolves one after the other, each with its pictures.
    void five_evolves(int threads);

private:
    explicit EvolveFixture(const PopParams& sized);
};
