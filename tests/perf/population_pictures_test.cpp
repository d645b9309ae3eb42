// Pictures of a whole population on several threads: each lifer's pixels and
// fitness are those of its own cell picture, whatever the thread count.

#include "evolve/evolution_driver.h"
#include "evolve/settings.h"
#include "interp/cell_picture.h"
#include "tests/perf/corpus.h"
#include "tests/perf/qpainter_reference.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A population holding copies of the corpus programs.
class CorpusPopulation : public ::testing::Test {
protected:
    void SetUp() override {
        PopParams params = default_pop_params();
        params.pop_size = static_cast<int>(corpus().entries.size()) + 2;
        pop = new_population(params);
        for (std::size_t i = 0; i < corpus().entries.size(); ++i) {
            pop->lifers[i].program = Tree(corpus().entries[i].program);
        }
        // The last two never got a program, as in a buffer never bred.
    }

    struct Outcome {
        std::vector<CellImage> cells;
        std::vector<double> fitness;
    };

    Outcome run(int threads, bool pictures) {
        Outcome outcome;
        outcome.cells.resize(static_cast<std::size_t>(pop->params.pop_size));
        std::vector<CellImage*> cells;
        for (CellImage& cell : outcome.cells) {
            // Every third lifer has no cell to draw into: fitness alone.
            cells.push_back(cells.size() % 3 == 2 ? nullptr : &cell);
        }
        score_population(pop.get(), {TurtleStart{}, pictures ? cells.data() : nullptr}, threads);
        for (int i = 0; i < pop->params.pop_size; ++i) {
            outcome.fitness.push_back(pop->lifers[i].fitness);
            pop->lifers[i].fitness = -1;
        }
        return outcome;
    }

    PopulationPtr pop;
};

// One lifer at a time, the way cell_picture_test checks against the
// straightforward cells.
TEST_F(CorpusPopulation, EveryLiferMatchesItsOwnCellPicture) {
    const Outcome outcome = run(4, true);
    MoveLog log;
    CellImage expected;
    for (int i = 0; i < pop->params.pop_size; ++i) {
        SCOPED_TRACE(i);
        TurtleResult alone = unmoved_turtle(TurtleStart{});
        if (pop->lifers[i].program) {
            alone = make_cell_picture(TurtleStart{}, pop->lifers[i].program, &log, &expected);
        } else {
            fill_cell(&expected, kCellWhite);
        }
        ASSERT_EQ(outcome.fitness[i], evaluate_fitness(alone.counters, pop->params.multipliers));
        if (i % 3 != 2) {
            ASSERT_TRUE(cell_as_image(outcome.cells[i]) == cell_as_image(expected));
        }
    }
}

TEST_F(CorpusPopulation, ResultsDoNotDependOnTheThreadCount) {
    const Outcome one = run(1, true);
    for (int threads : {3, 16}) {
        SCOPED_TRACE(threads);
        const Outcome many = run(threads, true);
        ASSERT_EQ(many.fitness, one.fitness);
        for (int i = 0; i < pop->params.pop_size; ++i) {
            ASSERT_TRUE(i % 3 == 2 || cell_as_image(many.cells[i]) == cell_as_image(one.cells[i]))
                << i;
        }
    }
}

TEST_F(CorpusPopulation, FitnessAloneEqualsTheFitnessOfThePictures) {
    const Outcome pictures = run(3, true);
    const Outcome measured = run(3, false);
    EXPECT_EQ(measured.fitness, pictures.fitness);
}

} // namespace
