/*
 * Turns a turtle's drawing, or any run of images, into the bytes of a moving picture. For a
 * drawing, turtle_animation picks the path: an SVG is made straight from the drawing, while for
 * APNG and GIF for_each_drawing_frame paints one image further and further and its sink passes
 * each state to an AnimationWriter. The writer owns one encoder for its format, takes frames in
 * playing order while it adds up their times, and gives the bytes in finish.
 */
#include "platform/animation.h"

#include "interp/drawing_frames.h"
#include "output/animated_svg.h"
#include "output/gif_encoder.h"
#include "output/png_encoder.h"
#include "parallel/parallel_for.h"
#include "platform/fitted_picture.h"
#include "platform/painter_surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

namespace zorvane {

namespace {

constexpr int kBandRows = 64;
constexpr int kSvgTicksPerSecond = 100;

// Points into the image's own pixels, so the image must stay alive and unchanged while the rows
// are read. The stride is the full image's, counted in pixels rather than bytes, which lets a part
// be read without a copy.
PixelRows rows_of(const QImage& image, int left, int top) {
    const auto* first = reinterpret_cast<const std::uint32_t*>(image.constScanLine(top)) + left;
    return {first, image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))};
}

std::string base64_png(const QImage& image) {
    const QByteArray png = png_bytes(image);
    return png.isEmpty() ? std::string() : png.toBase64().toStdString();
}

} // namespace

bool animation_format(const std::string& path, AnimationFormat* format) {
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "a.gif/out" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return false;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "svg") {
        *format = AnimationFormat::Svg;
    } else if (extension == "png") {
        *format = AnimationFormat::Png;
    } else if (extension == "gif") {
        *format = AnimationFormat::Gif;
    } else {
        return false;
    }
    return true;
}

AnimationWriter::AnimationWriter(AnimationFormat format, QSize size)
    : format_(format), size_(size) {
    try {
        switch (format) {
        case AnimationFormat::Png:
            apng_ = std::make_unique<ApngEncoder>(size.width(), size.height(), kBandRows,
                                                  hardware_threads());
            break;
        case AnimationFormat::Gif:
            gif_ = std::make_unique<GifEncoder>(size.width(), size.height());
            break;
        case AnimationFormat::Svg:
            svg_ = std::make_unique<AnimatedSvg>(size.width(), size.height());
            break;
        }
    } catch (const std::bad_alloc&) {
        // The writer still exists but is marked failed, so the caller learns of it from the first
        // add_frame.
        failed_ = true;
    }
}

// Defined here, where the encoders are complete types, as unique_ptr needs to delete them.
AnimationWriter::~AnimationWriter() = default;

bool AnimationWriter::add_frame(const QImage& frame, int milliseconds, const QRect& changed) {
    // The rows are read as 32-bit pixels of the writer's size, so any other image fails the writer
    // for good.
    if (failed_ || frame.size() != size_ || frame.format() != QImage::Format_RGB32) {
        failed_ = true;
        return false;
    }
    // The first frame is taken whole whatever changed says, as there is no earlier one to build
    // on.
    const QRect part = frames_++ == 0 || changed.isNull() ? frame.rect() : changed;
    const FrameArea area{part.left(), part.top(), part.width(), part.height()};
    // The frame's start, taken before its own time is added: with 40 ms frames the third starts at
    // 80.
    const std::int64_t at = elapsed_ms_;
    elapsed_ms_ += milliseconds;
    try {
        switch (format_) {
        case AnimationFormat::Png:
            failed_ = !apng_->add_frame(
                area,
                [&](int top, int, int) { return rows_of(frame, part.left(), part.top() + top); },
                static_cast<std::uint32_t>(std::max(milliseconds, 0)));
            break;
        case AnimationFormat::Gif: {
            // Hundredths rounded on the running total, so that the GIF keeps
            // time over many frames whose delays do not fall on them.
            const std::int64_t until = (elapsed_ms_ + 5) / 10;
            // With three frames of 33 ms, until is 3, 7 and 10, so the delays are 3, 4 and 3.
            failed_ = !gif_->add_frame(area, rows_of(frame, part.left(), part.top()),
                                       static_cast<int>(until - gif_cs_));
            gif_cs_ = until;
            break;
        }
        case AnimationFormat::Svg: {
            const std::string png = base64_png(frame);
            // An element without a picture may still be added below, but finish then returns
            // nothing.
            failed_ = png.empty();
            svg_->add("image width=\"" + std::to_string(size_.width()) + "\" height=\"" +
                          std::to_string(size_.height()) +
                          "\" xlink:href=\"data:image/png;base64," + png + '"',
                      static_cast<double>(at) / 1000);
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
    return !failed_;
}

std::vector<unsigned char> AnimationWriter::finish() {
    if (failed_ || frames_ == 0) {
        return {};
    }
    try {
        switch (format_) {
        case AnimationFormat::Png:
            return apng_->finish(0);
        case AnimationFormat::Gif:
            return gif_->finish();
        case AnimationFormat::Svg: {
            // The total includes the last frame's time, so that frame is shown for its full share
            // too.
            const std::string text = svg_->finish(static_cast<double>(elapsed_ms_) / 1000);
            return std::vector<unsigned char>(text.begin(), text.end());
        }
        }
    } catch (const std::bad_alloc&) {
    }
    return {};
}

int drawing_frame_count(AnimationFormat format, const AnimationTiming& timing) {
    const double per_second = format == AnimationFormat::Svg ? kSvgTicksPerSecond : timing.fps;
    // 5 seconds at 25 frames a second give 125 frames, and 500 for an SVG. A duration that rounds
    // to no frames still gives one.
    return std::max(1, static_cast<int>(std::lround(timing.duration * per_second)));
}

bool for_each_drawing_frame(const DrawingFrames& drawing, QSize size, const AnimationTiming& timing,
                            const FrameSink& sink) {
    QImage image(size, QImage::Format_RGB32);
    // QImage reports a size it cannot allocate as a null image, not as an exception.
    if (image.isNull()) {
        return false;
    }
    // Filled only once: the image carries over from frame to frame, and each adds just its own
    // calls.
    image.fill(Qt::white);
    const std::size_t frames = drawing.ends.size();
    // A frame's painter starts with the pen the last one left selected.
    SurfaceCall pen{SurfaceCall::SelectPen, 0, 0, 0, 0};
    std::int64_t shown_ms = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const auto added = drawing.added_by(frame);
        QRect changed;
        {
            // The block ends the painter before the sink reads the image.
            QPainter painter(&image);
            PainterSurface surface(painter);
            replay_calls({&pen, 1}, &surface);
            replay_calls(added, &surface);
        }
        for (const SurfaceCall& call : added) {
            if (call.kind == SurfaceCall::SelectPen) {
                pen = call;
            } else {
                // Round caps reach half the pen's width past a line's ends.
                const int reach = pen.a / 2 + 2;
                // A pen of width 6 gives a reach of 5, so an 11 by 11 square around the call's
                // point; changed grows to the rectangle that bounds all the squares.
                changed |= QRect(call.a - reach, call.b - reach, 2 * reach + 1, 2 * reach + 1);
            }
        }
        // Points may lie outside the picture, but the encoders read pixels from this rectangle.
        changed &= image.rect();
        // Each frame ends on its share of the duration, the last after the hold.
        const bool last = frame + 1 == frames;
        const double seconds =
            timing.duration * static_cast<double>(frame + 1) / static_cast<double>(frames) +
            (last ? timing.hold : 0);
        // End times are rounded, not single delays, so errors do not add up. With 125 frames in 5
        // seconds and a hold of 1, the first ends at 40 ms, and the last runs from 4960 to 6000.
        const auto until = static_cast<std::int64_t>(std::llround(seconds * 1000));
        // A null rectangle would mean "anywhere" to add_frame and cost a whole frame, so an
        // unchanged one passes a single pixel. The sink is still called, since the frame's time
        // must count.
        if (!sink(image, changed.isEmpty() ? QRect(0, 0, 1, 1) : changed,
                  static_cast<int>(until - shown_ms))) {
            return false;
        }
        shown_ms = until;
    }
    return true;
}

std::vector<unsigned char> turtle_animation(AnimationFormat format, const TurtleStart& start,
                                            const ExprNode* program, QSize size,
                                            const AnimationTiming& timing) {
    try {
        const DrawingFrames drawing =
            drawing_frames(start, program, static_cast<float>(size.width()),
                           static_cast<float>(size.height()), drawing_frame_count(format, timing));
        // Needs neither the writer nor any painted image.
        if (format == AnimationFormat::Svg) {
            const std::string text = turtle_animation_svg(drawing, size.width(), size.height(),
                                                          timing.duration, timing.hold);
            return std::vector<unsigned char>(text.begin(), text.end());
        }
        AnimationWriter writer(format, size);
        // A frame that fails stops the painting, and the frames before it are dropped rather than
        // returned as a shorter animation.
        if (!for_each_drawing_frame(drawing, size, timing,
                                    [&](const QImage& frame, const QRect& changed, int ms) {
                                        return writer.add_frame(frame, ms, changed);
                                    })) {
            return {};
        }
        return writer.finish();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace zorvane
