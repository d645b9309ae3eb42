#pragma once
// Save Turtle Metafile: the file dialog, the "Enhanced Metafile Mapping"
// dialog, then the metafile work of output/. The dialog's pen width and
// mapping mode are remembered for the rest of the run.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <string>

class QWidget;

namespace zorvane {

struct MetafileSettings {
    std::string pen_size = "1"; // as typed, at most 31 bytes
    std::string map_code = "LM";
};
MetafileSettings& metafile_settings();

// Runs the mapping dialog over owner; true when it ended with OK, after which
// metafile_settings() holds what it showed.
bool run_metafile_dialog(QWidget* owner);

void save_turtle_metafile(QWidget* owner, const TurtleStart& start, const ExprNode* program);

} // namespace zorvane
