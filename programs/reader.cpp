#include "programs/reader.h"

#include "programs/error_log.h"
#include "programs/ops.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr int kNameBufferSize = 128;
constexpr int kNameLimit = 127; // read_token's size: names are 1..126 characters
constexpr std::size_t kMaxChildren = 64;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skip_space(const char** position) {
    while (is_space(**position)) {
        ++*position;
    }
}

// Moves past a refused expression and everything nested in it, so that its
// parent reads on after it instead of reading its insides as siblings.
void skip_expression(const char** position) {
    long open = 0;
    for (const char* p = *position; *p; ++p) {
        open += *p == '(' ? 1 : *p == ')' ? -1 : 0;
        if (open == 0) {
            *position = p + 1;
            return;
        }
    }
    *position += std::strlen(*position);
}

// An expression up to the end of its name, added to the builder; a terminal
// also up to its ")". False, with nothing added, when it cannot be read. A
// function node is left open with *opens_block set and the position right
// after its name, for its block to be read.
bool read_head(const char** position, TreeBuilder& builder, bool* opens_block) {
    *opens_block = false;
    const char* start = *position;
    skip_space(position);
    if (**position != '(') {
        return false;
    }
    ++*position;
    skip_space(position);
    if (**position == ')' || **position == '\0') {
        error_logf("ERROR: EMPTY EXPRESSION <%.32s>\n", start);
        return false;
    }
    char name[kNameBufferSize];
    read_token(position, name, kNameLimit);
    if (name[0] == '\0') {
        error_logf("ERROR: BAD SYMBOL <%.32s>\n", *position);
        return false;
    }
    int code = op_code(name);
    if (code == NO_OP) {
        error_logf("parse_sub_tree: UNKNOWN OP '%.64s' @ <%.64s>\n", name, *position);
        return false;
    }
    if (code > kLastTerminalCode) {
        builder.open(FUNCTION, code);
        *opens_block = true;
        return true;
    }
    builder.add(TERMINAL, code);
    skip_space(position);
    if (**position == ')') {
        ++*position;
    } else {
        error_logf("ERROR: TERMINAL Not terminated! <%.96s>\n", start);
    }
    return true;
}

// A function node whose block is being read; its node is the builder's
// innermost open one.
struct OpenBlock {
    const char* block_start;
    int depth;
};

// The block's children stay with its node when its ")" follows, and are
// dropped otherwise.
void close_block(const OpenBlock& block, TreeBuilder& builder, const char** position) {
    const auto count = static_cast<std::size_t>(builder.open_children());
    if (**position == ')') {
        builder.close();
        ++*position;
    } else {
        error_logf("parse_expr_block: UNSUCCESSFUL\n");
        builder.close_without_children();
    }
    if (count == kMaxChildren) {
        error_logf("ERROR: TOO MANY CHILDREN - <%.32s>\nEXPR: %.96s\n", *position,
                   block.block_start);
    }
}

// Reads the block of the builder's innermost open node and, with an explicit
// stack in place of recursion, the blocks of every function node inside it.
// depth is that node's nesting depth.
void read_blocks(TreeBuilder& builder, const char** position, int depth) {
    std::vector<OpenBlock> open{{*position, depth}};
    for (;;) {
        const OpenBlock& top = open.back();
        skip_space(position);
        bool leave = true;
        if (**position == '(') {
            bool read = false;
            bool opens_block = false;
            if (top.depth >= kMaxNestingDepth) {
                error_logf("ERROR: NESTED TOO DEEP <%.32s>\n", *position);
                skip_expression(position);
            } else {
                read = read_head(position, builder, &opens_block);
            }
            if (!read) {
                error_logf("ERROR: BAD CHILD - <%.32s>\nEXPR: %.96s\n", *position, top.block_start);
            } else if (opens_block) {
                open.push_back({*position, top.depth + 1});
                continue;
            } else {
                leave = static_cast<std::size_t>(builder.open_children()) == kMaxChildren;
            }
        } else if (**position != ')') {
            error_logf("ERROR: parse_expr_block: BAD CHILD EXPR <%.64s>\n", *position);
        }
        // The block leaves its loop; a finished child that fills its parent's
        // table makes the parent leave its loop too, with no whitespace skipped.
        while (leave) {
            close_block(open.back(), builder, position);
            open.pop_back();
            if (open.empty()) {
                return;
            }
            leave = static_cast<std::size_t>(builder.open_children()) == kMaxChildren;
        }
    }
}

} // namespace

Tree parse_expr(const char* text) {
    const char* position = std::strchr(text, '(');
    if (!position) {
        error_logf("ERROR: PARSE EXPR has no opening paren!\n");
        return {};
    }
    return parse_sub_tree(&position);
}

Tree parse_sub_tree(const char** position) {
    TreeBuilder builder;
    bool opens_block = false;
    if (read_head(position, builder, &opens_block) && opens_block) {
        read_blocks(builder, position, 1);
    }
    return builder.finish();
}

void read_token(const char** position, char* buffer, int size) {
    buffer[0] = '\0';
    int count = 0;
    const char* p = *position;
    while (count < size && p[count] != '\0' && !is_space(p[count])) {
        ++count;
    }
    if (count >= 1 && count < size) {
        std::memcpy(buffer, p, static_cast<std::size_t>(count));
        buffer[count] = '\0';
    }
    *position += count;
}
