#pragma once
// Animated SVG as text, with no script: elements that appear one after
// another, each at its time, and stay to the end of the play, which repeats
// for ever. Each appearance is a discrete SMIL animation of the element's
// visibility over the whole play, so every element restarts with the play
// and Chromium and Firefox keep them in step.

#include "interp/drawing_frames.h"

#include <string>
#include <vector>

class AnimatedSvg {
public:
    AnimatedSvg(int width, int height);

    // An element, from its name and attributes (markup the caller made and
    // escaped, such as `path d="M0 0L4 4"`), shown from `at` seconds into
    // each play; at 0 it is there from the start.
    void add(std::string element, double at);
    // The document, each play lasting play_seconds (more than every `at`).
    std::string finish(double play_seconds) const;

private:
    struct Appearance {
        std::string element;
        double at;
    };
    int width_;
    int height_;
    std::vector<Appearance> appearances_;
};

// A turtle drawing itself: frame i of the drawing's frames appears at
// i x duration / frames, and the finished picture stays `hold` seconds more.
// Each frame's new lines are one path per pen they are drawn with, in the
// order they are drawn, so the picture ends as the draw run leaves it.
std::string turtle_animation_svg(const DrawingFrames& drawing, int width, int height,
                                 double duration, double hold);
