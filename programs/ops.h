#pragma once
// The turtle language: node kinds, operation codes and the operation table.

#include <cstdint>

// EMPTY_SLOT marks a child slot of a tree that holds no node.
enum NodeKind : std::int8_t { TERMINAL = 0, FUNCTION = 1, EMPTY_SLOT = 2 };

// Codes 1..46 are terminals, 47..55 functions; 0 is "no operation".
enum OpCode : std::int8_t {
    NO_OP = 0,
    PEN_UP = 1,
    PEN_DOWN,
    FWD_1,
    FWD_2,
    FWD_3,
    FWD_5,
    FWD_10,
    FWD_50,
    FWD_100,
    RIGHT_1,
    RIGHT_2,
    RIGHT_3,
    RIGHT_5,
    RIGHT_10,
    RIGHT_15,
    RIGHT_45,
    RIGHT_90,
    LEFT_1,
    LEFT_2,
    LEFT_3,
    LEFT_5,
    LEFT_10,
    LEFT_15,
    LEFT_45,
    LEFT_90,
    RED_1,
    RED_2,
    RED_3,
    RED_8,
    RED_16,
    RED_32,
    RED_64,
    GRN_1,
    GRN_2,
    GRN_3,
    GRN_8,
    GRN_16,
    GRN_32,
    GRN_64,
    BLU_1,
    BLU_2,
    BLU_3,
    BLU_8,
    BLU_16,
    BLU_32,
    BLU_64,
    BLOCK,
    IF_PEN_UP,
    IF_PEN_DOWN,
    REPEAT_2,
    REPEAT_3,
    REPEAT_5,
    REPEAT_10,
    REPEAT_50,
    REPEAT_100,
};

inline constexpr int kLastTerminalCode = BLU_64; // 46
inline constexpr int kLastOpCode = REPEAT_100;   // 55
inline constexpr int kOpCount = 55;

// What an operation does. The first five are terminals, the rest functions.
enum class OpKind : std::uint8_t {
    PenUp,
    PenDown,
    Forward, // operand: distance
    Turn,    // operand: degrees, negative to the left
    Colour,  // operand: step added to the channel
    Block,   // operand: 1, the one pass over the children
    IfPenUp, // runs the first child when the pen is up, else the second
    IfPenDown,
    Repeat, // operand: passes over the children
};

// The children grow gives a function node.
enum class OpChildren : std::uint8_t {
    None,
    Two,
    Many, // random_range(2, max_child)
};

struct OpEntry {
    int code;         // -1 marks the end of the table
    const char* name; // null at the end marker
    OpKind kind = OpKind::PenUp;
    int operand = 0;
    int channel = 0; // Colour: 0 red, 1 green, 2 blue
    OpChildren children = OpChildren::None;
};

// The 55 operations in code order, closed by {-1, nullptr}.
inline constexpr OpEntry op_table[kOpCount + 1] = {
    {PEN_UP, "PEN_UP", OpKind::PenUp},
    {PEN_DOWN, "PEN_DOWN", OpKind::PenDown},
    {FWD_1, "FWD_1", OpKind::Forward, 1},
    {FWD_2, "FWD_2", OpKind::Forward, 2},
    {FWD_3, "FWD_3", OpKind::Forward, 3},
    {FWD_5, "FWD_5", OpKind::Forward, 5},
    {FWD_10, "FWD_10", OpKind::Forward, 10},
    {FWD_50, "FWD_50", OpKind::Forward, 50},
    {FWD_100, "FWD_100", OpKind::Forward, 100},
    {RIGHT_1, "RIGHT_1", OpKind::Turn, 1},
    {RIGHT_2, "RIGHT_2", OpKind::Turn, 2},
    {RIGHT_3, "RIGHT_3", OpKind::Turn, 3},
    {RIGHT_5, "RIGHT_5", OpKind::Turn, 5},
    {RIGHT_10, "RIGHT_10", OpKind::Turn, 10},
    {RIGHT_15, "RIGHT_15", OpKind::Turn, 15},
    {RIGHT_45, "RIGHT_45", OpKind::Turn, 45},
    {RIGHT_90, "RIGHT_90", OpKind::Turn, 90},
    {LEFT_1, "LEFT_1", OpKind::Turn, -1},
    {LEFT_2, "LEFT_2", OpKind::Turn, -2},
    {LEFT_3, "LEFT_3", OpKind::Turn, -3},
    {LEFT_5, "LEFT_5", OpKind::Turn, -5},
    {LEFT_10, "LEFT_10", OpKind::Turn, -10},
    {LEFT_15, "LEFT_15", OpKind::Turn, -15},
    {LEFT_45, "LEFT_45", OpKind::Turn, -45},
    {LEFT_90, "LEFT_90", OpKind::Turn, -90},
    {RED_1, "RED_1", OpKind::Colour, 1, 0},
    {RED_2, "RED_2", OpKind::Colour, 2, 0},
    {RED_3, "RED_3", OpKind::Colour, 3, 0},
    {RED_8, "RED_8", OpKind::Colour, 8, 0},
    {RED_16, "RED_16", OpKind::Colour, 16, 0},
    {RED_32, "RED_32", OpKind::Colour, 32, 0},
    {RED_64, "RED_64", OpKind::Colour, 64, 0},
    {GRN_1, "GRN_1", OpKind::Colour, 1, 1},
    {GRN_2, "GRN_2", OpKind::Colour, 2, 1},
    {GRN_3, "GRN_3", OpKind::Colour, 3, 1},
    {GRN_8, "GRN_8", OpKind::Colour, 8, 1},
    {GRN_16, "GRN_16", OpKind::Colour, 16, 1},
    {GRN_32, "GRN_32", OpKind::Colour, 32, 1},
    {GRN_64, "GRN_64", OpKind::Colour, 64, 1},
    {BLU_1, "BLU_1", OpKind::Colour, 1, 2},
    {BLU_2, "BLU_2", OpKind::Colour, 2, 2},
    {BLU_3, "BLU_3", OpKind::Colour, 3, 2},
    {BLU_8, "BLU_8", OpKind::Colour, 8, 2},
    {BLU_16, "BLU_16", OpKind::Colour, 16, 2},
    {BLU_32, "BLU_32", OpKind::Colour, 32, 2},
    {BLU_64, "BLU_64", OpKind::Colour, 64, 2},
    {BLOCK, "BLOCK", OpKind::Block, 1, 0, OpChildren::Many},
    {IF_PEN_UP, "IF_PEN_UP", OpKind::IfPenUp, 0, 0, OpChildren::Two},
    {IF_PEN_DOWN, "IF_PEN_DOWN", OpKind::IfPenDown, 0, 0, OpChildren::Two},
    {REPEAT_2, "REPEAT_2", OpKind::Repeat, 2, 0, OpChildren::Many},
    {REPEAT_3, "REPEAT_3", OpKind::Repeat, 3, 0, OpChildren::Many},
    {REPEAT_5, "REPEAT_5", OpKind::Repeat, 5, 0, OpChildren::Many},
    {REPEAT_10, "REPEAT_10", OpKind::Repeat, 10, 0, OpChildren::Many},
    {REPEAT_50, "REPEAT_50", OpKind::Repeat, 50, 0, OpChildren::None},
    {REPEAT_100, "REPEAT_100", OpKind::Repeat, 100, 0, OpChildren::None},
    {-1, nullptr},
};

// The operation of a code, or null for a code not in the table.
constexpr const OpEntry* op_entry(int code) {
    return code >= 1 && code <= kLastOpCode ? &op_table[code - 1] : nullptr;
}

constexpr bool is_function_kind(OpKind kind) {
    return kind >= OpKind::Block;
}

// How many entries satisfy pred.
template <class Pred> constexpr int count_ops(Pred pred) {
    int count = 0;
    for (int i = 0; i < kOpCount; ++i) {
        count += pred(op_table[i]) ? 1 : 0;
    }
    return count;
}

static_assert(
    [] {
        for (int i = 0; i < kOpCount; ++i) {
            if (op_table[i].code != i + 1 ||
                is_function_kind(op_table[i].kind) != (op_table[i].code > kLastTerminalCode)) {
                return false;
            }
        }
        return true;
    }(),
    "op_table lists the codes in order, terminals first");

// The operation's name; for a code not in the table "UNKNOWN[n]", held in one
// buffer shared by every such call and valid until the next one.
const char* op_name(int code);

// The operation's code for an exact, case-sensitive name; 0 when none matches.
int op_code(const char* name);

inline constexpr bool is_terminal_code(int code) {
    return code >= 1 && code <= kLastTerminalCode;
}
inline constexpr bool is_function_code(int code) {
    return code > kLastTerminalCode && code <= kLastOpCode;
}
