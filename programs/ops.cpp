#include "programs/ops.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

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
