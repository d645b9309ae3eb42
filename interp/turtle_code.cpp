#include "interp/turtle_code.h"

#include "programs/ops.h"

#include <cassert>

namespace {

// What a terminal does, by the code's whole byte: codes below 0 or past 46
// only count as a step.
struct TerminalTable {
    TurtleInstr by_code[256];
    constexpr TerminalTable() : by_code{} {
        for (TurtleInstr& instr : by_code) {
            instr.kind = TurtleInstr::Step;
        }
        for (int code = 1; code <= kLastTerminalCode; ++code) {
            const OpEntry& op = *op_entry(code);
            TurtleInstr& instr = by_code[code];
            instr.kind = terminal_instr_kind(op.kind);
            instr.channel = static_cast<std::uint8_t>(op.channel);
            instr.amount = static_cast<std::int16_t>(op.operand);
        }
    }

    static constexpr TurtleInstr::Kind terminal_instr_kind(OpKind kind) {
        switch (kind) {
        case OpKind::PenUp:
            return TurtleInstr::PenUp;
        case OpKind::PenDown:
            return TurtleInstr::PenDown;
        case OpKind::Forward:
            return TurtleInstr::Forward;
        case OpKind::Turn:
            return TurtleInstr::Turn;
        case OpKind::Colour:
            return TurtleInstr::Colour;
        default:
            return TurtleInstr::Step;
        }
    }
};

constexpr TerminalTable kTerminals;

constexpr int kMostUnrolledSteps = 64;

// Work still to do, kept on the heap so that a tree as deep as the reader
// allows compiles without touching the call stack's limit.
struct Task {
    enum Kind { Node, NullChild, EndLoop, ElseBranch, EndIf } kind;
    const ExprNode* node; // Node, ElseBranch
    // NullChild: the child's index; EndLoop: where the loop's first child's
    // code starts; ElseBranch, EndIf: the instruction whose target to set.
    int index;
};

class Compiler {
public:
    int emit(TurtleInstr::Kind kind, int target) {
        end_line();
        code_->push_back({kind, 0, 0, target, 0});
        return here() - 1;
    }

    explicit Compiler(std::vector<TurtleInstr>* code) : code_(code) {
        tasks_.clear();
        entries_.clear();
    }

    void run(const ExprNode* root) {
        emit(TurtleInstr::Jump, 1);
        tasks_.push_back({Task::Node, root, 0});
        while (!tasks_.empty()) {
            const Task task = tasks_.back();
            tasks_.pop_back();
            switch (task.kind) {
            case Task::Node:
                node(task.node);
                break;
            case Task::NullChild:
                emit(TurtleInstr::ReportNullChild, task.index);
                break;
            case Task::EndLoop:
                emit(TurtleInstr::LoopEnd, task.index);
                break;
            case Task::ElseBranch:
                assert(task.index > 0 && task.index < here());
                (*code_)[static_cast<std::size_t>(task.index)].target = here() + 1;
                tasks_.push_back({Task::EndIf, nullptr, emit(TurtleInstr::Jump, 0)});
                child(task.node, 1);
                break;
            case Task::EndIf:
                assert(task.index > 0 && task.index < here());
                (*code_)[static_cast<std::size_t>(task.index)].target = here();
                land_here();
                break;
            }
        }
    }

private:
    std::vector<TurtleInstr>* code_;
    // Kept from one run to the next, as every run lays out its code.
    static inline thread_local std::vector<Task> tasks_;
    // Where the straight line being laid out can be entered (its first
    // instruction, and where a jump lands inside it: the end of an IF whose
    // else branch ends in terminals), each with the line's steps before it.
    struct Entry {
        int index;
        std::int32_t steps_before;
    };
    static inline thread_local std::vector<Entry> entries_;
    std::int32_t line_steps_ = 0;
    // The last instruction is a lone move that the next move may join.
    bool may_pair_ = false;

    // Gives each entry of the line its steps to the line's end.
    void end_line() {
        for (const Entry& entry : entries_) {
            assert(entry.steps_before <= line_steps_);
            if (entry.index < here()) {
                (*code_)[static_cast<std::size_t>(entry.index)].line_steps =
                    line_steps_ - entry.steps_before;
            }
        }
        entries_.clear();
        line_steps_ = 0;
        may_pair_ = false;
    }

    // A jump lands on the next instruction.
    void land_here() {
        if (!entries_.empty()) {
            entries_.push_back({here(), line_steps_});
        }
        may_pair_ = false;
    }

    void terminal(const TurtleInstr& instr) {
        if (entries_.empty()) {
            entries_.push_back({here(), 0});
        }
        ++line_steps_;
        const bool move = instr.kind == TurtleInstr::Turn || instr.kind == TurtleInstr::Forward;
        if (move && may_pair_) {
            TurtleInstr& first = code_->back();
            first.kind = first.kind == TurtleInstr::Turn
                             ? (instr.kind == TurtleInstr::Turn ? TurtleInstr::TurnTurn
                                                                : TurtleInstr::TurnForward)
                             : (instr.kind == TurtleInstr::Turn ? TurtleInstr::ForwardTurn
                                                                : TurtleInstr::ForwardForward);
            first.target = instr.amount;
            may_pair_ = false;
            return;
        }
        code_->push_back(instr);
        may_pair_ = move;
    }

    int here() const { return static_cast<int>(code_->size()); }

    static const TurtleInstr& terminal_instr(const ExprNode* node) {
        return kTerminals.by_code[static_cast<std::uint8_t>(node->op)];
    }

    // A loop whose children are all terminals runs each of them on every
    // pass, so no pass is empty and the passes may as well be laid out one
    // after the other: it counts its entry as a childless REPEAT does, and
    // needs no loop marks. Short loops only, as the code is laid out per run.
    static bool unrolls(const ExprNode* node, int count) {
        if (count * node->num_children > kMostUnrolledSteps) {
            return false;
        }
        for (int i = 0; i < node->num_children; ++i) {
            if (!node->children[i] || node->children[i]->kind != TERMINAL) {
                return false;
            }
        }
        return true;
    }

    // The child slot i of node: its code, or the walk's complaint when empty.
    void child(const ExprNode* node, int i) {
        const ExprNode* child = node->children[i];
        tasks_.push_back(child ? Task{Task::Node, child, 0} : Task{Task::NullChild, nullptr, i});
    }

    void node(const ExprNode* node) {
        if (!node) {
            return;
        }
        if (node->kind == TERMINAL) {
            terminal(terminal_instr(node));
            return;
        }
        if (node->kind != FUNCTION) {
            return;
        }
        const OpEntry* op = op_entry(node->op);
        const OpKind kind = op ? op->kind : OpKind::Block;
        if (kind == OpKind::IfPenUp || kind == OpKind::IfPenDown) {
            if (node->num_children < 2) {
                emit(TurtleInstr::ReportChildCount, node->num_children);
            } else if (!node->children) {
                emit(TurtleInstr::ReportNoChildren, 0);
            } else {
                const int test = emit(
                    kind == OpKind::IfPenUp ? TurtleInstr::IfPenUp : TurtleInstr::IfPenDown, 0);
                tasks_.push_back({Task::ElseBranch, node, test});
                child(node, 0);
            }
            return;
        }
        // A code no operation has runs its children once, as BLOCK does.
        const int count = kind == OpKind::Repeat ? op->operand : 1;
        const bool body = node->num_children > 0 && node->children;
        if (!body) {
            if (count > 1) {
                emit(TurtleInstr::RepeatCount, count);
            }
            return;
        }
        if (count > 1 && unrolls(node, count)) {
            emit(TurtleInstr::RepeatCount, count);
            for (int pass = 0; pass < count; ++pass) {
                for (int i = 0; i < node->num_children; ++i) {
                    terminal(terminal_instr(node->children[i]));
                }
            }
            return;
        }
        // One pass needs no loop: the children's code simply follows.
        if (count > 1) {
            emit(TurtleInstr::LoopBegin, count);
            tasks_.push_back({Task::EndLoop, nullptr, here()});
        }
        for (int i = node->num_children - 1; i >= 0; --i) {
            child(node, i);
        }
    }
};

// What a run relies on: the code starts by entering its first line and ends
// in its one End, every jump goes forward within the code, and the loops nest,
// each end going back to the first child of its own begin.
[[maybe_unused]] bool well_laid_out(const std::vector<TurtleInstr>& code) {
    const int size = static_cast<int>(code.size());
    if (size < 2 || code[0].kind != TurtleInstr::Jump || code[0].target != 1 ||
        code.back().kind != TurtleInstr::End) {
        return false;
    }
    std::vector<int> open_loops;
    for (int i = 0; i < size; ++i) {
        const TurtleInstr& instr = code[static_cast<std::size_t>(i)];
        if (instr.line_steps < 0 || (instr.kind == TurtleInstr::End && i != size - 1)) {
            return false;
        }
        switch (instr.kind) {
        case TurtleInstr::LoopBegin:
            open_loops.push_back(i + 1);
            break;
        case TurtleInstr::LoopEnd:
            if (open_loops.empty() || open_loops.back() != instr.target) {
                return false;
            }
            open_loops.pop_back();
            break;
        case TurtleInstr::IfPenUp:
        case TurtleInstr::IfPenDown:
        case TurtleInstr::Jump:
            if (instr.target <= i || instr.target >= size) {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return open_loops.empty();
}

} // namespace

void compile_turtle_code(const ExprNode* root, std::vector<TurtleInstr>* code) {
    code->clear();
    Compiler compiler(code);
    compiler.run(root);
    compiler.emit(TurtleInstr::End, 0);
    assert(well_laid_out(*code));
}
