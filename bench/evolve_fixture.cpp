/*
 * Prepares one scored generation and breeds from it as often as asked. The public constructors
 * fill base and score it, after the private one has allocated the populations and cells. Each run
 * method then works on its own copy of the start stream, so that repeated runs draw the same
 * numbers.
 */
#include "bench/evolve_fixture.h"

#include "bench/sized_params.h"
#include "evolve/breed.h"
#include "evolve/fitness.h"
#include "evolve/grow.h"
#include "journal/session_file.h"

EvolveFixture::EvolveFixture(const PopParams& sized) : params(sized) {
    base = new_population(params);
    buffers[0] = new_population(params);
    buffers[1] = new_population(params);
    // Sized in full before any address is taken: growing the vector later would leave
    // cell_pointers dangling.
    cells.resize(static_cast<std::size_t>(params.pop_size));
    for (CellImage& cell : cells) {
        cell_pointers.push_back(&cell);
    }
    start.seed_random(0.5);
}

EvolveFixture::EvolveFixture(int lifers, int threads) : EvolveFixture(sized_defaults(lifers)) {
    random_population(start, base.get());
    score_population(base.get(), scoring(), threads);
}

EvolveFixture::EvolveFixture(const StateRecord& state, const PopParams& session_params, int threads)
    : EvolveFixture(session_params) {
    fill_population(state, base.get());
    score_population(base.get(), scoring(), threads);
}

void EvolveFixture::breed_only(int threads) {
    RandomStream random = start;
    scale_population(base.get());
    // The buffer still holds the children of the previous call, which must go before it is filled
    // again.
    free_population_programs(buffers[0].get());
    breed_population(random, *base, buffers[0].get(), threads);
}

void EvolveFixture::evolve(int generations, int threads) {
    RandomStream random = start;
    EvolutionDriver driver(random, threads);
    Population* current = base.get();
    Population* other = buffers[0].get();
    // Bred apart from the rest so that base can leave the rotation: buffers[1] takes its place as
    // the next target. With 5 generations this call only measures the first, and the call below
    // breeds the other 4.
    driver.evolve(current, other, 1, {}, generations == 1 ? scoring() : measure_only());
    other = buffers[1].get();
    driver.evolve(current, other, generations - 1, {}, scoring());
}

void EvolveFixture::five_evolves(int threads) {
    RandomStream random = start;
    EvolutionDriver driver(random, threads);
    Population* current = base.get();
    Population* other = buffers[0].get();
    driver.evolve(current, other, 1, {}, scoring());
    other = buffers[1].get();
    // Starts at 1 because the first of the five Evolves is the call above.
    for (int e = 1; e < 5; ++e) {
        driver.evolve(current, other, 1, {}, scoring());
    }
}
