#include "journal/session_ancestry.h"

#include <set>

std::vector<int> inherited_parents(const Parentage& parentage) {
    if (parentage.origin == LiferOrigin::Fresh || parentage.origin == LiferOrigin::Pasted ||
        parentage.origin == LiferOrigin::Loaded || parentage.parent_a < 0) {
        return {};
    }
    // carry_out_mate gives each child a copy of parent_a; only the crossing
    // brings in a subtree of parent_b.
    if (parentage.crossed && parentage.parent_b >= 0 && parentage.parent_b != parentage.parent_a) {
        return {parentage.parent_a, parentage.parent_b};
    }
    return {parentage.parent_a};
}

std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer) {
    const ReadTransaction snapshot = reader.snapshot();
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
            const std::vector<int> inherited =
                inherited_parents(state.lifers[static_cast<std::size_t>(i)].parentage);
            parents.insert(inherited.begin(), inherited.end());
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
