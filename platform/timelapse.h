#pragma once
// A session as a timelapse: one frame per generation along the line from
// generation 0 to a chosen one, each showing that generation's fittest
// lifer (or its whole grid) with the generation's number and best raw
// fitness in the top left corner.

#include "journal/session_file.h"
#include "platform/animation.h"

#include <QImage>
#include <vector>

namespace zorvane {

// How long each generation shows, and the last one more.
inline constexpr int kTimelapseFrameMs = 200;
inline constexpr int kTimelapseHoldMs = 1000;
inline constexpr int kTimelapseSize = 512;   // the fittest lifer's picture, square
inline constexpr int kTimelapseColumns = 10; // the grid's, as the tool's sheet

// The generations from 0 to `generation` through each one's parent, in
// order; throws SessionError for a generation the session does not hold.
std::vector<int> session_line(SessionReader& reader, int generation);

// What one frame shows of a generation along the line: the state its child
// on the line was bred from, or the last generation's newest state.
StateRecord line_state(SessionReader& reader, const std::vector<int>& line, std::size_t index);

// The frame of one state: its fittest lifer (the first of the best) fitted
// into kTimelapseSize pixels square, or with grid every lifer's cell as the
// window draws it, kTimelapseColumns a row; a null image when memory ran
// out. Throws SessionError for a program that does not read back.
QImage timelapse_frame(const StateRecord& state, const SessionSettings& settings, bool grid);

// The whole timelapse to `generation`; empty when memory ran out. Throws
// SessionError.
std::vector<unsigned char> session_timelapse(SessionReader& reader, int generation, bool grid,
                                             AnimationFormat format);

} // namespace zorvane
