#pragma once
// A program tree laid out once as a flat list of instructions for one run, so
// that the run follows a pointer through an array instead of pointers through
// the tree. Running the list does exactly what walking the tree does: the same
// terminals in the same order, the same loop passes and repeat counts, the
// same choices at IF nodes and the same error lines for damaged nodes, each
// time the walk would meet them.

#include "programs/tree.h"

#include <cstdint>
#include <vector>

struct TurtleInstr {
    enum Kind : std::uint8_t {
        // Terminals, one step each unless said otherwise.
        PenUp,
        PenDown,
        Forward, // amount: distance
        Turn,    // amount: degrees, negative to the left
        Colour,  // channel 0 red, 1 green, 2 blue; amount: step
        Step,    // a terminal code that does nothing but count
        // Two moves in one instruction, two steps: the first's amount in
        // amount, the second's in target.
        TurnTurn,
        TurnForward,
        ForwardTurn,
        ForwardForward,
        // Control.
        RepeatCount, // a REPEAT with no children: target is its count
        LoopBegin,   // target is the count; the children follow
        LoopEnd,     // target is the index of the loop's first child
        IfPenUp,     // target is the index of the second child's code
        IfPenDown,
        Jump, // to target
        // Damaged nodes: the walk's error line, and nothing else.
        ReportChildCount, // target: the IF's child count
        ReportNullChild,  // target: the child's index
        // Written by a run over the terminal where the step limit stops it.
        Stop,
        End, // the last instruction
    } kind;
    std::uint8_t channel;
    std::int16_t amount;
    std::int32_t target;
    // Where a straight line of terminals (up to the next control
    // instruction) is entered, after a control instruction or by a jump: the
    // steps from here to the line's end; 0 for every other instruction. A
    // run counts and checks a line's steps once, where it enters the line.
    std::int32_t line_steps;
};

// The steps a terminal instruction takes.
constexpr int instr_steps(TurtleInstr::Kind kind) {
    return kind >= TurtleInstr::TurnTurn ? 2 : 1;
}

// The code of the tree for runs of at most max_steps steps, replacing what
// code held: a Jump to 1, which enters the first line, the tree's code (none
// for no tree), and End. Where a run could only get having taken max_steps
// steps, a terminal that stops it ends the branch, and the rest of the
// branch's nodes are left out.
void compile_turtle_code(const Tree& tree, std::int64_t max_steps, std::vector<TurtleInstr>* code);
