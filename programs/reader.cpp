#include "programs/reader.h"

#include "programs/error_log.h"
#include "programs/ops.h"

#include <cstddef>
#include <cstring>
#include <utility>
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

// An expression up to the end of its name; a terminal also up to its ")".
// A function node comes back with *opens_block set and the position right
// after its name, for its block to be read.
ExprTree read_head(const char** position, bool* opens_block) {
    *opens_block = false;
    const char* start = *position;
    skip_space(position);
    if (**position != '(') {
        return nullptr;
    }
    ++*position;
    skip_space(position);
    if (**position == ')' || **position == '\0') {
        error_logf("ERROR: EMPTY EXPRESSION <%.32s>\n", start);
        return nullptr;
    }
    char name[kNameBufferSize];
    read_token(position, name, kNameLimit);
    if (name[0] == '\0') {
        error_logf("ERROR: BAD SYMBOL <%.32s>\n", *position);
        return nullptr;
    }
    int code = op_code(name);
    if (code == NO_OP) {
        error_logf("parse_sub_tree: UNKNOWN OP '%.64s' @ <%.64s>\n", name, *position);
        return nullptr;
    }
    ExprTree node(new_expr_node(code > kLastTerminalCode ? FUNCTION : TERMINAL));
    node->op = static_cast<std::int8_t>(code);
    if (node->kind == FUNCTION) {
        *opens_block = true;
        return node;
    }
    skip_space(position);
    if (**position == ')') {
        ++*position;
    } else {
        error_logf("ERROR: TERMINAL Not terminated! <%.96s>\n", start);
    }
    return node;
}

// A function node whose block is being read, with its children so far held
// in a table shared by all open blocks (from base to the table's end).
struct OpenBlock {
    ExprTree node;
    const char* block_start;
    std::size_t base;
    int depth;
};

// The block's children go to its node when its ")" follows, and are freed
// otherwise.
void close_block(const OpenBlock& block, std::vector<ExprTree>& table, const char** position) {
    std::size_t count = table.size() - block.base;
    if (**position == ')') {
        ExprNode* node = block.node.get();
        node->num_children = static_cast<std::int16_t>(count);
        node->children = new_child_array(static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            node->children[i] = table[block.base + i].release();
            node->children[i]->parent_slot = &node->children[i];
        }
        ++*position;
    } else {
        error_logf("parse_expr_block: UNSUCCESSFUL\n");
    }
    table.resize(block.base);
    if (count == kMaxChildren) {
        error_logf("ERROR: TOO MANY CHILDREN - <%.32s>\nEXPR: %.96s\n", *position,
                   block.block_start);
    }
}

// Reads node's block and, with an explicit stack in place of recursion, the
// blocks of every function node inside it, and gives node back. depth is
// node's nesting depth.
ExprTree read_blocks(ExprTree node, const char** position, int depth) {
    std::vector<OpenBlock> open;
    std::vector<ExprTree> table;
    auto open_block = [&](ExprTree function, int function_depth) {
        function->num_children = 0;
        open.push_back({std::move(function), *position, table.size(), function_depth});
    };
    open_block(std::move(node), depth);
    for (;;) {
        const OpenBlock& top = open.back();
        skip_space(position);
        bool leave = true;
        if (**position == '(') {
            ExprTree child;
            bool opens_block = false;
            if (top.depth >= kMaxNestingDepth) {
                error_logf("ERROR: NESTED TOO DEEP <%.32s>\n", *position);
                skip_expression(position);
            } else {
                child = read_head(position, &opens_block);
            }
            if (!child) {
                error_logf("ERROR: BAD CHILD - <%.32s>\nEXPR: %.96s\n", *position, top.block_start);
            } else if (opens_block) {
                open_block(std::move(child), top.depth + 1);
                continue;
            } else {
                table.push_back(std::move(child));
                leave = table.size() - top.base == kMaxChildren;
            }
        } else if (**position != ')') {
            error_logf("ERROR: parse_expr_block: BAD CHILD EXPR <%.64s>\n", *position);
        }
        // The block leaves its loop; a finished child that fills its parent's
        // table makes the parent leave its loop too, with no whitespace skipped.
        while (leave) {
            OpenBlock done = std::move(open.back());
            open.pop_back();
            close_block(done, table, position);
            if (open.empty()) {
                return std::move(done.node);
            }
            table.push_back(std::move(done.node));
            leave = table.size() - open.back().base == kMaxChildren;
        }
    }
}

} // namespace

ExprTree parse_expr(const char* text) {
    const char* position = std::strchr(text, '(');
    if (!position) {
        error_logf("ERROR: PARSE EXPR has no opening paren!\n");
        return nullptr;
    }
    return parse_sub_tree(&position);
}

ExprTree parse_sub_tree(const char** position) {
    bool opens_block = false;
    ExprTree node = read_head(position, &opens_block);
    return opens_block ? read_blocks(std::move(node), position, 1) : std::move(node);
}

void parse_expr_block(ExprNode* node, const char** position) {
    // node stays the caller's; the reading only holds it while it reads.
    read_blocks(ExprTree(node), position, 1).release();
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
