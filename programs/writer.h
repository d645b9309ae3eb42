#pragma once
// The three text layouts of a program, all read back by parse_expr. Empty
// child slots write nothing.

#include "programs/tree.h"

#include <cstdio>
#include <string>

// Indented, 3 spaces per level.
std::string expr_to_text(const Tree& tree);

// Indented, 4 spaces per level, every line preceded by prefix (null: none).
void write_expr(const Tree& tree, std::FILE* stream, const char* prefix);

// The whole tree on one line, no line feed.
void write_expr_line(const Tree& tree, std::FILE* stream);

// write_expr_line's text, as a string.
std::string expr_line_text(const Tree& tree);
