// Reads a screenshot of a population window for the command end-to-end test.
//   e2e_grid_probe cell SHOT I     the centre of cell I in window coordinates
//   e2e_grid_probe mark SHOT I     "live", "retired" or "none": cell I's frames
// Cell 0's outer frame is the first framed pixel of the shot, whichever mark.

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr QRgb kLive = 0x6060FF;
constexpr QRgb kRetired = 0xFF6060;
constexpr int kPitch = 100;
constexpr int kCell = 88;

QRgb at(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return 0;
    }
    return image.pixel(x, y) & 0xFFFFFF;
}

bool frames_of(const QImage& image, int left, int top, QRgb colour) {
    for (int grow = 0; grow <= 1; ++grow) {
        const int l = left - grow, t = top - grow, r = left + kCell - 1 + grow,
                  b = top + kCell - 1 + grow;
        for (int x = l; x <= r; ++x) {
            if (at(image, x, t) != colour || at(image, x, b) != colour) {
                return false;
            }
        }
        for (int y = t; y <= b; ++y) {
            if (at(image, l, y) != colour || at(image, r, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_grid_probe cell|mark SHOT INDEX\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[2]));
    const int index = std::atoi(argv[3]);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    int origin_x = -1, origin_y = -1;
    for (int y = 0; y < image.height() && origin_y < 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = at(image, x, y);
            if (p == kLive || p == kRetired) {
                origin_x = x + 1;
                origin_y = y + 1;
                break;
            }
        }
    }
    if (origin_y < 0) {
        std::fprintf(stderr, "no framed cell\n");
        return 1;
    }
    const int columns = std::max(1, (image.width() - origin_x + 6) / kPitch);
    const int left = origin_x + kPitch * (index % columns);
    const int top = origin_y + kPitch * (index / columns);
    if (std::strcmp(argv[1], "cell") == 0) {
        std::printf("%d %d\n", left + kCell / 2, top + kCell / 2);
        return 0;
    }
    const char* mark = frames_of(image, left, top, kLive)      ? "live"
                       : frames_of(image, left, top, kRetired) ? "retired"
                                                               : "none";
    std::printf("%s\n", mark);
    return 0;
}
