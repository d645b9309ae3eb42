#include "output/svg_picture.h"

#include "interp/fitted_drawing.h"
#include "interp/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

// Collects the lines as path data, one path for each run of one pen.
class SvgPathSurface : public Surface {
public:
    explicit SvgPathSurface(std::string* svg) : svg_(*svg) {}

    void select_pen(int width, int red, int green, int blue) override {
        // A run keeps one width, which the group gives; a path names only
        // its colour.
        if (!width_) {
            width_ = width;
        }
        char pen[64];
        std::snprintf(pen, sizeof pen, "stroke=\"#%02x%02x%02x\"", red & 0xFF, green & 0xFF,
                      blue & 0xFF);
        std::string chosen = pen;
        if (width != *width_) {
            chosen += " stroke-width=\"" + std::to_string(std::max(width, 1)) + "\"";
        }
        if (chosen != pen_) {
            end_path();
            pen_ = std::move(chosen);
        }
    }
    // The group's start tag for the width: 0 is the thinnest line, one pixel
    // however the picture is scaled (vector-effect is not inherited, so a
    // style gives it to every path).
    std::string group_pen() const {
        const int width = width_.value_or(0);
        return width > 0
                   ? "stroke-width=\"" + std::to_string(width) + "\">\n"
                   : "stroke-width=\"1\">\n<style>path{vector-effect:non-scaling-stroke}</style>\n";
    }

    void move_to(int x, int y) override {
        // The interpreter moves to where the last line ended before most
        // lines: the path goes on from there.
        if (x != x_ || y != y_) {
            x_ = x;
            y_ = y;
            moved_ = true;
        }
    }
    void line_to(int x, int y) override {
        // A path is stroked as a whole, so a line it holds already adds
        // nothing; repeats retrace their lines often.
        if (!drawn_.insert(segment_key(x_, y_, x, y)).second) {
            x_ = x;
            y_ = y;
            moved_ = true;
            return;
        }
        if (!in_path_) {
            svg_ += "<path " + pen_ + " d=\"";
            in_path_ = true;
            moved_ = true;
        }
        if (moved_) {
            add("M", x_, y_);
            add("L", x, y);
            moved_ = false;
        } else {
            // Further pairs after an L are lines too.
            add(" ", x, y);
        }
        x_ = x;
        y_ = y;
    }

private:
    void add(const char* command, int x, int y) {
        char point[40];
        std::snprintf(point, sizeof point, "%s%d %d", command, x, y);
        svg_ += point;
    }

public:
    void end_path() {
        if (in_path_) {
            svg_ += "\"/>\n";
            in_path_ = false;
        }
        drawn_.clear();
    }

private:
    // Either way round; the points are pixels of the picture, far inside 16 bits.
    static std::uint64_t segment_key(int x1, int y1, int x2, int y2) {
        if (std::pair(x2, y2) < std::pair(x1, y1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const auto part = [](int v) { return static_cast<std::uint64_t>(v & 0xFFFF); };
        return part(x1) << 48 | part(y1) << 32 | part(x2) << 16 | part(y2);
    }

    std::string& svg_;
    std::string pen_;
    int x_ = 0;
    int y_ = 0;
    bool moved_ = true;
    bool in_path_ = false;
    std::unordered_set<std::uint64_t> drawn_; // by the path being written
    std::optional<int> width_;                // of the first pen
};

} // namespace

std::string program_svg(const TurtleStart& start, const ExprNode* program, int width, int height) {
    std::string paths;
    SvgPathSurface surface(&paths);
    draw_fitted(&surface, start, program, static_cast<float>(width), static_cast<float>(height));
    surface.end_path();
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\">\n<rect width=\"%d\" height=\"%d\" fill=\"#fff\"/>\n",
                  width, height, width, height, width, height);
    return head +
           ("<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" " +
            surface.group_pen()) +
           paths + "</g>\n</svg>\n";
}
