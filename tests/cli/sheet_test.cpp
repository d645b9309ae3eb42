// zorvane-cli sheet: a population file as the window's grid.

#include "cli_support.h"
#include "interp/turtle.h"
#include "programs/reader.h"
#include "tests/perf/qpainter_reference.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

const QRgb kLive = qRgb(96, 96, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

std::string population_text(int lifers) {
    std::string text = "1\n";
    for (int i = 0; i < lifers; ++i) {
        text += i % 2 == 0 ? " ( FWD_10 ) \n" : " ( REPEAT_100  ) \n";
    }
    return text;
}

QImage make_sheet(ScratchDir& folder, int lifers, std::vector<std::string> options) {
    write_file(folder.file("pop.lpf"), population_text(lifers));
    std::vector<std::string> args{"sheet", "pop.lpf", "-o", "sheet.png"};
    args.insert(args.end(), options.begin(), options.end());
    const CliResult result = run_cli(args, folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return QImage(QString::fromStdString(folder.file("sheet.png")));
}

TEST(Sheet, CellsLieOnTheWindowsGrid) {
    ScratchDir folder;
    const QImage sheet = make_sheet(folder, 12, {"--columns", "5"});
    ASSERT_EQ(sheet.size(), QSize(500, 300));
    // With 5 columns cell 11 is column 1 of row 2: its corner is (106, 206).
    for (int i = 0; i < 12; ++i) {
        const int left = 6 + 100 * (i % 5);
        const int top = 6 + 100 * (i / 5);
        // Two live frames: on the cell's own edge and one pixel outside it.
        for (int inset : {0, -1}) {
            EXPECT_EQ(sheet.pixel(left + inset, top + 40), kLive) << i;
            EXPECT_EQ(sheet.pixel(left + 87 - inset, top + 40), kLive) << i;
            EXPECT_EQ(sheet.pixel(left + 40, top + inset), kLive) << i;
            EXPECT_EQ(sheet.pixel(left + 40, top + 87 - inset), kLive) << i;
        }
        EXPECT_EQ(sheet.pixel(left - 2, top + 40), kWhite) << "the gap between cells";
        // A horizontal line through the start point crosses the cell's middle,
        // row 44; a program that draws nothing leaves the cell blank.
        EXPECT_EQ(sheet.pixel(left + 44, top + 44), i % 2 == 0 ? kBlack : kWhite) << i;
        EXPECT_EQ(sheet.pixel(left + 44, top + 40), kWhite) << i;
    }
    EXPECT_EQ(sheet.pixel(106, 206), kLive);
    EXPECT_EQ(sheet.pixel(306, 250), kWhite) << "no cell past the last lifer";
}

TEST(Sheet, ColumnsDefaultToTenAndNeverExceedTheCells) {
    ScratchDir folder;
    EXPECT_EQ(make_sheet(folder, 12, {}).size(), QSize(1000, 200));
    EXPECT_EQ(make_sheet(folder, 20, {}).size(), QSize(1000, 200));
    EXPECT_EQ(make_sheet(folder, 3, {}).size(), QSize(300, 100));
    EXPECT_EQ(make_sheet(folder, 3, {"--columns", "1"}).size(), QSize(100, 300));
}

// The pipeline the README shows: evolve, then look at the result.
TEST(Sheet, DrawsAnEvolvedPopulation) {
    ScratchDir folder;
    ASSERT_EQ(
        run_cli({"evolve", "--seed", "0.5", "--turtles", "24", "-o", "pop.lpf"}, folder.path())
            .exit_code,
        0);
    const CliResult result =
        run_cli({"sheet", "pop.lpf", "-o", "sheet.png", "--columns", "6"}, folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const QImage sheet(QString::fromStdString(folder.file("sheet.png")));
    ASSERT_EQ(sheet.size(), QSize(600, 400));
    const std::vector<std::string> lines = split_lines(read_file(folder.file("pop.lpf")));
    ASSERT_EQ(lines.size(), 25u) << "a header and 24 lifers";
    // Inside its frame each cell is its program drawn the straightforward way.
    for (int i = 0; i < 24; ++i) {
        ExprTree program = parse_expr(lines[i + 1].c_str());
        ASSERT_NE(program.get(), nullptr) << lines[i + 1];
        TurtleResult drawn;
        const QImage expected = reference_cell(program.get(), &drawn);
        const int left = 6 + 100 * (i % 6);
        const int top = 6 + 100 * (i / 6);
        int differing = 0;
        for (int y = 1; y < 87; ++y) {
            for (int x = 1; x < 87; ++x) {
                differing += sheet.pixel(left + x, top + y) != expected.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "pixels of cell " << i << " not as its program draws";
    }
}

} // namespace
