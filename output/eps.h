#pragma once
// Encapsulated PostScript export. The file does not hold the picture's lines:
// the program is translated node by node into a PostScript procedure that a
// prolog of turtle procedures runs, so the PostScript interpreter draws the
// same picture as the turtle interpreter, step limit included. Only the
// bounding box comes from a measure run.

#include "interp/rect.h"
#include "interp/turtle.h"
#include "output/file_report.h"
#include "programs/expr_node.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

// The whole file: header comments with the bounding box (the measured
// rectangle as left top right bottom), the prolog with MAXSTEPS = limit, the
// program as logoexpr, and the suffix that runs it. The creation date is when.
void write_eps(std::FILE* stream, const ExprNode* program, const Rect& bounds, std::int64_t limit,
               std::time_t when = std::time(nullptr));

// A header comment's text, followed by " (contact)" when there is a contact.
std::string eps_credit(std::string_view text, std::string_view contact);

// One node and everything below it, indented 3 blanks per level.
void write_eps_expr(const ExprNode* node, std::FILE* stream, int level);

// The 24-character creation date, as "Wed Jun  3 09:05:01 2026", in local time.
std::string eps_creation_date(std::time_t when);

// Measures the program from start and saves the EPS, with start's step limit, to the chosen path
// (".eps" added when it holds no
// "."). On success the status line says "Sucessfully saved turtle
// PostScript."; on failure the alert names the file and the reason, and an
// existing file stays as it was.
bool save_eps_path(const std::string& chosen_path, const TurtleStart& start,
                   const ExprNode* program, FileReport& report);
