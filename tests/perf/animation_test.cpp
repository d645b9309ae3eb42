// A turtle drawing itself, frame by frame: each raster frame is the last with
// its new lines added, and differs from it only where it says, yet equals the
// step-limited picture drawn from the start; the last is the very picture
// 'render' makes, and the frames' times add up to the duration and the hold.

#include "platform/animation.h"
#include "platform/fitted_picture.h"
#include "platform/painter_surface.h"
#include "programs/reader.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using zorvane::AnimationTiming;

// What a step-limited run draws, fitted as the finished picture, from the start.
QImage drawn_from_start(const DrawingFrames& drawing, std::size_t frame, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    zorvane::PainterSurface surface(painter);
    replay_calls(std::span<const SurfaceCall>(drawing.calls).first(drawing.ends[frame]), &surface);
    return image;
}

// The pixels of `after` outside `changed` that are not those of `before`.
int changed_outside(const QImage& before, const QImage& after, const QRect& changed) {
    int count = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            count += !changed.contains(x, y) && before.pixel(x, y) != after.pixel(x, y);
        }
    }
    return count;
}

} // namespace

TEST(TurtleAnimation, FramesAddUpToTheRenderedPicture) {
    struct Case {
        const char* program;
        QSize size;
        AnimationTiming timing;
        int pen_width;
    };
    const Case cases[] = {
        {"( REPEAT_50 ( BLOCK ( FWD_100 ) ( RIGHT_45 ) ( RED_64 ) ( BLU_16 ) ) ( RIGHT_15 ) )",
         QSize(200, 120),
         {2, 25, 1},
         0},
        {"( REPEAT_100 ( BLOCK ( FWD_10 ) ( GRN_32 ) ) ( RIGHT_45 ) ( RIGHT_1 ) )",
         QSize(64, 64),
         {0.5, 30, 0},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const ExprTree program = parse_expr(c.program);
        ASSERT_NE(program, nullptr);
        TurtleStart start;
        start.pen_width = c.pen_width;
        const int count = zorvane::drawing_frame_count(zorvane::AnimationFormat::Png, c.timing);
        EXPECT_EQ(count, static_cast<int>(c.timing.duration * c.timing.fps));
        const DrawingFrames drawing =
            drawing_frames(start, program.get(), c.size.width(), c.size.height(), count);
        std::vector<QImage> frames;
        int total_ms = 0;
        const auto keep = [&](const QImage& frame, const QRect& changed, int ms) {
            EXPECT_TRUE(frame.rect().contains(changed));
            if (!frames.empty()) {
                EXPECT_EQ(changed_outside(frames.back(), frame, changed), 0)
                    << "frame " << frames.size();
            }
            frames.push_back(frame.copy());
            total_ms += ms;
            return true;
        };
        ASSERT_TRUE(zorvane::for_each_drawing_frame(drawing, c.size, c.timing, keep));
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(total_ms, std::lround((c.timing.duration + c.timing.hold) * 1000));
        for (std::size_t i = 0; i < frames.size(); i += 7) {
            EXPECT_EQ(frames[i], drawn_from_start(drawing, i, c.size)) << "frame " << i;
        }
        EXPECT_EQ(frames.back(), zorvane::fitted_image(start, program.get(), c.size));
    }
}
