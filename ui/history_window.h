#pragma once
// The History window of a population window's session: a chart of best,
// mean and worst raw fitness per generation, the generations as a tree (a
// generation's first child goes on its line; each later child starts a
// branch under it) with a small picture of each one's fittest lifer, a
// read-only preview of the selected generation's grid, and Continue From
// Here, which makes that generation current in the population window. It
// reads the session file anew whenever the window writes to it, and closes
// with the window.

#include "journal/session_file.h"

#include <QIcon>
#include <QWidget>
#include <map>
#include <memory>

class QLineSeries;
class QChart;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QValueAxis;

namespace zorvane {

class GridPreview;
class PopulationWindow;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(PopulationWindow& window);
    ~HistoryWindow() override;

    QChart* chart() const { return chart_; }
    QLineSeries* best_series() const { return best_; }
    QLineSeries* mean_series() const { return mean_; }
    QLineSeries* worst_series() const { return worst_; }
    QTreeWidget* generation_tree() const { return tree_; }
    GridPreview* preview() const { return preview_; }
    QPushButton* continue_button() const { return continue_; }

    // The tree's item for a generation, or null.
    QTreeWidgetItem* item_of(int generation) const;
    // The selected generation, or -1.
    int selected_generation() const;

    // Reads the session again: the chart, the tree and the preview.
    void reload();

protected:
    // The tree's pictures are made as its rows first paint.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_chart(const std::vector<GenerationRecord>& generations);
    void fill_tree(const std::vector<GenerationRecord>& generations);
    void show_selected();
    void continue_from_here();
    // The pictures of the items now in view that have none yet.
    void picture_visible_items();
    // The session, opened again when the window has gone on to another.
    SessionReader* reader();
    void alert_unreadable(const std::string& reason);

    PopulationWindow& window_;
    std::unique_ptr<SessionFile> file_;
    QChart* chart_;
    QLineSeries* best_;
    QLineSeries* mean_;
    QLineSeries* worst_;
    QValueAxis* generation_axis_;
    QValueAxis* fitness_axis_;
    QTreeWidget* tree_;
    GridPreview* preview_;
    QPushButton* continue_;
    std::map<int, QTreeWidgetItem*> items_;
    // The fittest lifers' pictures made so far; a generation's newest state
    // changes only while it is the window's current one.
    std::map<int, QIcon> icons_;
    int previewed_ = -1;     // the generation the preview shows
    bool picturing_ = false; // pictures of the rows in view are due
    bool alerted_ = false;
};

} // namespace zorvane
