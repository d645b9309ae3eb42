#include "interp/turtle_code.h"

#include "programs/ops.h"

namespace {

constexpr double kForwardDistance[] = {1, 2, 3, 5, 10, 50, 100}; // FWD_1 ..
constexpr double kTurnAngle[] = {1, 2, 3, 5, 10, 15, 45, 90};    // RIGHT_1 .., LEFT_1 ..
constexpr int kColourStep[] = {1, 2, 3, 8, 16, 32, 64};          // RED_1 .., GRN_1 .., BLU_1 ..
constexpr int kRepeatCount[] = {2, 3, 5, 10, 50, 100};           // REPEAT_2 ..

// What a terminal does, by the code's whole byte: codes below 0 or past 46
// only count as a step.
struct TerminalTable {
    TurtleInstr by_code[256];
    constexpr TerminalTable() : by_code{} {
        for (TurtleInstr& instr : by_code) {
            instr.kind = TurtleInstr::Step;
        }
        by_code[PEN_UP].kind = TurtleInstr::PenUp;
        by_code[PEN_DOWN].kind = TurtleInstr::PenDown;
        for (int i = 0; i < 7; ++i) {
            by_code[FWD_1 + i] = {TurtleInstr::Forward, 0, 0, kForwardDistance[i]};
            by_code[RED_1 + i] = {TurtleInstr::Colour, 0, 0, double(kColourStep[i])};
            by_code[GRN_1 + i] = {TurtleInstr::Colour, 1, 0, double(kColourStep[i])};
            by_code[BLU_1 + i] = {TurtleInstr::Colour, 2, 0, double(kColourStep[i])};
        }
        for (int i = 0; i < 8; ++i) {
            by_code[RIGHT_1 + i] = {TurtleInstr::Turn, 0, 0, kTurnAngle[i]};
            by_code[LEFT_1 + i] = {TurtleInstr::Turn, 0, 0, -kTurnAngle[i]};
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
        if (node->op == IF_PEN_UP || node->op == IF_PEN_DOWN) {
            if (node->num_children < 2) {
                emit(TurtleInstr::ReportChildCount, node->num_children);
            } else if (!node->children) {
                emit(TurtleInstr::ReportNoChildren, 0);
            } else {
                const int test =
                    emit(node->op == IF_PEN_UP ? TurtleInstr::IfPenUp : TurtleInstr::IfPenDown, 0);
                tasks_.push_back({Task::ElseBranch, node, test});
                child(node, 0);
            }
            return;
        }
        const int count =
            node->op >= REPEAT_2 && node->op <= REPEAT_100 ? kRepeatCount[node->op - REPEAT_2] : 1;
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
