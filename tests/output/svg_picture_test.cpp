/*
 * Compares a program's SVG with the lines the interpreter draws for it. draw runs the program
 * twice at the same size, once into SVG text and once onto a LineSurface, and svg_lines reads the
 * paths back with regular expressions. Both sides become sets of coloured lines whose ends stand
 * in a fixed order, so a missing or stray line shows as a difference between the sets. The
 * separate counts reveal repeated lines, which a set would hide.
 */
#include "interp/fitted_drawing.h"
#include "output/svg_picture.h"
#include "programs/reader.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <tuple>

namespace {

// A line of one colour, either way round.
using Line = std::tuple<std::string, int, int, int, int>;

// The end with the smaller x, or the smaller y at equal x, comes first. A line from (5, 0) to (0,
// 0) is therefore stored as (0, 0) to (5, 0) and equals its reverse.
Line line(const std::string& colour, int x1, int y1, int x2, int y2) {
    if (std::pair(x2, y2) < std::pair(x1, y1)) {
        return {colour, x2, y2, x1, y1};
    }
    return {colour, x1, y1, x2, y2};
}

// What the interpreter draws, line by line.
class LineSurface : public Surface {
public:
    void select_pen(int, int red, int green, int blue) override {
        // A hash sign, six digits and the closing zero fill the eight bytes exactly. Masking with
        // 0xFF keeps each component to two digits, and lower case matches what svg_lines looks
        // for.
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
        colour_ = text;
    }
    void move_to(int x, int y) override {
        x_ = x;
        y_ = y;
    }
    void line_to(int x, int y) override {
        lines.insert(line(colour_, x_, y_, x, y));
        // Counts repeats too, which the set drops.
        ++count;
        x_ = x;
        y_ = y;
    }
    std::set<Line> lines;
    int count = 0;

private:
    std::string colour_;
    int x_ = 0;
    int y_ = 0;
};

// The lines of the SVG's paths, and how many it writes.
std::pair<std::set<Line>, int> svg_lines(const std::string& svg) {
    std::set<Line> lines;
    int count = 0;
    const std::regex path(R"re(<path stroke="(#[0-9a-f]{6})" d="([^"]*)"/>)re");
    const std::regex step(R"(([ML]?)(-?\d+) (-?\d+))");
    for (auto p = std::sregex_iterator(svg.begin(), svg.end(), path); p != std::sregex_iterator();
         ++p) {
        const std::string colour = (*p)[1];
        // The inner iterator refers into this text, so it needs a named string that lives through
        // the loop.
        const std::string d = (*p)[2];
        int x = 0, y = 0;
        for (auto s = std::sregex_iterator(d.begin(), d.end(), step); s != std::sregex_iterator();
             ++s) {
            const int nx = std::stoi((*s)[2]), ny = std::stoi((*s)[3]);
            // Anything but M draws, including a pair without a letter, which SVG reads as another
            // line. "M0 0L10 0 10 10" gives two lines, the second from (10, 0) to (10, 10).
            if ((*s)[1] != "M") {
                lines.insert(line(colour, x, y, nx, ny));
                ++count;
            }
            x = nx;
            y = ny;
        }
    }
    return {lines, count};
}

struct Drawn {
    std::string svg;
    LineSurface surface;
};

Drawn draw(const char* text) {
    const ExprTree program = parse_expr(text);
    EXPECT_NE(program, nullptr) << text;
    Drawn drawn;
    drawn.svg = program_svg(TurtleStart{}, program.get(), 320, 320);
    // Both drawings need the same start and picture size, or their coordinates could not be
    // compared.
    draw_fitted(&drawn.surface, TurtleStart{}, program.get(), 320, 320);
    return drawn;
}

TEST(ProgramSvg, HoldsEveryLineTheTurtleDrawsInItsColourAndEachOnlyOnce) {
    // The first program walks a square twice, the second changes colour between lines, and the
    // third leaves gaps while the pen is up.
    const char* programs[] = {
        "( REPEAT_2 ( REPEAT_2 ( REPEAT_2 ( FWD_10 ) ( RIGHT_90 ) ) ) )",
        "( REPEAT_10 ( BLOCK ( RED_16 ) ( FWD_10 ) ( LEFT_45 ) ( GRN_32 ) ( FWD_5 ) ) )",
        "( REPEAT_3 ( BLOCK ( FWD_10 ) ( PEN_UP ) ( FWD_5 ) ( PEN_DOWN ) ( RIGHT_90 ) ) )",
    };
    for (const char* text : programs) {
        const Drawn drawn = draw(text);
        const auto [lines, count] = svg_lines(drawn.svg);
        EXPECT_FALSE(lines.empty()) << text;
        EXPECT_EQ(lines, drawn.surface.lines) << text;
        EXPECT_EQ(count, static_cast<int>(lines.size())) << text << ": a line written twice";
    }
    // The square retraced is four lines, not eight.
    const Drawn square = draw(programs[0]);
    // Three nested repeats of two give 2 * 2 * 2 = 8 strokes, and the last four cover the first
    // four.
    EXPECT_EQ(square.surface.count, 8);
    EXPECT_EQ(svg_lines(square.svg).second, 4);
}

TEST(ProgramSvg, IsOneDocumentOfThePictureSizeOnWhite) {
    const std::string svg = draw("( FWD_10 )").svg;
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"320\" "
                  "viewBox=\"0 0 320 320\">\n<rect width=\"320\" height=\"320\" fill=\"#fff\"/>",
                  0),
        0u);
    EXPECT_TRUE(svg.ends_with("</g>\n</svg>\n"));
    // Width 0 is one pixel however the picture is scaled.
    EXPECT_NE(svg.find("vector-effect:non-scaling-stroke"), std::string::npos);
}

} // namespace
