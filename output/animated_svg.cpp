/*
 * Turns a turtle's recorded surface calls into the text of one looping SVG document.
 * turtle_animation_svg goes through the drawing frame by frame and feeds the pen, move and line
 * calls to a PathMaker, which gathers the lines of one pen into a path and hands it to
 * AnimatedSvg::add with the frame's start time. A path has a single time and a single colour, so
 * it must be ended before a pen change and at the close of each frame. finish then writes the
 * elements in the order they were added.
 */
#include "output/animated_svg.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The lines of one frame drawn with one pen, as one path.
class PathMaker {
public:
    explicit PathMaker(AnimatedSvg& svg) : svg_(svg) {}

    // Ends the path first, because end_path reads colour and width from pen_ and the lines so far
    // belong to the old pen.
    void select_pen(const SurfaceCall& pen, double at) {
        end_path(at);
        pen_ = pen;
    }
    void move_to(int x, int y) {
        moved_ = x != x_ || y != y_ || data_.empty();
        x_ = x;
        y_ = y;
    }
    void line_to(int x, int y) {
        // The M waits until a line follows, so a move with no line after it writes nothing.
        if (moved_) {
            data_ += 'M' + std::to_string(x_) + ' ' + std::to_string(y_);
            moved_ = false;
        }
        data_ += 'L' + std::to_string(x) + ' ' + std::to_string(y);
        x_ = x;
        y_ = y;
    }
    void end_path(double at) {
        if (data_.empty()) {
            return;
        }
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", pen_.b & 0xFF, pen_.c & 0xFF,
                      pen_.d & 0xFF);
        // Width 0 is the thinnest line: one pixel, as on the screen.
        svg_.add("path d=\"" + data_ + "\" stroke=\"" + colour + "\" stroke-width=\"" +
                     std::to_string(std::max(pen_.a, 1)) + '"',
                 at);
        data_.clear();
        // x_ and y_ carry over, so the next path has to open with its own M at the place where
        // this one stopped.
        moved_ = true;
    }

private:
    AnimatedSvg& svg_;
    SurfaceCall pen_{SurfaceCall::SelectPen, 0, 0, 0, 0};
    std::string data_;
    int x_ = 0;
    int y_ = 0;
    bool moved_ = true;
};

} // namespace

AnimatedSvg::AnimatedSvg(int width, int height) : width_(width), height_(height) {}

void AnimatedSvg::add(std::string element, double at) {
    appearances_.push_back({std::move(element), at});
}

std::string AnimatedSvg::finish(double play_seconds) const {
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
                      "\">\n<title>Zorvane</title>\n<rect width=\"" + w + "\" height=\"" + h +
                      "\" fill=\"#ffffff\"/>\n<g fill=\"none\" stroke-linecap=\"round\" "
                      "stroke-linejoin=\"round\">\n";
    const std::string play = number(play_seconds);
    for (const Appearance& appearance : appearances_) {
        svg += '<' + appearance.element;
        if (appearance.at <= 0) {
            svg += "/>\n";
            continue;
        }
        // The closing tag needs the bare name, which is what stands before the first blank.
        const std::string name = appearance.element.substr(0, appearance.element.find(' '));
        // keyTimes are fractions of the play: an element at 2 seconds in a play of 10 gets 0;0.2.
        svg += " visibility=\"hidden\"><animate attributeName=\"visibility\" "
               "values=\"hidden;visible\" keyTimes=\"0;" +
               number(appearance.at / play_seconds) + "\" calcMode=\"discrete\" dur=\"" + play +
               "s\" repeatCount=\"indefinite\"/></" + name + ">\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

std::string turtle_animation_svg(const DrawingFrames& drawing, int width, int height,
                                 double duration, double hold) {
    AnimatedSvg svg(width, height);
    PathMaker paths(svg);
    const std::size_t frames = drawing.ends.size();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Four frames over 8 seconds start at 0, 2, 4 and 6. With no frames the loop is not
        // entered, so nothing is divided by 0.
        const double at = duration * static_cast<double>(frame) / static_cast<double>(frames);
        for (const SurfaceCall& call : drawing.added_by(frame)) {
            switch (call.kind) {
            case SurfaceCall::SelectPen:
                paths.select_pen(call, at);
                break;
            case SurfaceCall::MoveTo:
                paths.move_to(call.a, call.b);
                break;
            case SurfaceCall::LineTo:
                paths.line_to(call.a, call.b);
                break;
            }
        }
        paths.end_path(at);
    }
    return svg.finish(duration + hold);
}
