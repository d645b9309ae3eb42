#pragma once
// The three text layouts of a program, all read back by parse_expr.

#include "programs/expr_node.h"

#include <cstdio>
#include <string>

// Indented, 3 spaces per level; the caller frees the text with std::free.
// Null when memory runs out.
char* expr_to_text(const ExprNode* root);

// Indented, 4 spaces per level, every line preceded by prefix (null: none).
void write_expr(const ExprNode* root, std::FILE* stream, const char* prefix);

// The whole tree on one line, no line feed.
void write_expr_line(const ExprNode* root, std::FILE* stream);

// write_expr_line's text, as a string.
std::string expr_line_text(const ExprNode* root);
