// The Lineage window as a window: its title names the session, Escape and
// Ctrl+W close it (and not its population window), and its pictures are
// drawn at the screen's ratio in a window that fits the screen. The ctest
// run under QT_SCALE_FACTOR=2 is the one that tells the ratio's part.

#include "journal/session_journal.h"
#include "platform/cell_grid.h"
#include "programs/ops.h"
#include "resources/ids.h"
#include "session_fixture.h"
#include "tests/support/tree_builder.h"
#include "ui/lineage_window.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <cmath>

namespace {

class LineageWindowTest : public SessionTest {
protected:
    // A session at name in the scratch folder: a generation of horizontal
    // lines, then `bred` generations in which lifer i crosses i and i + 1.
    std::string line_session(const std::string& name, int bred) {
        const std::string path = data_.file(name);
        const PopParams params = params_of_size(8);
        PopulationPtr pop = new_population(params);
        for (int i = 0; i < params.pop_size; ++i) {
            pop->lifers[i].program = tree(FWD_10);
        }
        SessionJournal journal(path, {params, std::nullopt});
        journal.record_created({*pop, {}, -1});
        Lineage crossed;
        for (int i = 0; i < params.pop_size; ++i) {
            crossed.push_back({LiferOrigin::Bred, i, (i + 1) % params.pop_size, true, false});
        }
        for (int g = 0; g < bred; ++g) {
            journal.record_bred({*pop, {}, -1}, crossed);
        }
        EXPECT_EQ(journal.flush(), "");
        return path;
    }
};

} // namespace

TEST_F(LineageWindowTest, TheTitleNamesTheSessionAsItsFileDoes) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"run.zvs", "run"},
        {"two.dots.zvs", "two.dots"},
        {"run.zvs.old", "run.zvs.old"},
        {"May [*] one.zvs", "May [*] one"}, // not the modified mark
        {"%2 and %3.zvs", "%2 and %3"},     // not the title's own numbers
    };
    for (const auto& c : cases) {
        QPointer<LineageWindow> window =
            new LineageWindow(nullptr, line_session(c.file, 1), PageCheck::WholeFile, 1, 2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWindowPatienceMs));
        EXPECT_EQ(window->windowHandle()->title().toStdString(),
                  std::string(c.name) + " — Zorvane Lineage of Turtle 2, Generation 1");
        delete window.data();
    }
}

TEST_F(LineageWindowTest, EscapeAndCtrlWCloseItButNotItsPopulationWindow) {
    // Small enough for the offscreen screen at scale 2 (400 x 300 logical).
    window_ = open_logo_window(12, QSize(300, 200));
    ASSERT_NE(window_, nullptr);
    click_cell(3);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}};
    for (const auto& k : keys) {
        ASSERT_TRUE(choose(res::kCmdLineage));
        ASSERT_EQ(lineage_windows().size(), 1u);
        const QPointer<LineageWindow> lineage = lineage_windows().front();
        press(lineage, k.key, k.modifiers);
        EXPECT_TRUE(lineage.isNull()) << "key " << k.key;
        EXPECT_TRUE(window_->isVisible()) << "key " << k.key;
        delete lineage.data(); // for the next key when it stayed open
    }
}

TEST_F(LineageWindowTest, PicturesAreDrawnInDevicePixelsInAWindowThatFitsTheScreen) {
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    // Seven generations, the oldest with seven ancestors: more than the
    // offscreen screen holds at either scale.
    QPointer<LineageWindow> window =
        new LineageWindow(nullptr, line_session("deep.zvs", 6), PageCheck::WholeFile, 6, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWindowPatienceMs));
    settle();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    QScrollBar* down = window->verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    EXPECT_EQ(down->maximum() + window->viewport()->height(), window->tile_area()->height())
        << "every row can be scrolled to";
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible()) << "the tiles wrap to the width";

    const QImage view = window->tile_area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(view.devicePixelRatio(), ratio);
    const auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    const QRect logical = window->cell_rect(0, 0);
    const QRect cell(device(logical.left()), device(logical.top()), device(logical.width()),
                     device(logical.height()));
    const QRect tile = window->tile_rect(0, 0);
    EXPECT_LE(std::abs(logical.center().x() - tile.center().x()), 1) << "centred in its tile";
    EXPECT_EQ(view.pixel(cell.topLeft()) & 0xFFFFFF, kLiveFrame.rgb() & 0xFFFFFF);
    EXPECT_EQ(view.pixel(cell.bottomRight()) & 0xFFFFFF, kLiveFrame.rgb() & 0xFFFFFF);
    const int in = device(2);
    const QRect inside = cell.adjusted(in, in, -in, -in);
    EXPECT_EQ(inked_lines(view, inside, true), 1) << "one device row, not one blown up";
    EXPECT_GE(inked_lines(view, inside, false), 60 * ratio);
    delete window.data();
}
