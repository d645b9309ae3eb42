// The History and Lineage windows of a population window's session, against
// what zorvane-cli reads from the same file.

#include "platform/cell_grid.h"
#include "platform/sharp_picture.h"
#include "programs/reader.h"
#include "resources/ids.h"
#include "session_fixture.h"
#include "tests/support/tool_run.h"
#include "ui/grid_preview.h"
#include "ui/history_chart.h"
#include "ui/history_window.h"
#include "ui/lineage_window.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>
#include <map>

namespace fs = std::filesystem;

namespace {

// The tool's output for arguments; a failure when it does not succeed.
QString cli_output(const std::vector<std::string>& arguments) {
    // A failed run is noted but does not stop the caller, since the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    const ToolRun tool = run_tool(ZORVANE_CLI_PATH, arguments);
    EXPECT_EQ(tool.exit_code, 0) << tool.err;
    return QString::fromStdString(tool.out);
}

// Null when the window has no History window.
HistoryWindow* history_of(PopulationWindow& window) {
    return qobject_cast<HistoryWindow*>(window.history_window());
}

class HistoryTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        open_window();
    }
    // A window of pop_size lifers with some marks retired and Evolve run n times.
    void breed(int n) {
        // Each round clicks a different cell, so n must not exceed the number of cells. A failed
        // ASSERT here leaves only breed(), not the test that called it; tests that depend on the
        // count check the generation or the rows themselves.
        for (int i = 0; i < n; ++i) {
            click_cell(i, true);
            ASSERT_TRUE(choose(res::kCmdEvolve));
        }
    }
    HistoryWindow* open_history() {
        // These checks don't stop the test, so callers must assert that the pointer is not null
        // before using it.
        EXPECT_TRUE(choose(res::kCmdHistory));
        HistoryWindow* history = history_of(*window_);
        EXPECT_NE(history, nullptr);
        return history;
    }
};

} // namespace

// The current line runs through the current generation's ancestry as the
// tool's parent column gives it; the branches hold every other row, each
// after the generation it left.
TEST_F(HistoryTest, TheChartsSeriesAreTheToolsHistory) {
    // Four Evolves give generations 0 to 4. Continuing from 2 and evolving once adds 5 with parent
    // 2, which makes the six rows expected below and leaves 3 and 4 on a branch.
    breed(4);
    ASSERT_TRUE(window_->continue_from(2));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    QStringList rows =
        cli_output({"history", window_->session_path()}).split('\n', Qt::SkipEmptyParts);
    // takeFirst also removes the header, so only generations remain to be counted. The exact
    // header matters because the fields are later picked by position.
    ASSERT_EQ(rows.takeFirst(), "generation,parent,best,mean,worst,mean_nodes,live");
    ASSERT_EQ(rows.size(), 6);
    std::map<int, QStringList> by_number;
    for (const QString& row : rows) {
        by_number[row.section(',', 0, 0).toInt()] = row.split(',');
    }
    // The series are listed in the order of the tool's columns, so series k matches field 2 + k:
    // best, mean, worst. Values are compared exactly, which requires the tool to print enough
    // digits to read back the same double.
    const auto expect_line = [&](const HistoryChart::Line& line, const std::vector<int>& numbers) {
        const QLineSeries* series[] = {line.best, line.mean, line.worst};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(series[k]->count(), static_cast<int>(numbers.size()))
                << series[k]->name().toStdString();
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const QStringList& fields = by_number.at(numbers[i]);
                const QPointF point = series[k]->at(static_cast<int>(i));
                EXPECT_EQ(point.x(), fields[0].toDouble()) << fields.join(',').toStdString();
                EXPECT_EQ(point.y(), fields[2 + k].toDouble())
                    << series[k]->name().toStdString() << " " << fields.join(',').toStdString();
            }
        }
    };
    std::vector<int> ancestry;
    // Walks the parent column back from the current generation, 5 to 2 to 1 to 0, and stops at 0
    // because its parent field is empty. Inserting at the front puts the oldest first, as the
    // chart draws them.
    for (QString at = QString::number(window_->generation()); !at.isEmpty();
         at = by_number.at(at.toInt())[1]) {
        ancestry.insert(ancestry.begin(), at.toInt());
    }
    EXPECT_EQ(ancestry, (std::vector<int>{0, 1, 2, 5}));
    expect_line(history->chart()->current_line(), ancestry);
    ASSERT_EQ(history->chart()->branch_lines().size(), 1u);
    // The branch begins with 2, which is also on the current line, so that the two join on the
    // chart.
    expect_line(history->chart()->branch_lines()[0], {2, 3, 4});
    // Ctrl+H again brings up the same window.
    ASSERT_TRUE(choose(res::kCmdHistory));
    EXPECT_EQ(history_of(*window_), history);
}

// After Continue From Here at 3 and two Evolves, 9 comes from 3, not from 8.
TEST_F(HistoryTest, TheLineFollowsTheCurrentAncestryAndEachBranchIsAFainterLineOfItsOwn) {
    // Generations 0 to 8 come first; the two Evolves after continuing from 3 then add 9 with
    // parent 3 and 10 with parent 9.
    breed(8);
    ASSERT_TRUE(window_->continue_from(3));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_EQ(window_->generation(), 10);
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    const HistoryChart& chart = *history->chart();
    const auto numbers = [](const QLineSeries* series) {
        std::vector<int> xs;
        for (const QPointF& point : series->points()) {
            xs.push_back(static_cast<int>(point.x()));
        }
        return xs;
    };
    EXPECT_EQ(numbers(chart.current_line().best), (std::vector<int>{0, 1, 2, 3, 9, 10}));
    ASSERT_EQ(chart.branch_lines().size(), 1u);
    const HistoryChart::Line& branch = chart.branch_lines()[0];
    SessionFile file(window_->session_path());
    // Read from the file, not from the chart, as an independent source. Generations are numbered
    // from 0 without gaps, so a number also serves as the index into this vector.
    const std::vector<GenerationRecord> generations = file.reader().generations();
    for (const auto& [line, expected] :
         {std::pair{chart.current_line(), std::vector<int>{0, 1, 2, 3, 9, 10}},
          std::pair{branch, std::vector<int>{3, 4, 5, 6, 7, 8}}}) {
        // Each series is paired with a pointer to the record's matching member, so one loop checks
        // all three against the file.
        for (const auto& [series, value] : {std::pair{line.best, &GenerationRecord::best},
                                            std::pair{line.mean, &GenerationRecord::mean},
                                            std::pair{line.worst, &GenerationRecord::worst}}) {
            ASSERT_EQ(numbers(series), expected) << series->name().toStdString();
            for (int i = 0; i < series->count(); ++i) {
                EXPECT_EQ(series->at(i).y(), generations[expected[i]].*value)
                    << series->name().toStdString() << " " << expected[i];
            }
        }
    }
    // Fainter, in the colour of the current line's series, and not in the legend.
    for (const auto& [faint, main] : {std::pair{branch.best, chart.current_line().best},
                                      std::pair{branch.mean, chart.current_line().mean},
                                      std::pair{branch.worst, chart.current_line().worst}}) {
        // Only alpha may differ: rgb() reports a colour as opaque, so the next check compares the
        // hue alone.
        EXPECT_LT(faint->pen().color().alpha(), main->pen().color().alpha());
        EXPECT_EQ(faint->pen().color().rgb(), main->color().rgb());
        for (const QLegendMarker* marker : chart.chart()->legend()->markers(faint)) {
            EXPECT_FALSE(marker->isVisible());
        }
    }
    // The generation ticks fall on whole generations.
    const QValueAxis* axis = chart.generation_axis();
    EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(axis->tickAnchor(), 0);
    EXPECT_EQ(axis->min(), 0);
    // Eleven is the number of generations, 0 to 10, not the newest number. Ticks are laid out from
    // the anchor in steps of the interval, so an anchor of 0 and a whole interval keep them on
    // whole generations.
    EXPECT_EQ(axis->max(), generation_ticks(11).end);
    EXPECT_EQ(axis->tickInterval(), generation_ticks(11).interval);
}

TEST_F(HistoryTest, EscapeAndCtrlWCloseItAndLeaveThePopulationWindow) {
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        // A closed window is expected to be deleted, not just hidden. The QPointer turns null when
        // that happens, and the second key then gets a window of its own.
        QPointer<HistoryWindow> history = open_history();
        ASSERT_FALSE(history.isNull());
        // Shortcuts fire only in the active window, so being merely exposed would not do. The key
        // goes to the tree, a child widget, to show that it still closes the window from there.
        ASSERT_TRUE(QTest::qWaitForWindowActive(history, kWindowPatienceMs));
        QTest::keyClick(history->generation_tree(), key.key(), key.keyboardModifiers());
        settle();
        EXPECT_TRUE(history.isNull()) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(logo_windows(), std::vector<PopulationWindow*>{window_});
    }
}

// Run at a device pixel ratio of 1 and of 2.
TEST_F(HistoryTest, PicturesAreSharpAndFramedAndTheWindowFitsTheScreen) {
    breed(2);
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history, kWindowPatienceMs));
    const qreal ratio = history->devicePixelRatioF();
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    // The available area leaves out panels and docks, and frameGeometry includes the title bar, so
    // the whole window has to fit where the user can reach it.
    const QRect free = history->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(history->frameGeometry()))
        << history->frameGeometry().width() << "x" << history->frameGeometry().height();
    QPushButton* button = history->continue_button();
    // The button's corner is mapped to global coordinates because the screen area is given in
    // them.
    EXPECT_TRUE(free.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));

    // The preview's cells at the screen's resolution.
    const StateRecord state = latest_state(window_->session_path());
    ASSERT_EQ(history->preview()->cell_count(), 12);
    for (int i : {0, 5}) {
        const QImage& picture = history->preview()->pictures()[static_cast<std::size_t>(i)];
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        EXPECT_EQ(picture.width(), std::lround(kCellSize * ratio));
        const Tree program = parse_expr(state.lifers[static_cast<std::size_t>(i)].program->c_str());
        // The exact picture is compared only above a ratio of 1; at 1 the size and ratio checks
        // are the ones that apply.
        if (ratio > 1) {
            EXPECT_EQ(picture, sharp_cell_picture(program, ratio)) << i;
        }
    }

    // A generation's icon: its fittest lifer's picture drawn at the icon's
    // own size, framed all round as a live cell.
    QTreeWidget* tree = history->generation_tree();
    // Icons are filled in later, so the test waits for one. Without branches, top-level item 2 is
    // generation 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->topLevelItem(2)->icon(0).isNull(); },
                                kWindowPatienceMs));
    const QIcon icon = tree->topLevelItem(2)->icon(0);
    const QImage image = icon.pixmap(tree->iconSize(), ratio).toImage();
    const int side = static_cast<int>(std::lround(tree->iconSize().width() * ratio));
    ASSERT_EQ(image.size(), QSize(side, side));
    const int edge = static_cast<int>(std::lround(ratio)); // one logical pixel
    // The midpoints of the four sides must have the frame colour, and so must the second logical
    // pixel in from the left and from the right. At ratio 2, edge is 2, so those last points lie
    // at x = 2 and x = side - 3.
    for (const QPoint p :
         {QPoint(0, side / 2), QPoint(side - 1, side / 2), QPoint(side / 2, 0),
          QPoint(side / 2, side - 1), QPoint(edge, side / 3), QPoint(side - 1 - edge, side / 3)}) {
        EXPECT_EQ(image.pixelColor(p).rgb(), kLiveFrame.rgb()) << p.x() << "," << p.y();
    }
    const StateRecord second = SessionFile(window_->session_path()).reader().newest_state(2);
    // max_element returns the first of equally fit lifers, so on a tie the icon must show the one
    // with the lowest index.
    const auto fittest = std::max_element(
        second.lifers.begin(), second.lifers.end(),
        [](const LiferRecord& a, const LiferRecord& b) { return a.fitness < b.fitness; });
    const Tree program = parse_expr(fittest->program->c_str());
    // The picture is one logical pixel smaller than the icon on each side, so it starts at edge
    // within the icon. The comparison leaves out two logical pixels all round, where the frame
    // lies. At ratio 2 it starts at 4 in the icon, which is 2 in the picture; the shift by -edge
    // accounts for that.
    const int inner = tree->iconSize().width() - 2;
    const QImage drawn = sharp_picture(program, inner, ratio);
    const QRect inside(2 * edge, 2 * edge, side - 4 * edge, side - 4 * edge);
    // Both sides are brought to one format, since images of different formats need not compare
    // equal even when they look the same.
    EXPECT_EQ(image.copy(inside).convertToFormat(QImage::Format_RGB32),
              drawn.copy(inside.translated(-edge, -edge)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(HistoryTest, ContinueFromHereBranchesAndKeepsTheOldLine) {
    breed(3);
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    QTreeWidget* tree = history->generation_tree();
    // One line, the current generation selected and shown read-only.
    EXPECT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(history->selected_generation(), 3);
    EXPECT_EQ(history->preview()->cell_count(), 12);
    // The pictures of the rows in view come as they first paint.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(history, kWindowPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->topLevelItem(0)->icon(0).isNull(); },
                                kWindowPatienceMs));

    // Generation 3's programs, kept for two checks: that viewing generation 1 leaves the
    // population alone, and that generation 3 is still intact in the file after the branch is
    // made.
    const std::vector<std::string> shown = program_texts(*window_->cur_pop());
    tree->setCurrentItem(history->item_of(1));
    settle();
    ASSERT_EQ(history->selected_generation(), 1);
    // The preview is generation 1, as its newest state holds it.
    const StateRecord first = SessionFile(window_->session_path()).reader().newest_state(1);
    ASSERT_EQ(history->preview()->cell_count(), 12);
    // A fresh preview given the same state draws the expected picture, so the check does not
    // depend on what the window showed before.
    EXPECT_EQ(history->preview()->pictures()[5], [&] {
        GridPreview one;
        one.show_state(first);
        return one.pictures()[5];
    }());
    EXPECT_EQ(program_texts(*window_->cur_pop()), shown); // only looked at

    // Uses the button itself, not continue_from(), so its connection to the population window is
    // tested too.
    QTest::mouseClick(history->continue_button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(window_->generation(), 1);
    EXPECT_EQ(program_texts(*window_->cur_pop()), state_texts(first));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // The new generation takes the next unused number, 4 and not 2, so the old generation 2 keeps
    // its place.
    EXPECT_EQ(window_->generation(), 4);

    SessionFile file(window_->session_path());
    EXPECT_EQ(file.reader().generation(4).parent, 1);
    // The newest state belongs to generation 4 itself, so the one it was bred from has the id just
    // before it.
    EXPECT_EQ(file.reader().generation(4).parent_state,
              file.reader().latest_state().id - 1); // the Continue state it was bred from
    EXPECT_EQ(file.reader().generation(3).parent, 2);
    EXPECT_EQ(state_texts(file.reader().newest_state(3)), shown);
    // The tree shows both: 0 1 2 3 on the line, 4 a branch under 1.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QTreeWidgetItem* one = history->item_of(1);
    ASSERT_EQ(one->childCount(), 1);
    EXPECT_EQ(one->child(0)->text(0), "4");
    EXPECT_EQ(one->child(0)->text(1), "1");
    // Evolving moves the population on to 4, but the History selection stays where the user put
    // it.
    EXPECT_EQ(history->selected_generation(), 1);
}

TEST_F(HistoryTest, TheLineageOfAGenerationThreeLiferIsTheTools) {
    breed(3);
    ASSERT_EQ(window_->generation(), 3);
    // A click between the cells leaves none selected.
    QTest::mouseClick(window_->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    settle();
    ASSERT_EQ(window_->selected(), -1);
    ASSERT_TRUE(choose(res::kCmdLineage));
    // Comparing the whole list shows that this was the only alert so far. The command still counts
    // as chosen; it just opens no window.
    EXPECT_EQ(alerts, std::vector<std::string>{"You must select a turtle to trace."});
    EXPECT_TRUE(lineage_windows().empty());

    click_cell(7);
    // A manual edit within generation 3, made before the Lineage window opens and the tool runs,
    // so both have to report it.
    ASSERT_TRUE(choose(res::kCmdMutate));
    ASSERT_TRUE(choose(res::kCmdLineage));
    const std::vector<LineageWindow*> windows = lineage_windows();
    ASSERT_EQ(windows.size(), 1u);
    LineageWindow& lineage = *windows.front();
    // The tool prints one JSON object per lifer, row by row from the youngest, in the same order
    // as the window's tiles. A single counter can therefore walk both.
    const QStringList lines =
        cli_output({"lineage", window_->session_path(), "--generation", "3", "--lifer", "7"})
            .split('\n', Qt::SkipEmptyParts);
    // The lifer's row, then three generations of ancestors.
    ASSERT_EQ(lineage.rows().size(), 4u);
    std::size_t line = 0;
    for (std::size_t row = 0; row < lineage.rows().size(); ++row) {
        for (std::size_t index = 0; index < lineage.rows()[row].size(); ++index) {
            const LineageWindow::Tile& tile = lineage.rows()[row][index];
            // Stops the test if the tool printed fewer lines than there are tiles, before a line
            // past the end is read.
            ASSERT_LT(line, static_cast<std::size_t>(lines.size()));
            const QJsonObject json =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(line++)].toUtf8()).object();
            // Row 0 is generation 3 and each row below is one older, so row 3 holds generation 0.
            EXPECT_EQ(tile.generation, 3 - static_cast<int>(row));
            EXPECT_EQ(json["generation"].toInt(), tile.generation);
            EXPECT_EQ(json["lifer"].toInt(), tile.lifer);
            const Parentage& p = tile.record.parentage;
            const QJsonArray parents = json["parents"].toArray();
            // A negative parent_a marks a lifer without parents, for which the tool prints an
            // empty array; only otherwise are there two entries to read.
            EXPECT_EQ(parents.isEmpty(), p.parent_a < 0);
            if (!parents.isEmpty()) {
                EXPECT_EQ(parents[0].toInt(), p.parent_a);
                EXPECT_EQ(parents[1].toInt(), p.parent_b);
            }
            EXPECT_EQ(json["crossed"].toBool(), p.crossed);
            EXPECT_EQ(json["mutated"].toBool(), p.mutated);
            EXPECT_EQ(json["program"].toString().toStdString(),
                      *lineage.program(static_cast<int>(row), static_cast<int>(index)));
            // The caption says how it came to be.
            const QStringList caption = LineageWindow::caption(tile);
            EXPECT_EQ(caption[0], QString("Turtle %1").arg(tile.lifer));
            const QString edit = json["edit"].toString();
            // An edit takes precedence over how the lifer was bred: lifer 7, mutated by hand,
            // reads "edited: mutated" even if it was also crossed. Without an edit the JSON value
            // reads as an empty string and the choice falls through to generation 0, then to
            // crossing and mutation, with "copied" left when neither took place.
            const QString how = edit == "mutate"       ? "edited: mutated"
                                : edit == "paste"      ? "edited: pasted"
                                : edit == "load"       ? "edited: loaded"
                                : tile.generation == 0 ? "fresh"
                                : p.crossed ? (p.mutated ? "crossed, mutated" : "crossed")
                                : p.mutated ? "mutated"
                                            : "copied";
            EXPECT_EQ(caption[1], how) << tile.generation << ":" << tile.lifer;
        }
    }
    // Every line was used, so the tool lists no ancestor that the window leaves out.
    EXPECT_EQ(line, static_cast<std::size_t>(lines.size()));
    EXPECT_EQ(lineage.rows()[0][0].record.parentage.origin, LiferOrigin::Mutated);

    // A click on an ancestor opens its program in an editor.
    lineage.show();
    // Row 2 is generation 1. The window is shown first so that its tiles are laid out before the
    // click is aimed at one.
    QTest::mouseClick(lineage.tile_area(), Qt::LeftButton, Qt::NoModifier,
                      lineage.tile_rect(2, 0).center());
    settle();
    ASSERT_EQ(editor_windows().size(), 1u);
    EXPECT_EQ(program_text(editor_windows().front()->program()), *lineage.program(2, 0));
}

TEST_F(HistoryTest, AfterLoadPopulationItShowsTheNewSession) {
    breed(2);
    const std::string saved = data_.file("saved.lpf");
    // One answer for each file dialog, in order: the save and then the load, both with the same
    // path.
    answer_files({saved, saved});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->chart()->current_line().best->count(), 3);
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    // The open window follows the change by itself: three points for generations 0 to 2 become
    // one, as the loaded population starts a new session at generation 0.
    EXPECT_EQ(history->chart()->current_line().best->count(), 1);
    EXPECT_EQ(history->selected_generation(), 0);
    // The path is read again after the load because the window now has another session file.
    const StateRecord loaded = latest_state(window_->session_path());
    GridPreview expected;
    expected.show_state(loaded);
    EXPECT_EQ(history->preview()->pictures(), expected.pictures());
}

// A session whose file cannot be written still shows in History: every
// generation the window holds, with those not in the file named.
TEST_F(SessionTest, HistoryShowsTheGenerationsNotYetWrittenAndNamesThem) {
    // This test builds on SessionTest because HistoryTest opens its window in SetUp, before the
    // blocking file could be put in place.
    write_file(data_.file("zorvane"), "in the way"); // no sessions folder can be made
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // Failed writes may already have raised alerts, so only the count from here on tells whether
    // opening History adds one.
    const std::size_t journal_alerts = alerts.size();
    ASSERT_TRUE(choose(res::kCmdHistory));
    HistoryWindow* history = history_of(*window_);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(alerts.size(), journal_alerts) << "no alert that the file cannot be read";
    for (const int g : {0, 1, 2}) {
        EXPECT_NE(history->item_of(g), nullptr) << g;
    }
    EXPECT_EQ(history->unwritten_text().toStdString(),
              "Not yet in the session file: generation 0, 1, 2.");
    EXPECT_EQ(history->selected_generation(), 2);
    EXPECT_EQ(history->preview()->pictures().size(), window_->cell_pictures().size());
    // Works on the path's text alone, so it gives the session's name although no such file exists
    // yet.
    const std::string name = fs::path(window_->session_path()).stem().string();
    EXPECT_EQ(history->windowTitle().toStdString(), name + " \u2014 Zorvane History");

    // With the obstacle gone, a single Evolve must write the three held generations as well as the
    // new one; otherwise some would still be named as unwritten.
    fs::remove(data_.file("zorvane"));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    EXPECT_TRUE(history->unwritten_text().isEmpty()) << history->unwritten_text().toStdString();
    EXPECT_NE(history->item_of(3), nullptr);
}
