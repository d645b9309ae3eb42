#pragma once
// The History window of a population window's session: a chart of best,
// mean and worst raw fitness per generation, the generations as a tree (a
// generation's first child goes on its line; each later child starts a
// branch under it) with a small picture of each one's fittest lifer, a
// read-only preview of the selected generation's grid, and Continue From
// Here, which makes that generation current in the population window; and
// in a tab of its own the favourites the session keeps, each with its
// generation, fitness and picture, which a click opens in a turtle editor
// (and from there in Lineage). It
// reads the session file anew whenever the window writes to it, and closes
// with the window, or on Escape or Ctrl+W. It opens as large as it can up to
// its full size within the screen's free area.

#include "journal/session_file.h"

#include <QIcon>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvane {

class GridPreview;
class HistoryChart;
class PopulationWindow;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(PopulationWindow& window);
    ~HistoryWindow() override;

    HistoryChart* chart() const { return chart_; }
    QTreeWidget* generation_tree() const { return tree_; }
    GridPreview* preview() const { return preview_; }
    QPushButton* continue_button() const { return continue_; }
    QTabWidget* tabs() const { return tabs_; }
    // One row per favourite, by generation and lifer.
    QTreeWidget* favourites_list() const { return favourites_; }
    // Opens the favourite of that row in a turtle editor that can trace it.
    void open_favourite(int row);
    // Which generations shown are not in the file yet; empty when all are.
    QString unwritten_text() const;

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
    void fit_to_screen();
    void fill_tree(const std::vector<GenerationRecord>& generations);
    void fill_favourites();
    void show_selected();
    void continue_from_here();
    // The pictures of the items now in view that have none yet.
    void picture_visible_items();
    // The session, opened again when the window has gone on to another;
    // null when it cannot be read (alerted unless the window holds
    // generations the file does not have yet).
    SessionReader* reader();
    void alert_unreadable(const std::string& reason);
    // The generations in the file and those the window holds that are not
    // written yet; nullopt after an alert when there are none to show.
    std::optional<std::vector<GenerationRecord>> all_generations();
    // A generation's newest state, written or not; throws SessionError.
    // With Texts::None a written state comes without its texts.
    StateRecord newest_state(int generation, Texts texts);

    PopulationWindow& window_;
    std::unique_ptr<SessionFile> file_;
    std::string shown_path_; // the session shown, whose selection a reload keeps
    HistoryChart* chart_;
    QTreeWidget* tree_;
    GridPreview* preview_;
    QPushButton* continue_;
    QLabel* unwritten_;
    QTabWidget* tabs_;
    QTreeWidget* favourites_;
    std::vector<FavouriteRecord> shown_favourites_;
    std::map<int, QTreeWidgetItem*> items_;
    // The fittest lifers' pictures made so far, at icons_ratio_; a
    // generation's newest state changes only while it is the window's
    // current one.
    std::map<int, QIcon> icons_;
    qreal icons_ratio_ = 1;
    int previewed_ = -1;     // the generation the preview shows
    bool picturing_ = false; // pictures of the rows in view are due
    bool alerted_ = false;
};

} // namespace zorvane
