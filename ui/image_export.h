#pragma once
// Save Turtle PNG and Save Turtle SVG: the file dialog, the "Image Size"
// dialog (whose last size is remembered for the run), then the picture saved
// without ever losing a file already there.

#include "interp/turtle.h"
#include "programs/tree.h"

class QWidget;

namespace zorvane {

enum class ImageFormat { Png, Svg };

// Each side of an exported picture, in pixels.
inline constexpr int kMinImageSide = 1;
inline constexpr int kMaxImageSide = 8192;

// Runs the size dialog over owner; true when it ended with OK and a valid
// size, which remembered_choices().image_size then holds. OK with a side
// that is empty, not a number or out of range keeps the dialog open.
bool run_image_size_dialog(QWidget* owner);

void save_turtle_image(QWidget* owner, const TurtleStart& start, const Tree& program,
                       ImageFormat format);

} // namespace zorvane
