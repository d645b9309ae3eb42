#include "interp/turtle_code.h"

#include "programs/ops.h"

#include <algorithm>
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
    int node; // Node, ElseBranch: the node's index; EndLoop: the loop's count
    // NullChild: the child's index; EndLoop: where the loop's first child's
    // code starts; ElseBranch, EndIf: the instruction whose target to set.
    int index;
    // EndLoop, ElseBranch: the steps surely taken where the loop or IF
    // starts; EndIf: where the first branch ends.
    std::int64_t sure_steps = 0;
    // EndIf: whether the first branch was cut short.
    bool cut = false;
};

class Compiler {
public:
    int emit(TurtleInstr::Kind kind, int target) {
        end_line();
        code_->push_back({kind, 0, 0, target, 0});
        return here() - 1;
    }

    Compiler(const Tree& tree, std::int64_t max_steps, std::vector<TurtleInstr>* code)
        : tree_(tree), code_(code), max_steps_(max_steps) {
        tasks_.clear();
        entries_.clear();
    }

    void run() {
        emit(TurtleInstr::Jump, 1);
        if (tree_) {
            tasks_.push_back({Task::Node, 0, 0});
        }
        while (!tasks_.empty()) {
            const Task task = tasks_.back();
            tasks_.pop_back();
            switch (task.kind) {
            case Task::Node:
                if (!cut_) {
                    node(task.node);
                }
                break;
            case Task::NullChild:
                if (!cut_) {
                    emit(TurtleInstr::ReportNullChild, task.index);
                }
                break;
            case Task::EndLoop:
                // Kept when cut short, unreachable, so that the loops nest.
                emit(TurtleInstr::LoopEnd, task.index);
                end_loop(task.node, task.sure_steps);
                break;
            case Task::ElseBranch:
                assert(task.index > 0 && task.index < here());
                (*code_)[static_cast<std::size_t>(task.index)].target = here() + 1;
                tasks_.push_back({Task::EndIf, -1, emit(TurtleInstr::Jump, 0), sure_steps_, cut_});
                sure_steps_ = task.sure_steps;
                cut_ = false;
                child(tree_.next_sibling(Tree::first_child(task.node)), 1);
                break;
            case Task::EndIf:
                assert(task.index > 0 && task.index < here());
                (*code_)[static_cast<std::size_t>(task.index)].target = here();
                land_here();
                sure_steps_ = std::min(sure_steps_, task.sure_steps);
                cut_ = cut_ && task.cut;
                break;
            }
        }
    }

private:
    const Tree& tree_;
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
    // A run that gets here has taken at least this many steps (at most the
    // limit); cut_ once a terminal met at the limit is laid out, after which
    // nothing is until a branch another way in starts. A grown program is
    // often far longer than a run gets, and its code is laid out per run.
    const std::int64_t max_steps_;
    std::int64_t sure_steps_ = 0;
    bool cut_ = false;

    void take_sure_step() {
        if (sure_steps_ < max_steps_) {
            ++sure_steps_;
        }
    }

    // Passes that take steps never end the loop early, so all of them run.
    void end_loop(int count, std::int64_t sure_before) {
        const std::int64_t pass = sure_steps_ - sure_before;
        if (pass > 0) {
            sure_steps_ =
                pass > (max_steps_ - sure_before) / count ? max_steps_ : sure_before + count * pass;
        }
    }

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
        if (sure_steps_ >= max_steps_) {
            // Whatever this terminal is, a run stops on it or before.
            cut_ = true;
            lay_terminal({TurtleInstr::Step, 0, 0, 0, 0});
            return;
        }
        take_sure_step();
        lay_terminal(instr);
    }

    void lay_terminal(const TurtleInstr& instr) {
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

    static const TurtleInstr& terminal_instr(const TreeNode& node) {
        return kTerminals.by_code[static_cast<std::uint8_t>(node.op)];
    }

    // A loop whose children are all terminals runs each of them on every
    // pass, so no pass is empty and the passes may as well be laid out one
    // after the other: it counts its entry as a childless REPEAT does, and
    // needs no loop marks. Short loops only, as the code is laid out per run.
    bool unrolls(int at, int count) const {
        if (count * tree_[at].children > kMostUnrolledSteps) {
            return false;
        }
        for (int c = Tree::first_child(at); c < tree_.end(at); c = tree_.next_sibling(c)) {
            if (tree_[c].kind != TERMINAL) {
                return false;
            }
        }
        return true;
    }

    // The child in slot i at index at: its code, or the walk's complaint when
    // the slot is empty.
    void child(int at, int i) {
        tasks_.push_back(tree_[at].kind == EMPTY_SLOT ? Task{Task::NullChild, -1, i}
                                                      : Task{Task::Node, at, 0});
    }

    void node(int at) {
        const TreeNode& node = tree_[at];
        if (node.kind == TERMINAL) {
            terminal(terminal_instr(node));
            return;
        }
        if (node.kind != FUNCTION) {
            return;
        }
        const OpEntry* op = op_entry(node.op);
        const OpKind kind = op ? op->kind : OpKind::Block;
        if (kind == OpKind::IfPenUp || kind == OpKind::IfPenDown) {
            if (node.children < 2) {
                emit(TurtleInstr::ReportChildCount, node.children);
            } else {
                const int test = emit(
                    kind == OpKind::IfPenUp ? TurtleInstr::IfPenUp : TurtleInstr::IfPenDown, 0);
                tasks_.push_back({Task::ElseBranch, at, test, sure_steps_});
                child(Tree::first_child(at), 0);
            }
            return;
        }
        // A code no operation has runs its children once, as BLOCK does.
        const int count = kind == OpKind::Repeat ? op->operand : 1;
        if (node.children == 0) {
            if (count > 1) {
                emit(TurtleInstr::RepeatCount, count);
            }
            return;
        }
        if (count > 1 && unrolls(at, count)) {
            emit(TurtleInstr::RepeatCount, count);
            for (int pass = 0; pass < count && !cut_; ++pass) {
                for (int c = Tree::first_child(at); c < tree_.end(at) && !cut_;
                     c = tree_.next_sibling(c)) {
                    terminal(terminal_instr(tree_[c]));
                }
            }
            return;
        }
        // One pass needs no loop: the children's code simply follows.
        if (count > 1) {
            emit(TurtleInstr::LoopBegin, count);
            tasks_.push_back({Task::EndLoop, count, here(), sure_steps_});
        }
        // Pushed last child first, so that the first is laid out first.
        const std::size_t first = tasks_.size();
        int i = 0;
        for (int c = Tree::first_child(at); c < tree_.end(at); c = tree_.next_sibling(c)) {
            child(c, i++);
        }
        std::reverse(tasks_.begin() + static_cast<std::ptrdiff_t>(first), tasks_.end());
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

void compile_turtle_code(const Tree& tree, std::int64_t max_steps, std::vector<TurtleInstr>* code) {
    code->clear();
    Compiler compiler(tree, max_steps, code);
    compiler.run();
    compiler.emit(TurtleInstr::End, 0);
    assert(well_laid_out(*code));
}
