#pragma once
// Save Turtle Animation and Save Timelapse: the file dialog, whose
// extension (.svg, .png or .gif) picks the format, then the animation saved
// without ever losing a file already there. A turtle animation also asks for
// its size and duration in the "Turtle Animation" dialog, whose last answer
// is remembered for the run.

#include "interp/turtle.h"
#include "journal/session_open.h"
#include "platform/animation.h"
#include "programs/tree.h"

#include <string>

class QWidget;

namespace zorvane {

inline constexpr int kMinAnimationSeconds = 1;
inline constexpr int kMaxAnimationSeconds = 600;

// Runs the animation dialog over owner; true when it ended with OK and a
// valid size and duration, which remembered_choices().animation then holds.
// OK with a field that is empty, not a number or out of range keeps the
// dialog open.
bool run_animation_dialog(QWidget* owner);

// The program drawing itself within start's step limit, at the
// remembered size and duration, 25 frames a second and a second's hold.
void save_turtle_animation(QWidget* owner, const TurtleStart& start, const Tree& program);

// The session's line from generation 0 to `generation`, its fittest lifers.
void save_session_timelapse(QWidget* owner, const std::string& session_path, PageCheck pages,
                            int generation);

} // namespace zorvane
