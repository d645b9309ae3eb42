#pragma once
// The turtle's picture as an enhanced metafile: saved to a file in the mapping
// mode and with the pen width of the mapping dialog, or made in memory for the
// clipboard. Both measure the program first, so the header carries the
// picture's true extent.

#include "interp/turtle.h"
#include "output/file_report.h"
#include "output/metafile_frame.h"
#include "programs/expr_node.h"

#include <cstdint>
#include <string>
#include <vector>

// One turtle unit is one logical unit of mode; the turtle's +y points up the
// page in every mode but Text. Saves to the chosen path (".emf" added when it
// holds no "."); a failure is alerted with the file and the reason, and an
// existing file stays as it was. No message on success. The lines are
// pen_width wide whatever start's pen.
bool save_metafile_path(const std::string& chosen_path, const TurtleStart& start,
                        const ExprNode* program, MapMode mode, int pen_width, FileReport& report);

// The clipboard's picture: LoMetric, pen width 0, stretched so that the
// measured bounds span kClipboardSpan units both across and down. Empty when
// it could not be made.
inline constexpr double kClipboardSpan = 20320.0;
std::vector<std::uint8_t> metafile_bytes(const TurtleStart& start, const ExprNode* program);
