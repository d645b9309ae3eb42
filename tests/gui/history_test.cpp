// The History and Lineage windows of a population window's session, against
// what zorvane-cli reads from the same file.

#include "resources/ids.h"
#include "session_fixture.h"
#include "ui/grid_preview.h"
#include "ui/history_window.h"
#include "ui/lineage_window.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tool's output for arguments; a failure when it does not succeed.
QString cli_output(const QStringList& arguments) {
    QProcess tool;
    tool.start(ZORVANE_CLI_PATH, arguments);
    EXPECT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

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
        for (int i = 0; i < n; ++i) {
            click_cell(i, true);
            ASSERT_TRUE(choose(res::kCmdEvolve));
        }
    }
    HistoryWindow* open_history() {
        EXPECT_TRUE(choose(res::kCmdHistory));
        HistoryWindow* history = history_of(*window_);
        EXPECT_NE(history, nullptr);
        return history;
    }
};

} // namespace

TEST_F(HistoryTest, TheChartsSeriesAreTheToolsHistory) {
    breed(4);
    ASSERT_TRUE(window_->continue_from(2));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    QStringList rows = cli_output({"history", QString::fromStdString(window_->session_path())})
                           .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.takeFirst(), "generation,parent,best,mean,worst,mean_nodes,live");
    ASSERT_EQ(rows.size(), 6);
    QLineSeries* series[] = {history->best_series(), history->mean_series(),
                             history->worst_series()};
    for (QLineSeries* s : series) {
        ASSERT_EQ(s->count(), rows.size()) << s->name().toStdString();
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList fields = rows[r].split(',');
        for (int k = 0; k < 3; ++k) {
            const QPointF point = series[k]->at(r);
            EXPECT_EQ(point.x(), fields[0].toDouble()) << rows[r].toStdString();
            EXPECT_EQ(point.y(), fields[2 + k].toDouble())
                << series[k]->name().toStdString() << " " << rows[r].toStdString();
        }
    }
    // Ctrl+H again brings up the same window.
    ASSERT_TRUE(choose(res::kCmdHistory));
    EXPECT_EQ(history_of(*window_), history);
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

    const std::vector<std::string> shown = program_texts(*window_->cur_pop());
    tree->setCurrentItem(history->item_of(1));
    settle();
    ASSERT_EQ(history->selected_generation(), 1);
    // The preview is generation 1, as its newest state holds it.
    const StateRecord first = SessionFile(window_->session_path()).reader().newest_state(1);
    ASSERT_EQ(history->preview()->cell_count(), 12);
    EXPECT_EQ(history->preview()->pictures()[5], [&] {
        GridPreview one;
        one.show_state(first);
        return one.pictures()[5];
    }());
    EXPECT_EQ(program_texts(*window_->cur_pop()), shown); // only looked at

    QTest::mouseClick(history->continue_button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(window_->generation(), 1);
    EXPECT_EQ(program_texts(*window_->cur_pop()), state_texts(first));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    EXPECT_EQ(window_->generation(), 4);

    SessionFile file(window_->session_path());
    EXPECT_EQ(file.reader().generation(4).parent, 1);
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
    EXPECT_EQ(alerts, std::vector<std::string>{"You must select a turtle to trace."});
    EXPECT_TRUE(lineage_windows().empty());

    click_cell(7);
    ASSERT_TRUE(choose(res::kCmdMutate));
    ASSERT_TRUE(choose(res::kCmdLineage));
    const std::vector<LineageWindow*> windows = lineage_windows();
    ASSERT_EQ(windows.size(), 1u);
    LineageWindow& lineage = *windows.front();
    const QStringList lines =
        cli_output({"lineage", QString::fromStdString(window_->session_path()), "--generation", "3",
                    "--lifer", "7"})
            .split('\n', Qt::SkipEmptyParts);
    // The lifer's row, then three generations of ancestors.
    ASSERT_EQ(lineage.rows().size(), 4u);
    std::size_t line = 0;
    for (std::size_t row = 0; row < lineage.rows().size(); ++row) {
        for (const LineageWindow::Tile& tile : lineage.rows()[row]) {
            ASSERT_LT(line, static_cast<std::size_t>(lines.size()));
            const QJsonObject json =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(line++)].toUtf8()).object();
            EXPECT_EQ(tile.generation, 3 - static_cast<int>(row));
            EXPECT_EQ(json["generation"].toInt(), tile.generation);
            EXPECT_EQ(json["lifer"].toInt(), tile.lifer);
            const Parentage& p = tile.record.parentage;
            const QJsonArray parents = json["parents"].toArray();
            EXPECT_EQ(parents.isEmpty(), p.parent_a < 0);
            if (!parents.isEmpty()) {
                EXPECT_EQ(parents[0].toInt(), p.parent_a);
                EXPECT_EQ(parents[1].toInt(), p.parent_b);
            }
            EXPECT_EQ(json["crossed"].toBool(), p.crossed);
            EXPECT_EQ(json["mutated"].toBool(), p.mutated);
            EXPECT_EQ(json["program"].toString().toStdString(), *tile.record.program);
            // The caption says how it came to be.
            const QStringList caption = LineageWindow::caption(tile);
            EXPECT_EQ(caption[0], QString("Turtle %1").arg(tile.lifer));
            const QString edit = json["edit"].toString();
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
    EXPECT_EQ(line, static_cast<std::size_t>(lines.size()));
    EXPECT_EQ(lineage.rows()[0][0].record.parentage.origin, LiferOrigin::Mutated);

    // A click on an ancestor opens its program in an editor.
    lineage.show();
    const LineageWindow::Tile& ancestor = lineage.rows()[2][0];
    QTest::mouseClick(lineage.tile_area(), Qt::LeftButton, Qt::NoModifier,
                      lineage.tile_rect(2, 0).center());
    settle();
    ASSERT_EQ(editor_windows().size(), 1u);
    EXPECT_EQ(program_text(editor_windows().front()->program()), *ancestor.record.program);
}

TEST_F(HistoryTest, AfterLoadPopulationItShowsTheNewSession) {
    breed(2);
    const std::string saved = data_.file("saved.lpf");
    answer_files({saved, saved});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    HistoryWindow* history = open_history();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->best_series()->count(), 3);
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    EXPECT_EQ(history->best_series()->count(), 1);
    EXPECT_EQ(history->generation_tree()->topLevelItemCount(), 1);
    EXPECT_EQ(history->selected_generation(), 0);
    const StateRecord loaded = latest_state(window_->session_path());
    GridPreview expected;
    expected.show_state(loaded);
    EXPECT_EQ(history->preview()->pictures(), expected.pictures());
}
