/*
 * Lists the terminals that a program tree executes, then replays that list without the tree.
 * trace_terminals has a Tracer walk the tree, which settles repeats and pen tests into one plain
 * sequence, and action_of turns each terminal into a small record. run_flat takes the finished
 * list and keeps the position, heading, bounds and counters. The step limit applies only while
 * tracing; the replay applies whatever the list holds.
 */
#include "bench/terminal_trace.h"

#include "interp/heading_trig.h"
#include "interp/round_coordinate.h"
#include "programs/ops.h"

namespace {

// An op without an entry counts as a Block and falls to the default, so it gives Nothing but still
// takes a place in the list.
FlatAction action_of(int op) {
    const OpEntry* entry = op_entry(op);
    const auto amount = static_cast<std::int16_t>(entry ? entry->operand : 0);
    switch (entry ? entry->kind : OpKind::Block) {
    case OpKind::PenUp:
        return {FlatAction::PenUp, 0, 0};
    case OpKind::PenDown:
        return {FlatAction::PenDown, 0, 0};
    case OpKind::Forward:
        return {FlatAction::Forward, 0, amount};
    case OpKind::Turn:
        return {FlatAction::Turn, 0, amount};
    case OpKind::Colour:
        return {FlatAction::Colour, static_cast<std::int8_t>(entry->channel), amount};
    default:
        return {FlatAction::Nothing, 0, 0};
    }
}

struct Tracer {
    std::int64_t max_steps = 0;
    std::int64_t steps = 0;
    bool pen_up = false;
    std::vector<FlatAction> actions;

    // False means only that the step limit was hit, and it must pass up through every level to
    // stop the walk; a node that runs nothing returns true.
    bool visit(const Tree& tree, int at) {
        const TreeNode& node = tree[at];
        if (node.kind == TERMINAL) {
            // With max_steps 3 the fourth terminal makes steps 4 and is refused, so the list holds
            // 3 actions.
            if (++steps > max_steps) {
                return false;
            }
            // The pen is followed here because the tests below depend on it; the flat list has no
            // tests left.
            if (node.op == PEN_UP || node.op == PEN_DOWN) {
                pen_up = node.op == PEN_UP;
            }
            actions.push_back(action_of(node.op));
            return true;
        }
        if (node.kind != FUNCTION) {
            return true;
        }
        if (node.op == IF_PEN_UP || node.op == IF_PEN_DOWN) {
            if (node.children < 2) {
                return true;
            }
            const bool first = node.op == IF_PEN_UP ? pen_up : !pen_up;
            const int child =
                first ? Tree::first_child(at) : tree.next_sibling(Tree::first_child(at));
            return visit(tree, child);
        }
        const OpEntry* entry = op_entry(node.op);
        // A repeat of 4 over two terminals adds 8 actions; any other function goes through its
        // children once.
        const int count = entry && entry->kind == OpKind::Repeat ? entry->operand : 1;
        for (int r = 0; r < count && node.children > 0; ++r) {
            for (int c = Tree::first_child(at); c < tree.end(at); c = tree.next_sibling(c)) {
                if (!visit(tree, c)) {
                    return false;
                }
            }
        }
        return true;
    }
};

} // namespace

std::vector<FlatAction> trace_terminals(const Tree& program, std::int64_t max_steps) {
    Tracer tracer;
    tracer.max_steps = max_steps;
    if (program) {
        tracer.visit(program, 0);
    }
    // A member of a local is not moved implicitly on return, so without the move the whole list
    // would be copied.
    return std::move(tracer.actions);
}

FlatResult run_flat(const std::vector<FlatAction>& actions) {
    FlatResult r{};
    int* channels[] = {&r.red, &r.green, &r.blue};
    const HeadingTrigTable& trig = heading_trig_table();
    for (const FlatAction& a : actions) {
        switch (a.kind) {
        case FlatAction::PenUp:
            r.pen_up = 1;
            break;
        case FlatAction::PenDown:
            r.pen_up = 0;
            break;
        case FlatAction::Forward: {
            const HeadingTrig& t = trig.entries[r.heading + kTableHeadingLimit];
            r.x += t.cos * a.amount;
            r.y += t.sin * a.amount;
            // Only the bounds use rounded values; x and y stay unrounded so that errors do not add
            // up from move to move.
            const int x = round_coordinate(r.x);
            const int y = round_coordinate(r.y);
            r.bounds.right = x > r.bounds.right ? x : r.bounds.right;
            r.bounds.left = x < r.bounds.left ? x : r.bounds.left;
            r.bounds.bottom = y > r.bounds.bottom ? y : r.bounds.bottom;
            r.bounds.top = y < r.bounds.top ? y : r.bounds.top;
            r.fwd_distance += a.amount;
            break;
        }
        case FlatAction::Turn:
            ++r.turns;
            r.heading += a.amount;
            // Exactly 360 or -360 stays as it is: 350 + 30 becomes 20 and counts a loop, 350 + 10
            // stays 360 and counts none.
            if (r.heading > 360) {
                r.heading -= 360;
                ++r.loops;
            } else if (r.heading < -360) {
                r.heading += 360;
                ++r.loops;
            }
            break;
        // The mask wraps a channel within 0 to 255: 250 + 10 gives 4.
        case FlatAction::Colour:
            *channels[a.channel] = (*channels[a.channel] + a.amount) & 0xFF;
            ++r.color_changes;
            break;
        case FlatAction::Nothing:
            break;
        }
    }
    inset_rect(&r.bounds, -2, -2);
    return r;
}
