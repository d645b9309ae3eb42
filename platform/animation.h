#pragma once
// Moving pictures: a turtle drawing itself and any run of frames, as an
// animated SVG, an animated PNG (APNG) or a GIF, each played for ever.

#include "interp/drawing_frames.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AnimatedSvg;
class ApngEncoder;
class GifEncoder;

namespace zorvane {

enum class AnimationFormat { Svg, Png, Gif };

// The format an output file's extension names, in any case; false for none.
bool animation_format(const std::string& path, AnimationFormat* format);

// Frames of one size, one after another, each shown for its time; an SVG
// keeps each frame as a PNG picture.
class AnimationWriter {
public:
    AnimationWriter(AnimationFormat format, QSize size);
    ~AnimationWriter();
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // A frame of the writer's size, RGB32, which differs from the last one
    // only within `changed` (null: anywhere), so APNG and GIF need keep no
    // more of it; false, now and for every later frame, when it could not be
    // encoded.
    bool add_frame(const QImage& frame, int milliseconds, const QRect& changed = QRect());
    // The file; empty when a frame failed or none was added.
    std::vector<unsigned char> finish();

private:
    AnimationFormat format_;
    QSize size_;
    bool failed_ = false;
    int frames_ = 0;
    std::int64_t elapsed_ms_ = 0; // the frames' times so far
    std::int64_t gif_cs_ = 0;     // the GIF's delays so far, in hundredths
    std::unique_ptr<ApngEncoder> apng_;
    std::unique_ptr<GifEncoder> gif_;
    std::unique_ptr<AnimatedSvg> svg_;
};

struct AnimationTiming {
    double duration = 5; // seconds the drawing takes
    int fps = 25;        // frames a second, for APNG and GIF
    double hold = 1;     // seconds the finished picture stays
};

// Frames in a drawing of that timing: the raster formats' duration x fps;
// an SVG's lines appear at the hundredths of a second they are drawn in.
int drawing_frame_count(AnimationFormat format, const AnimationTiming& timing);

// Each raster frame of the drawing in size pixels, in order, with where it
// differs from the last and the milliseconds it shows: the first on white,
// each next one the last with its new lines drawn on it. Stops when the sink
// returns false, and returns false then or when memory ran out.
using FrameSink = std::function<bool(const QImage& frame, const QRect& changed, int milliseconds)>;
bool for_each_drawing_frame(const DrawingFrames& drawing, QSize size, const AnimationTiming& timing,
                            const FrameSink& sink);

// The program drawing itself in size pixels, as the step slider would show
// it step by step within start's step limit, but fitted throughout as
// the finished picture is; the last frame is the picture fitted_image and
// fitted_svg make. Empty when memory ran out.
std::vector<unsigned char> turtle_animation(AnimationFormat format, const TurtleStart& start,
                                            const ExprNode* program, QSize size,
                                            const AnimationTiming& timing);

} // namespace zorvane
