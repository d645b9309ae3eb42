#include "journal/session_ancestry.h"

#include <set>

std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer) {
    StateRecord state = reader.newest_state(generation);
    if (lifer < 0 || lifer >= static_cast<int>(state.lifers.size())) {
        throw SessionError("generation " + std::to_string(generation) + " has no lifer " +
                           std::to_string(lifer));
    }
    std::vector<AncestorGeneration> ancestry;
    std::set<int> wanted{lifer};
    while (!wanted.empty()) {
        std::set<int> parents;
        for (const int i : wanted) {
            const Parentage& p = state.lifers[static_cast<std::size_t>(i)].parentage;
            for (const int parent : {p.parent_a, p.parent_b}) {
                if (parent >= 0) {
                    parents.insert(parent);
                }
            }
        }
        std::optional<StateRecord> parent_state = reader.parent_state(state.generation);
        ancestry.push_back({std::move(state), {wanted.begin(), wanted.end()}});
        if (!parent_state) {
            break;
        }
        state = std::move(*parent_state);
        wanted = std::move(parents);
    }
    return ancestry;
}
