#pragma once
// Where a lifer came from: its ancestors in each earlier generation, in the
// state their children were bred from, back to the generation it all
// started with.

#include "journal/session_file.h"

#include <optional>
#include <set>
#include <vector>

// The lifers of the generation before whose programs this one is made of:
// both parents (one when the pair is one lifer twice) for a crossed child,
// the one its copy was taken from for any other bred child (a grown subtree
// or Mutate Turtle changes its program but not whose it is), none for a
// fresh, pasted or loaded program. Every pair draws two parents, so the
// parentage keeps a partner that gave a copy nothing.
std::vector<int> inherited_parents(const Parentage& parentage);

struct AncestorGeneration {
    // The lifer's own newest state first, then the parents' states; with
    // Texts::All only the ancestors' texts are read.
    StateRecord state;
    std::vector<int> lifers; // the ancestors in it, in lifer order
};

// The ancestry read as it is walked, a generation at a time, so that a long
// one is shown while the rest is still in the file and only one generation's
// texts are held.
class AncestryWalk {
public:
    // Throws SessionError for a generation or lifer the session does not hold.
    AncestryWalk(SessionReader& reader, int generation, int lifer, Texts texts);
    // The lifer, then each generation of its ancestors through the parents
    // each inherits from; none after the first generation. Throws SessionError.
    std::optional<AncestorGeneration> next();

private:
    SessionReader& reader_;
    // The walk sees one state of the file while a writer appends.
    const ReadTransaction snapshot_;
    Texts texts_;
    std::optional<StateRecord> state_;
    std::set<int> wanted_;
};

// The whole walk at once.
std::vector<AncestorGeneration> lifer_ancestry(SessionReader& reader, int generation, int lifer,
                                               Texts texts);
