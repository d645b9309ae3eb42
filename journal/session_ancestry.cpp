/*
 * Walks a lifer's ancestry backwards, one generation at a time. The constructor loads the newest
 * state of the starting generation without texts. Each next() hands out the state it holds, loads
 * the state that generation was bred from, and replaces the wanted set with the parents its
 * ancestors inherit from. The walk ends when there is no earlier state or nothing was inherited.
 */
#include "journal/session_ancestry.h"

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

// snapshot_ is declared before state_, so the read transaction is already open when the first
// state is read.
AncestryWalk::AncestryWalk(SessionReader& reader, int generation, int lifer, Texts texts)
    : reader_(reader), snapshot_(reader.snapshot()), texts_(texts),
      state_(reader.newest_state(generation, Texts::None)), wanted_{lifer} {
    if (lifer < 0 || lifer >= static_cast<int>(state_->lifers.size())) {
        throw SessionError("generation " + std::to_string(generation) + " has no lifer " +
                           std::to_string(lifer));
    }
}

std::optional<AncestorGeneration> AncestryWalk::next() {
    if (!state_ || wanted_.empty()) {
        return std::nullopt;
    }
    AncestorGeneration ancestors{std::move(*state_), {wanted_.begin(), wanted_.end()}};
    // Moving out leaves the optional engaged. Emptied here, it makes a later next() end the walk
    // if a read below throws, instead of handing out a moved-from state.
    state_.reset();
    if (texts_ == Texts::All) {
        reader_.read_texts(ancestors.state, ancestors.lifers);
    }
    // A set, since siblings share parents: if lifers 2 and 5 both come from 7, then 7 is wanted
    // once.
    std::set<int> parents;
    for (const int i : ancestors.lifers) {
        const std::vector<int> inherited =
            inherited_parents(ancestors.state.lifers[static_cast<std::size_t>(i)].parentage);
        parents.insert(inherited.begin(), inherited.end());
    }
    state_ = reader_.parent_state(ancestors.state.generation, Texts::None);
    wanted_ = std::move(parents);
    if (texts_ == Texts::All) {
        // A walk back asks for these texts again only where a parent holds
        // the same program (a copy); the room is for the bases it needs next.
        std::set<std::int64_t> next;
        for (const int i : wanted_) {
            if (const auto& id = state_ ? state_->lifers[static_cast<std::size_t>(i)].program_id
                                        : std::nullopt) {
                next.insert(*id);
            }
        }
        // With no earlier state, next is empty and all of this generation's texts are given up.
        std::vector<std::int64_t> done;
        for (const int i : ancestors.lifers) {
            const auto& id = ancestors.state.lifers[static_cast<std::size_t>(i)].program_id;
            if (id && next.count(*id) == 0) {
                done.push_back(*id);
            }
        }
        reader_.forget_texts(done);
    }
    return ancestors;
}

std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer,
                                               Texts texts) {
    std::vector<AncestorGeneration> ancestry;
    AncestryWalk walk(reader, generation, lifer, texts);
    while (std::optional<AncestorGeneration> ancestors = walk.next()) {
        ancestry.push_back(std::move(*ancestors));
    }
    return ancestry;
}
