#include "tests/journal/journal_fixture.h"

#include "evolve/genetic_ops.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "programs/writer.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

PopParams small_params(int turtles) {
    PopParams params = default_pop_params();
    params.pop_size = turtles;
    return params;
}

PopulationPtr grown_population(RandomStream& random, const PopParams& params) {
    PopulationPtr pop(new_population(params));
    random_population(random, pop.get());
    for (int i = 0; i < pop->pop_size; ++i) {
        pop->lifers[i].fitness = i;
        pop->lifers[i].scaled_fitness = i / static_cast<double>(pop->pop_size - 1);
    }
    return pop;
}

PopulationPtr bred_from(RandomStream& random, const Population& parents, Lineage* lineage) {
    PopParams params = small_params(parents.pop_size);
    PopulationPtr next(new_population(params));
    lineage->assign(static_cast<std::size_t>(parents.pop_size), Parentage{});
    for (int i = 0; i < parents.pop_size; ++i) {
        const int a = (i * 3 + 1) % parents.pop_size;
        set_lifer_program(&next->lifers[i], copy_expr_tree(parents.lifers[a].program));
        const bool grown =
            i % 2 == 1 && mutate_program(random, &next->lifers[i].program, 3, params.max_child,
                                         params.pfnode, params.pcolor) != 0;
        next->lifers[i].fitness = parents.lifers[a].fitness + 1;
        next->lifers[i].scaled_fitness = parents.lifers[a].scaled_fitness;
        (*lineage)[static_cast<std::size_t>(i)] = {LiferOrigin::Bred, a, (a + 1) % parents.pop_size,
                                                   false, grown};
    }
    return next;
}

std::vector<std::string> texts_of(const Population& pop) {
    std::vector<std::string> texts;
    for (int i = 0; i < pop.pop_size; ++i) {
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

std::string sqlite_shell(const std::string& path, const std::string& sql) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execlp("sqlite3", "sqlite3", "-batch", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const bool sent = write(in[1], sql.data(), sql.size()) == static_cast<ssize_t>(sql.size());
    close(in[1]);
    std::string text;
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = read(out[0], buffer.data(), buffer.size())) > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(sent && WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql;
    return text;
}
