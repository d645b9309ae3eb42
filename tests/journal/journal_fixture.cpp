/*
 * Builds small populations whose fitness and parents follow fixed rules, records them in a journal
 * and turns them into texts that can be compared. The random draws depend on the order of calls on
 * one stream, and record() makes the same calls with or without a journal, so a run without one
 * gives the texts to hold a journal's contents against. in_child() stands apart and runs a
 * function in a forked process.
 */
#include "tests/journal/journal_fixture.h"

#include "evolve/genetic_ops.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "programs/writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

PopParams small_params(int turtles) {
    PopParams params = default_pop_params();
    params.pop_size = turtles;
    return params;
}

PopulationPtr grown_population(RandomStream& random, const PopParams& params) {
    PopulationPtr pop = new_population(params);
    random_population(random, pop.get());
    for (int i = 0; i < pop->params.pop_size; ++i) {
        pop->lifers[i].fitness = i;
        // Spreads the scores from 0 to 1: with 8 lifers, lifer 7 gets 7 / 7. The population needs
        // at least two lifers, or this divides by zero.
        pop->lifers[i].scaled_fitness = i / static_cast<double>(pop->params.pop_size - 1);
    }
    return pop;
}

PopulationPtr bred_from(RandomStream& random, const Population& parents, Lineage* lineage) {
    PopParams params = small_params(parents.params.pop_size);
    PopulationPtr next = new_population(params);
    lineage->assign(static_cast<std::size_t>(parents.params.pop_size), Parentage{});
    for (int i = 0; i < parents.params.pop_size; ++i) {
        // With 8 lifers the first parents are 1, 4, 7, 2, 5, 0, 3, 6. The second parent is only
        // noted in the lineage; nothing is copied from it.
        const int a = (i * 3 + 1) % parents.params.pop_size;
        next->lifers[i].program = Tree(parents.lifers[a].program);
        const bool grown =
            i % 2 == 1 && mutate_program(random, &next->lifers[i].program, 3, params.max_child,
                                         params.pfnode, params.pcolor) != 0;
        next->lifers[i].fitness = parents.lifers[a].fitness + 1;
        next->lifers[i].scaled_fitness = parents.lifers[a].scaled_fitness;
        (*lineage)[static_cast<std::size_t>(i)] = {LiferOrigin::Bred, a,
                                                   (a + 1) % parents.params.pop_size, false, grown};
    }
    return next;
}

std::vector<std::string> texts_of(const Population& pop) {
    std::vector<std::string> texts;
    for (int i = 0; i < pop.params.pop_size; ++i) {
        texts.push_back(pop.lifers[i].program ? expr_line_text(pop.lifers[i].program) : "");
    }
    return texts;
}

std::vector<std::string> texts_of(const StateRecord& state) {
    std::vector<std::string> texts;
    for (const LiferRecord& lifer : state.lifers) {
        texts.push_back(lifer.program ? *lifer.program : "");
    }
    return texts;
}

std::vector<std::string> record(SessionJournal* journal, int count,
                                std::vector<std::vector<std::string>>* texts) {
    RandomStream random;
    random.seed_random(0.5);
    PopulationPtr pop = grown_population(random, small_params(48));
    std::vector<std::string> failures;
    const auto flush = [&] {
        if (std::string reason = journal ? journal->flush() : ""; !reason.empty()) {
            failures.push_back(reason);
        }
    };
    if (journal) {
        journal->record_created({*pop, {}, -1});
    }
    flush();
    texts->push_back(texts_of(*pop));
    for (int g = 1; g <= count; ++g) {
        Lineage lineage;
        PopulationPtr next = bred_from(random, *pop, &lineage);
        if (journal) {
            journal->record_bred({*next, {}, -1}, lineage);
        }
        flush();
        texts->push_back(texts_of(*next));
        pop = std::move(next);
    }
    return failures;
}

int in_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and stdio buffers the child took over from the test
        // program.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 100 plus its number, 109 for SIGKILL, so body should keep
    // its own codes below 100.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
