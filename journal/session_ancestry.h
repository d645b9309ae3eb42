#pragma once
// Where a lifer came from: its ancestors in each earlier generation, in the
// state their children were bred from, back to the generation it all
// started with.

#include "journal/session_file.h"

#include <vector>

struct AncestorGeneration {
    StateRecord state;       // the lifer's own newest state first, then the parents' states
    std::vector<int> lifers; // the ancestors in it, in lifer order
};

// The lifer, then every generation of its ancestors; throws SessionError
// for a generation or lifer the session does not hold.
std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer);
