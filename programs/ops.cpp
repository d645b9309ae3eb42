#include "programs/ops.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

const OpEntry op_table[kOpCount + 1] = {
    {PEN_UP, "PEN_UP"},
    {PEN_DOWN, "PEN_DOWN"},
    {FWD_1, "FWD_1"},
    {FWD_2, "FWD_2"},
    {FWD_3, "FWD_3"},
    {FWD_5, "FWD_5"},
    {FWD_10, "FWD_10"},
    {FWD_50, "FWD_50"},
    {FWD_100, "FWD_100"},
    {RIGHT_1, "RIGHT_1"},
    {RIGHT_2, "RIGHT_2"},
    {RIGHT_3, "RIGHT_3"},
    {RIGHT_5, "RIGHT_5"},
    {RIGHT_10, "RIGHT_10"},
    {RIGHT_15, "RIGHT_15"},
    {RIGHT_45, "RIGHT_45"},
    {RIGHT_90, "RIGHT_90"},
    {LEFT_1, "LEFT_1"},
    {LEFT_2, "LEFT_2"},
    {LEFT_3, "LEFT_3"},
    {LEFT_5, "LEFT_5"},
    {LEFT_10, "LEFT_10"},
    {LEFT_15, "LEFT_15"},
    {LEFT_45, "LEFT_45"},
    {LEFT_90, "LEFT_90"},
    {RED_1, "RED_1"},
    {RED_2, "RED_2"},
    {RED_3, "RED_3"},
    {RED_8, "RED_8"},
    {RED_16, "RED_16"},
    {RED_32, "RED_32"},
    {RED_64, "RED_64"},
    {GRN_1, "GRN_1"},
    {GRN_2, "GRN_2"},
    {GRN_3, "GRN_3"},
    {GRN_8, "GRN_8"},
    {GRN_16, "GRN_16"},
    {GRN_32, "GRN_32"},
    {GRN_64, "GRN_64"},
    {BLU_1, "BLU_1"},
    {BLU_2, "BLU_2"},
    {BLU_3, "BLU_3"},
    {BLU_8, "BLU_8"},
    {BLU_16, "BLU_16"},
    {BLU_32, "BLU_32"},
    {BLU_64, "BLU_64"},
    {BLOCK, "BLOCK"},
    {IF_PEN_UP, "IF_PEN_UP"},
    {IF_PEN_DOWN, "IF_PEN_DOWN"},
    {REPEAT_2, "REPEAT_2"},
    {REPEAT_3, "REPEAT_3"},
    {REPEAT_5, "REPEAT_5"},
    {REPEAT_10, "REPEAT_10"},
    {REPEAT_50, "REPEAT_50"},
    {REPEAT_100, "REPEAT_100"},
    {-1, nullptr},
};

namespace {

// Reading and writing programs look names and codes up once per node, so
// both go through an index instead of a walk of the table.
constexpr std::size_t kNameSlots = 256; // a power of two, well over the 55 names

std::uint32_t name_hash(const char* name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (; *name; ++name) {
        hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
    }
    return hash;
}

struct OpIndex {
    const OpEntry* by_code[kLastOpCode + 1] = {};
    const OpEntry* by_name[kNameSlots] = {}; // open addressing, linear probing

    OpIndex() {
        for (const OpEntry* entry = op_table; entry->code != -1; ++entry) {
            by_code[entry->code] = entry;
            std::size_t slot = name_hash(entry->name) & (kNameSlots - 1);
            while (by_name[slot]) {
                slot = (slot + 1) & (kNameSlots - 1);
            }
            by_name[slot] = entry;
        }
    }
};

const OpIndex& op_index() {
    static const OpIndex index;
    return index;
}

} // namespace

const char* op_name(int code) {
    if (code >= 0 && code <= kLastOpCode && op_index().by_code[code]) {
        return op_index().by_code[code]->name;
    }
    static char unknown[32];
    std::snprintf(unknown, sizeof unknown, "UNKNOWN[%d]", code);
    return unknown;
}

int op_code(const char* name) {
    const OpIndex& index = op_index();
    for (std::size_t slot = name_hash(name) & (kNameSlots - 1); index.by_name[slot];
         slot = (slot + 1) & (kNameSlots - 1)) {
        if (std::strcmp(index.by_name[slot]->name, name) == 0) {
            return index.by_name[slot]->code;
        }
    }
    return NO_OP;
}
