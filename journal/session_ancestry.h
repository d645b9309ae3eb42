#pragma once
// Where a lifer came from: its ancestors in each earlier generation, in the
// state their children were bred from, back to the generation it all
// started with.

#include "journal/session_file.h"

#include <vector>

// The lifers of the generation before whose programs this one is made of:
// both parents (one when the pair is one lifer twice) for a crossed child,
// the one its copy was taken from for any other bred child (a grown subtree
// or Mutate Turtle changes its program but not whose it is), none for a
// fresh, pasted or loaded program. Every pair draws two parents, so the
// parentage keeps a partner that gave a copy nothing.
std::vector<int> inherited_parents(const Parentage& parentage);

struct AncestorGeneration {
    StateRecord state;       // the lifer's own newest state first, then the parents' states
    std::vector<int> lifers; // the ancestors in it, in lifer order
};

// The lifer, then every generation of its ancestors through the parents each
// inherits from; throws SessionError for a generation or lifer the session
// does not hold.
std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer);
