#pragma once
// The turtle language: node kinds, operation codes and the operation table.

#include <cstdint>

enum NodeKind : std::int8_t { TERMINAL = 0, FUNCTION = 1 };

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

struct OpEntry {
    int code;         // -1 marks the end of the table
    const char* name; // null at the end marker
};

// The 55 operations in code order, closed by {-1, nullptr}.
extern const OpEntry op_table[kOpCount + 1];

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
