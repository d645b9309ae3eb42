#pragma once
// A fitted picture drawn step by step: the draw run's calls in the order the
// interpreter makes them, and how far each frame of an animation gets. A run
// with a lower step limit makes a prefix of the same calls, so frame i shows
// the calls a step limit of steps x (i + 1) / frames draws, fitted as the
// finished picture is; the last frame is the finished picture itself.

#include "interp/recording_surface.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <cstddef>
#include <span>
#include <vector>

struct DrawingFrames {
    std::vector<SurfaceCall> calls; // the whole draw run, fitted
    std::vector<std::size_t> ends;  // frame i shows calls [0, ends[i])

    // The calls frame i adds to frame i - 1.
    std::span<const SurfaceCall> added_by(std::size_t frame) const;
};

// The program within start's step limit, fitted into width x height as
// draw_fitted fits it, cut into `frames` frames (at least 1): the draw run's
// calls alone, without the pens draw_fitted's measure run also selects.
DrawingFrames drawing_frames(const TurtleStart& start, const ExprNode* program, float width,
                             float height, int frames);

// Makes the calls on surface, in order.
void replay_calls(std::span<const SurfaceCall> calls, Surface* surface);
