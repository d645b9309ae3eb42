/*
 * Frees the programs first, as that call still needs the population.
 */
#include "tests/support/test_records.h"

void PopulationDeleter::operator()(Population* pop) const {
    free_population_programs(pop);
    free_population(pop);
}
