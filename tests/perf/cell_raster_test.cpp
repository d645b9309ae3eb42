// The cells' own line loop against one QPainter drawLine per segment with the
// cells' pen, pixel for pixel.

#include "interp/cell_raster.h"
#include "tests/perf/qpainter_reference.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {

struct Line {
    int x0, y0, x1, y1;
};

// The reference picture. A pen of width 0 is Qt's cosmetic pen, one pixel wide, and with
// antialiasing left off each pixel is either the pen's colour or white.
QImage painted(const Line& line, int red, int green, int blue) {
    QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(QColor(red, green, blue), 0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QPoint(line.x0, line.y0), QPoint(line.x1, line.y1));
    return image;
}

// Starts from the same white as painted(), so comparing whole images also catches stray pixels
// away from the line.
QImage rastered(const Line& line, int red, int green, int blue) {
    CellImage cell;
    fill_cell(&cell, kCellWhite);
    draw_cell_line(&cell, line.x0, line.y0, line.x1, line.y1, cell_colour(red, green, blue));
    return cell_as_image(cell);
}

// Covers flat, upright, diagonal, shallow and steep lines in both directions, lines of no length,
// and lines partly or wholly outside. The last one crosses x = 0 at y = 42.5 exactly, so clipping
// that loses a little precision can shift a pixel.
TEST(CellRaster, ChosenLinesMatchThePainter) {
    const Line lines[] = {
        {0, 0, 87, 0},
        {0, 44, 88, 44},
        {44, 0, 44, 88},
        {0, 0, 88, 88},
        {88, 0, 0, 88},
        {3, 70, 80, 9},
        {10, 10, 11, 40},
        {40, 10, 10, 11},
        {5, 5, 5, 5},
        {88, 88, 88, 88},
        {87, 87, 87, 87},
        {0, 0, 1, 0},
        {0, 0, 1, 1},
        {1, 0, 0, 1},
        {20, 30, 21, 32},
        {-50, 40, 140, 41},
        {40, -50, 41, 140},
        {-10, -10, -1, -1},
        {-100, 200, 200, -100},
        {89, 0, 89, 87},
        {90, 10, 100, 80},
        {-1, 5, -1, 80},
        {-1000000, 5, 1000000, 80},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(rastered(line, 200, 16, 3), painted(line, 200, 16, 3))
            << line.x0 << "," << line.y0 << " - " << line.x1 << "," << line.y1;
    }
}

TEST(CellRaster, RandomLinesInAndAroundTheCellMatchThePainter) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> near(-4, 92);
    std::uniform_int_distribution<int> far(-300, 400);
    std::uniform_int_distribution<int> nudge(-2, 2);
    // Every third line takes its coordinates from the wide range, and every fifth is a short one,
    // so i = 15 gives a short line that may lie far outside.
    for (int i = 0; i < 4000; ++i) {
        auto& range = i % 3 == 0 ? far : near;
        // Braces evaluate from left to right, so x0 is drawn before y0 and the seed gives the same
        // lines everywhere.
        Line line{range(random), range(random), 0, 0};
        if (i % 5 == 0) { // short ones, where the ends decide everything
            // Both nudges can be 0, which makes a single point.
            line.x1 = line.x0 + nudge(random);
            line.y1 = line.y0 + nudge(random);
        } else {
            line.x1 = range(random);
            line.y1 = range(random);
        }
        // Red runs through 0 to 255 as i grows, so the colour varies along with the shape.
        ASSERT_EQ(rastered(line, i & 0xFF, 7, 99), painted(line, i & 0xFF, 7, 99))
            << line.x0 << "," << line.y0 << " - " << line.x1 << "," << line.y1;
    }
}

// 257 wraps to 1, -1 to 255 and 512 to 0; the top byte stays 0xFF.
TEST(CellRaster, ChannelsAreTakenModulo256) {
    EXPECT_EQ(cell_colour(256 + 1, -1, 512), 0xFF01FF00u);
    EXPECT_EQ(cell_colour(0, 0, 0), 0xFF000000u);
}

} // namespace
