/*
 * Turns a recorded session into an animation by following one line of descent. session_timelapse
 * collects the line, picks a state for each generation on it, draws that state as a frame and
 * passes the frame to an AnimationWriter. A frame holds either the fittest program's picture or a
 * grid of cells, and the corner label is painted last, over either. A null frame or a refused one
 * ends the run with an empty result.
 */
#include "platform/timelapse.h"

#include "interp/cell_picture.h"
#include "platform/cell_grid.h"
#include "platform/fitted_picture.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace zorvane {

namespace {

// A 5 x 7 pixel font of what the corner says, drawn without antialiasing so
// that frames keep few colours and look the same on every machine: each
// glyph's rows, top first, the leftmost pixel in bit 4.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
};
// A font pixel is a 2 x 2 square, and the advance of 6 font pixels is the 5 of a glyph plus a
// blank column, 12 image pixels in all.
constexpr int kGlyphScale = 2;
constexpr int kGlyphAdvance = 6 * kGlyphScale;
constexpr int kLabelMargin = 4;

// The text black on a white box in the top left corner; characters the font
// lacks are spaces.
void paint_corner_label(QPainter& painter, const std::string& text) {
    // "GEN 12" has 6 characters, so its box is 6 * 12 + 8 = 80 pixels wide and 14 + 8 = 22 high.
    const int width = static_cast<int>(text.size()) * kGlyphAdvance + 2 * kLabelMargin;
    const int height = 7 * kGlyphScale + 2 * kLabelMargin;
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto glyph = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                        [&](const Glyph& g) { return g.c == text[i]; });
        if (glyph == std::end(kGlyphs)) {
            continue;
        }
        const int left = kLabelMargin + static_cast<int>(i) * kGlyphAdvance;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // The mask moves from bit 4 down to bit 0 as column goes from 0 to 4, so a row of
                // 0x11 paints columns 0 and 4.
                if (glyph->rows[static_cast<std::size_t>(row)] & (0x10 >> column)) {
                    painter.fillRect(QRect(left + column * kGlyphScale,
                                           kLabelMargin + row * kGlyphScale, kGlyphScale,
                                           kGlyphScale),
                                     Qt::black);
                }
            }
        }
    }
}

std::string corner_text(int generation, double best) {
    char text[64];
    // A state without lifers comes here with NAN, and its label then leaves BEST out.
    if (std::isfinite(best)) {
        std::snprintf(text, sizeof text, "GEN %d  BEST %.2f", generation, best);
    } else {
        std::snprintf(text, sizeof text, "GEN %d", generation);
    }
    return text;
}

QImage grid_image(const Population& pop, const StateRecord& state) {
    const int count = pop.params.pop_size;
    // At least one column even for an empty population, and no more than the lifers need: 7 lifers
    // give 7 columns, 25 give 10.
    const int columns = std::min(kTimelapseColumns, std::max(count, 1));
    QImage image(kCellPitch * columns, grid_height(count, columns), QImage::Format_RGB32);
    // One picture serves all the lifers: each pass draws a program through cell and must paint it
    // into the grid before the next pass reuses it.
    QImage picture = new_cell_picture();
    CellImage* cell = cell_pixels(picture);
    if (image.isNull() || !cell) {
        return QImage();
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    MoveLog log;
    for (int i = 0; i < count; ++i) {
        make_program_picture(TurtleStart{}, pop.lifers[i].program, &log, cell);
        // The population and the state are read in parallel, so index i must be the same lifer in
        // both and state needs at least pop_size records.
        const bool live = state.lifers[static_cast<std::size_t>(i)].live;
        paint_cell(painter, grid_cell_rect(i, columns), picture,
                   live ? CellMark::Live : CellMark::Retired);
    }
    return image;
}

} // namespace

// Collects from the chosen generation back until one has no parent, then reverses. If 5 came from
// 3 and 3 from 0, the list grows as 5, 3, 0 and is returned as 0, 3, 5.
std::vector<int> session_line(SessionReader& reader, int generation) {
    std::vector<int> line{generation};
    for (std::optional<int> parent = reader.generation(generation).parent; parent;
         parent = reader.generation(*parent).parent) {
        line.push_back(*parent);
    }
    std::reverse(line.begin(), line.end());
    return line;
}

StateRecord line_state(SessionReader& reader, const std::vector<int>& line, std::size_t index) {
    // parent_state is asked about the next generation on the line, not this one. If it has no
    // answer, the newest state stands in, as it does for the last entry.
    if (index + 1 < line.size()) {
        if (std::optional<StateRecord> bred_from = reader.parent_state(line[index + 1])) {
            return *bred_from;
        }
    }
    return reader.newest_state(line[index]);
}

QImage timelapse_frame(const StateRecord& state, const SessionSettings& settings, bool grid) {
    const auto& lifers = state.lifers;
    // The first of the fittest, in lifer order, as the tool's --best ranks them.
    const auto fittest = std::max_element(
        lifers.begin(), lifers.end(),
        [](const LiferRecord& a, const LiferRecord& b) { return a.fitness < b.fitness; });
    const double best = fittest == lifers.end() ? NAN : fittest->fitness;
    QImage image;
    if (grid) {
        PopulationPtr pop(new_population(settings.params));
        if (!pop) {
            return QImage();
        }
        fill_population(state, pop.get());
        image = grid_image(*pop, state);
    } else {
        // Only the fittest program is read: a long line has many generations.
        const ExprTree program =
            fittest == lifers.end()
                ? nullptr
                : read_lifer_program(state, static_cast<int>(fittest - lifers.begin()));
        image = QImage(kTimelapseSize, kTimelapseSize, QImage::Format_RGB32);
        if (!image.isNull()) {
            // A new QImage has uninitialised pixels, so it is filled even when there is no program
            // to draw.
            image.fill(Qt::white);
            if (program) {
                // This painter must end with its block, because Qt allows only one active painter
                // on an image and the label opens another below.
                QPainter painter(&image);
                paint_fitted(painter, TurtleStart{}, program.get(), image.size());
            }
        }
    }
    if (!image.isNull()) {
        QPainter painter(&image);
        paint_corner_label(painter, corner_text(state.generation, best));
    }
    return image;
}

std::vector<unsigned char> session_timelapse(SessionReader& reader, int generation, bool grid,
                                             AnimationFormat format) {
    // Held until the function returns, so that the settings, the line and the states are all read
    // within one transaction.
    const ReadTransaction snapshot = reader.snapshot();
    const SessionSettings settings = reader.settings();
    const std::vector<int> line = session_line(reader, generation);
    std::unique_ptr<AnimationWriter> writer;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const QImage frame = timelapse_frame(line_state(reader, line, i), settings, grid);
        if (frame.isNull()) {
            return {};
        }
        // The writer needs the frame size, which is known only once the first frame is drawn.
        if (!writer) {
            writer = std::make_unique<AnimationWriter>(format, frame.size());
        }
        // The last frame shows for 200 + 1000 = 1200 ms, so a line of 5 generations runs 4 * 200 +
        // 1200 = 2000 ms.
        const bool last = i + 1 == line.size();
        if (!writer->add_frame(frame, kTimelapseFrameMs + (last ? kTimelapseHoldMs : 0))) {
            return {};
        }
    }
    // writer is set by now, since the line holds at least the chosen generation.
    return writer->finish();
}

} // namespace zorvane
