/*
 * Parses a lifer's text and runs the program from a default TurtleStart, drawing straight into the
 * pixels of a new cell picture.
 */
#include "ui/lifer_picture.h"

#include "interp/cell_picture.h"
#include "platform/cell_grid.h"
#include "programs/reader.h"

namespace zorvane {

QImage cell_picture_of(const std::string& program_text) {
    QImage picture = new_cell_picture();
    const ExprTree program = program_text.empty() ? ExprTree() : parse_expr(program_text.c_str());
    MoveLog log;
    make_program_picture(TurtleStart{}, program.get(), &log, cell_pixels(picture));
    return picture;
}

} // namespace zorvane
