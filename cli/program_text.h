#pragma once

#include "programs/expr_node.h"

#include <string>

// The one-line text of write_expr_line, as a string.
std::string expr_line_text(const ExprNode* root);
