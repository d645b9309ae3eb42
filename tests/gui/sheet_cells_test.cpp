// The tool's sheet against the population window's own grid: the same
// programs give the same pixels, cells, frames and gaps alike.

#include "evolve/random.h"
#include "gui_fixture.h"
#include "output/pop_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"
#include "ui/population_window.h"

#include <QImage>
#include <cstdio>
#include <string>

namespace {

// Seeds the process's stream (one never seeded grows programs that draw
// nothing) and gives it back as it was.
class SheetCellsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        process_random().seed_random(0.37);
    }
    void TearDown() override {
        process_random() = saved_;
        GuiTest::TearDown();
    }

private:
    RandomStream saved_ = process_random();
};

// The window's grid as it paints it, scrolled to the top, on an image of the
// sheet's size.
QImage painted_grid(PopulationWindow* window, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    window->paint(&image, QRect(QPoint(0, 0), size), 0);
    return image;
}

TEST_F(SheetCellsTest, SheetCellsArePixelForPixelTheWindowsCells) {
    PopulationWindow* window = open_logo_window(30, QSize(640, 400));
    ASSERT_NE(window, nullptr);
    // An evolved generation, drawn through the same driver call as Evolve.
    window->evolve_pop();
    ASSERT_EQ(window->selected(), -1) << "no selection ring on the window's grid";
    const int columns = window->columns();
    ASSERT_GT(columns, 1);

    ScratchDir folder;
    const std::string pop_path = folder.path() + "/pop.lpf";
    std::FILE* stream = std::fopen(pop_path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    write_pop(stream, *window->cur_pop());
    ASSERT_EQ(std::fclose(stream), 0);

    const ToolRun tool =
        run_tool(ZORVANE_CLI_PATH,
                 {"sheet", "pop.lpf", "-o", "sheet.png", "--columns", std::to_string(columns)},
                 folder.path());
    ASSERT_EQ(tool.exit_code, 0) << tool.err;
    const QImage sheet = QImage(QString::fromStdString(folder.path() + "/sheet.png"))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sheet.isNull());
    const int rows = (30 + columns - 1) / columns;
    ASSERT_EQ(sheet.size(), QSize(100 * columns, 100 * rows));

    const QImage grid = painted_grid(window, sheet.size());
    int inked = 0;
    for (int i = 0; i < 30; ++i) {
        const QRect cell = window->cell_rect(i);
        inked += first_ink(window->cell_pictures()[i]).x() >= 0;
        for (int y = cell.top() - 1; y <= cell.bottom() + 1; ++y) {
            for (int x = cell.left() - 1; x <= cell.right() + 1; ++x) {
                ASSERT_EQ(sheet.pixel(x, y), grid.pixel(x, y))
                    << "cell " << i << " at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(inked, 15) << "most cells hold a drawing";
    EXPECT_TRUE(sheet == grid) << "the gaps between cells match too";
}

} // namespace
