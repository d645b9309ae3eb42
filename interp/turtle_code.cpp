#include "interp/turtle_code.h"

#include "programs/ops.h"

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
            instr.amount = op.operand;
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
    explicit Compiler(std::vector<TurtleInstr>* code) : code_(code) {}

    void run(const ExprNode* root) {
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
                (*code_)[static_cast<std::size_t>(task.index)].target = here() + 1;
                tasks_.push_back({Task::EndIf, nullptr, emit(TurtleInstr::Jump, 0)});
                child(task.node, 1);
                break;
            case Task::EndIf:
                (*code_)[static_cast<std::size_t>(task.index)].target = here();
                break;
            }
        }
    }

private:
    std::vector<TurtleInstr>* code_;
    std::vector<Task> tasks_;

    int here() const { return static_cast<int>(code_->size()); }

    int emit(TurtleInstr::Kind kind, int target) {
        code_->push_back({kind, 0, target, 0});
        return here() - 1;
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
            code_->push_back(kTerminals.by_code[static_cast<std::uint8_t>(node->op)]);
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

} // namespace

void compile_turtle_code(const ExprNode* root, std::vector<TurtleInstr>* code) {
    code->clear();
    Compiler(code).run(root);
}
