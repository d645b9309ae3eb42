// Reads a screenshot of a population window and says whether it shows the
// expected number of framed cells, and how many of them hold a drawing.
//   e2e_check_grid SHOT.png CELLS MIN_DRAWN
// Exit 0 when exactly CELLS cells are framed in the live colour in grid
// order and at least MIN_DRAWN of them hold ink; 1 otherwise.

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr QRgb kLive = 0x6060FF; // the live mark's light blue
constexpr int kPitch = 100;
constexpr int kCell = 88;

bool is_live(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           (image.pixel(x, y) & 0xFFFFFF) == kLive;
}

// Both one-pixel frames of the cell whose top-left corner is (left, top).
bool framed(const QImage& image, int left, int top) {
    for (int grow = 0; grow <= 1; ++grow) {
        const int l = left - grow, t = top - grow, r = left + kCell - 1 + grow,
                  b = top + kCell - 1 + grow;
        for (int x = l; x <= r; ++x) {
            if (!is_live(image, x, t) || !is_live(image, x, b)) {
                return false;
            }
        }
        for (int y = t; y <= b; ++y) {
            if (!is_live(image, l, y) || !is_live(image, r, y)) {
                return false;
            }
        }
    }
    return true;
}

bool has_ink(const QImage& image, int left, int top) {
    for (int y = top + 1; y < top + kCell - 1; ++y) {
        for (int x = left + 1; x < left + kCell - 1; ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_check_grid SHOT.png CELLS MIN_DRAWN\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const int cells = std::atoi(argv[2]);
    const int min_drawn = std::atoi(argv[3]);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The outer frame of cell 0 is the first live pixel; the grid starts one
    // pixel inside it, below the menu bar.
    int origin_x = -1, origin_y = -1;
    for (int y = 0; y < image.height() && origin_y < 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is_live(image, x, y)) {
                origin_x = x + 1;
                origin_y = y + 1;
                break;
            }
        }
    }
    if (origin_y < 0) {
        std::printf("no framed cell at all\n");
        return 1;
    }
    const int columns = std::max(1, (image.width() - origin_x + 6) / kPitch);
    int framed_cells = 0, drawn = 0;
    for (int i = 0; i < cells + 1; ++i) {
        const int left = origin_x + kPitch * (i % columns);
        const int top = origin_y + kPitch * (i / columns);
        if (top + kCell >= image.height()) {
            break;
        }
        if (!framed(image, left, top)) {
            break;
        }
        ++framed_cells;
        drawn += has_ink(image, left, top) ? 1 : 0;
    }
    std::printf("%d columns, %d framed cells, %d with drawings\n", columns, framed_cells, drawn);
    return framed_cells == cells && drawn >= min_drawn ? 0 : 1;
}
