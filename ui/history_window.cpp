/*
 * Shows a session's generations as a chart, a tree and a preview of the selected one, with its
 * favourites on a second tab. The population window's session_written signal leads to reload,
 * which joins the file's generations with those not yet written and refills each part. Selecting a
 * row loads that generation's state into the preview. Row pictures are costly, so they are made
 * only for rows in view, after a paint, and kept in icons_ by generation number. reader owns the
 * way to the file: it reopens it when the session's path changes and drops what was kept for the
 * old one.
 */
#include "ui/history_window.h"

#include "platform/alert.h"
#include "platform/cell_grid.h"
#include "platform/cursor.h"
#include "platform/outer_geometry.h"
#include "platform/sharp_picture.h"
#include "programs/reader.h"
#include "ui/editor_window.h"
#include "ui/grid_preview.h"
#include "ui/history_chart.h"
#include "ui/population_window.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zorvane {

namespace {

// kColumns, last, is the number of columns, so a new column goes before it and needs its header
// label at the same place in the constructor.
enum Column { kGeneration, kParent, kBest, kMean, kWorst, kLive, kColumns };
enum FavouriteColumn {
    kFavouriteGeneration,
    kFavouriteTurtle,
    kFavouriteFitness,
    kFavouriteColumns
};
constexpr int kIconSize = 64;
constexpr int kGenerationRole = Qt::UserRole;
// Set on a row once picture_visible_items has taken it up, whether or not a picture came of it, so
// that a repaint does not try it again.
constexpr int kPicturedRole = Qt::UserRole + 1;
constexpr QSize kFullSize(1000, 760);
constexpr int kScreenMargin = 8; // kept free round the window on a small screen

QString figure(double value) {
    return QString::number(value, 'f', 4);
}

// A lifer's picture framed in its mark as its cell is, filling an icon, and
// drawn at the screen's resolution.
QIcon lifer_icon(const LiferRecord& lifer, qreal ratio) {
    // program must be set; both callers check it before they come here.
    const Tree program = parse_expr(lifer.program->c_str());
    // At a ratio of 1.5 the image is 96 pixels a side. It is given the ratio before the painter
    // starts, so the drawing below still counts in the icon's 64 units.
    const int side = static_cast<int>(std::lround(kIconSize * ratio));
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    icon.setDevicePixelRatio(ratio);
    QPainter painter(&icon);
    // The outer frame lies just outside the cell, on the icon's edge.
    const QRect cell(1, 1, kIconSize - 2, kIconSize - 2);
    paint_cell(painter, cell, sharp_picture(program, cell.width(), ratio),
               lifer.live ? CellMark::Live : CellMark::Retired);
    // Painting has to end before the image is read for the pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(icon));
}

} // namespace

// A window of its own, yet a child of the population window, so it is destroyed along with it at
// the latest and window_ does not dangle. Closing it deletes it sooner.
HistoryWindow::HistoryWindow(PopulationWindow& window)
    : QWidget(&window, Qt::Window), window_(window), chart_(new HistoryChart),
      tree_(new QTreeWidget), preview_(new GridPreview),
      continue_(new QPushButton(tr("Continue From Here"))), unwritten_(new QLabel),
      tabs_(new QTabWidget), favourites_(new QTreeWidget) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("history"));
    setWindowTitle(tr("Zorvane History"));

    auto* close_window = new QAction(this);
    close_window->setShortcuts(
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ControlModifier | Qt::Key_W)});
    connect(close_window, &QAction::triggered, this, &QWidget::close);
    addAction(close_window);

    chart_->setMinimumHeight(220);

    tree_->setColumnCount(kColumns);
    tree_->setHeaderLabels(
        {tr("Generation"), tr("Parent"), tr("Best"), tr("Mean"), tr("Worst"), tr("Live")});
    tree_->setIconSize(QSize(kIconSize, kIconSize));
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The numbers' columns fit what is in view; the first is set to the
    // widest number and deepest branch when the tree is filled.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setSectionResizeMode(kGeneration, QHeaderView::Interactive);
    // An item view's paint events go to its viewport, not to the tree itself, so the filter has to
    // sit there.
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::show_selected);

    auto* preview_area = new QScrollArea;
    preview_area->setWidget(preview_);
    preview_area->setWidgetResizable(true);
    preview_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    continue_->setEnabled(false);
    connect(continue_, &QPushButton::clicked, this, &HistoryWindow::continue_from_here);
    auto* preview_side = new QWidget;
    auto* preview_layout = new QVBoxLayout(preview_side);
    preview_layout->setContentsMargins(0, 0, 0, 0);
    preview_layout->addWidget(preview_area, 1);
    preview_layout->addWidget(continue_, 0, Qt::AlignRight);

    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(tree_);
    lower->addWidget(preview_side);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    lower->setSizes({500, 480});
    favourites_->setObjectName(QStringLiteral("history_favourites"));
    favourites_->setColumnCount(kFavouriteColumns);
    favourites_->setHeaderLabels({tr("Generation"), tr("Turtle"), tr("Fitness")});
    favourites_->setRootIsDecorated(false);
    favourites_->setIconSize(QSize(kIconSize, kIconSize));
    favourites_->setUniformRowHeights(true);
    favourites_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A row's index is also the favourite's index in shown_favourites_, because fill_favourites
    // adds the rows in that order.
    connect(favourites_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        open_favourite(favourites_->indexOfTopLevelItem(item));
    });
    tabs_->addTab(lower, tr("Generations"));
    tabs_->addTab(favourites_, tr("Favourites"));
    auto* whole = new QSplitter(Qt::Vertical);
    whole->addWidget(chart_);
    whole->addWidget(tabs_);
    whole->setStretchFactor(0, 2);
    whole->setStretchFactor(1, 3);
    whole->setSizes({300, 440});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(whole);
    unwritten_->setObjectName(QStringLiteral("history_unwritten"));
    unwritten_->setWordWrap(true);
    unwritten_->hide();
    layout->addWidget(unwritten_);
    // Comes after the layout is filled, since it relies on minimumSizeHint.
    fit_to_screen();

    connect(&window_, &PopulationWindow::session_written, this, &HistoryWindow::reload);
    reload();
}

// Centred in the free area of the population window's screen.
void HistoryWindow::fit_to_screen() {
    const QRect free = window_.screen()->availableGeometry();
    const QSize room = free.size() - QSize(2 * kScreenMargin, 2 * kScreenMargin);
    // With 1366 by 728 free, room is 1350 by 712 and the window becomes 1000 by 712. The minimum
    // size is applied last, so it wins over the room on a very small screen.
    QRect outer(QPoint(0, 0), kFullSize.boundedTo(room).expandedTo(minimumSizeHint()));
    outer.moveCenter(free.center());
    set_outer_geometry(this, outer);
}

HistoryWindow::~HistoryWindow() = default;

// Opens the session file at first use, and anew when the population window has moved to another
// path. Returns null when it cannot be opened; file_ is then empty, so the next call tries again.
// The reader belongs to file_ and is gone once that is reset, so callers ask for it afresh instead
// of keeping it.
SessionReader* HistoryWindow::reader() {
    try {
        if (!file_ || file_->path() != window_.session_path()) {
            // The old file goes before the new one is opened, so a failure cannot leave a reader
            // for the wrong session. Icons and preview go too: they are known by generation number
            // alone, and another session can have the same numbers.
            file_.reset();
            icons_.clear();
            previewed_ = -1;
            file_ = std::make_unique<SessionFile>(window_.session_path(),
                                                  window_.session().reader_page_check());
        }
    } catch (const SessionError& error) {
        // The journal's own alert said why the window's generations are
        // not in the file yet; they are shown all the same.
        if (window_.session().unwritten_generations().empty()) {
            alert_unreadable(error.what());
        }
        return nullptr;
    }
    return &file_->reader();
}

// The unwritten generations are put after the file's own. No value means that no list could be
// had; an empty list means that the file opened and holds no generation, and reload carries on
// with it.
std::optional<std::vector<GenerationRecord>> HistoryWindow::all_generations() {
    std::vector<GenerationRecord> generations;
    if (SessionReader* session = reader()) {
        try {
            generations = session->generations();
        } catch (const SessionError& error) {
            alert_unreadable(error.what());
            return std::nullopt;
        }
    }
    std::vector<GenerationRecord> unwritten = window_.session().unwritten_generations();
    if (generations.empty() && unwritten.empty()) {
        return file_ ? std::optional(generations) : std::nullopt;
    }
    QStringList numbers;
    for (GenerationRecord& g : unwritten) {
        numbers << QString::number(g.number);
        generations.push_back(std::move(g));
    }
    unwritten_->setText(numbers.isEmpty() ? QString()
                                          : tr("Not yet in the session file: generation %1.")
                                                .arg(numbers.join(QStringLiteral(", "))));
    unwritten_->setVisible(!numbers.isEmpty());
    return generations;
}

// The session's unwritten state is asked for first, and texts bears only on a read from the file.
// Throws SessionError when the file is needed and cannot be opened, so callers need a handler.
StateRecord HistoryWindow::newest_state(int generation, Texts texts) {
    if (std::optional<StateRecord> state = window_.session().unwritten_state(generation)) {
        return *state;
    }
    SessionReader* session = reader();
    if (!session) {
        throw SessionError("the session file cannot be read");
    }
    return session->newest_state(generation, texts);
}

QString HistoryWindow::unwritten_text() const {
    return unwritten_->isVisible() || !unwritten_->text().isEmpty() ? unwritten_->text()
                                                                    : QString();
}

// Said once: a session not yet written (the journal's own alert said why)
// stays unreadable until a write succeeds.
void HistoryWindow::alert_unreadable(const std::string& reason) {
    if (!alerted_) {
        // Raised before the alert, so that a further failure while it is up stays silent.
        alerted_ = true;
        MessageAlert(
            this, ("Could not read the session '" + window_.session_path() + "': " + reason + ".")
                      .c_str());
    }
}

// Order matters here: the old selection is read before fill_tree destroys its row, and outdated
// pictures are dropped before anything is drawn again. When no list can be had, the chart, tree
// and favourites stay as they were.
void HistoryWindow::reload() {
    setWindowTitle(QString::fromStdString(window_.session().name()) + QStringLiteral(" \u2014 ") +
                   tr("Zorvane History"));
    // Compared before shown_path_ moves on; a generation number selected in another session would
    // mean nothing in this one.
    const bool same_session = shown_path_ == window_.session_path();
    shown_path_ = window_.session_path();
    const std::optional<std::vector<GenerationRecord>> all = all_generations();
    if (!all) {
        return;
    }
    const std::vector<GenerationRecord>& generations = *all;
    // With the file open again, a later failure is worth a new alert.
    if (file_) {
        alerted_ = false;
    }
    // A new session (after Load Population) starts at its current generation.
    const int selected = same_session ? selected_generation() : -1;
    // The current generation's state may have changed since its picture and preview were made, so
    // both are dropped and made again. The other pictures outlive the refill.
    icons_.erase(window_.generation());
    if (previewed_ == window_.generation()) {
        previewed_ = -1;
    }
    chart_->show_generations(generations, window_.generation());
    fill_tree(generations);
    fill_favourites();
    // Looked up by number, as the row that was selected no longer exists.
    QTreeWidgetItem* item = item_of(selected);
    if (!item) {
        item = item_of(window_.generation());
    }
    if (item) {
        tree_->setCurrentItem(item);
        tree_->scrollToItem(item);
    }
    // setCurrentItem may have come here already through the selection signal, in which case
    // previewed_ normally ends this call at once. It is needed when there was no row to select, to
    // clear the preview.
    show_selected();
}

// A paint only schedules the pictures, through a timer that fires when the event loop is next
// free, so the paint itself is not held up by reading and drawing. picturing_ lets several paints
// share one pass. Icons set in a pass cause another paint, but that pass finds its rows marked and
// the cycle ends.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::Paint && !picturing_) {
        picturing_ = true;
        QTimer::singleShot(0, this, [this] {
            picture_visible_items();
            picturing_ = false;
        });
    }
    return QWidget::eventFilter(watched, event);
}

// With 1 and 2 bred from 0, 3 from 1 and 4 from 2, the top level reads 0, 1, 3, and row 0 has 2
// and 4 beneath it. A session without branches thus stays one flat list, however long. The records
// are held by pointer, so generations must outlive the call, but nothing keeps them after it.
void HistoryWindow::fill_tree(const std::vector<GenerationRecord>& generations) {
    std::map<int, std::vector<const GenerationRecord*>> children;
    std::vector<const GenerationRecord*> roots;
    for (const GenerationRecord& g : generations) {
        (g.parent ? children[*g.parent] : roots).push_back(&g);
    }
    // Emptying the tree would otherwise report a changed selection and run show_selected in the
    // middle of the refill.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    // clear has deleted the rows these pointers led to.
    items_.clear();
    const auto new_item = [&](QTreeWidgetItem* branch_of, const GenerationRecord& g) {
        auto* item = branch_of ? new QTreeWidgetItem(branch_of) : new QTreeWidgetItem(tree_);
        item->setText(kGeneration, QString::number(g.number));
        item->setText(kParent, g.parent ? QString::number(*g.parent) : QString());
        item->setText(kBest, figure(g.best));
        item->setText(kMean, figure(g.mean));
        item->setText(kWorst, figure(g.worst));
        item->setText(kLive, QString::number(g.live));
        for (const int column : {kParent, kBest, kMean, kWorst, kLive}) {
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setData(kGeneration, kGenerationRole, g.number);
        // Room for the picture before it is made.
        item->setSizeHint(kGeneration, QSize(kIconSize, kIconSize + 4));
        items_[g.number] = item;
        return item;
    };
    // A line goes on through each generation's first child; the others start
    // branches under the generation they were bred from.
    std::vector<std::pair<QTreeWidgetItem*, const GenerationRecord*>> lines;
    for (const GenerationRecord* root : roots) {
        lines.emplace_back(nullptr, root);
    }
    int deepest = 0;
    // lines grows inside the loop, so it is walked by index and each entry is copied out; a
    // reference could dangle after emplace_back.
    for (std::size_t next = 0; next < lines.size(); ++next) {
        auto [branch_of, g] = lines[next];
        int depth = 0;
        // Counts the rows above this line: 0 at the top level, 1 for a branch from there. The
        // column width below needs the greatest.
        for (const QTreeWidgetItem* up = branch_of; up; up = up->parent()) {
            ++depth;
        }
        deepest = std::max(deepest, depth);
        while (g) {
            QTreeWidgetItem* item = new_item(branch_of, *g);
            const auto found = children.find(g->number);
            if (found == children.end()) {
                break;
            }
            // Later children wait in lines while the first one carries this line on. Their branch
            // hangs on the item just made, which is why the item comes before its children.
            for (std::size_t k = 1; k < found->second.size(); ++k) {
                lines.emplace_back(item, found->second[k]);
            }
            g = found->second.front();
        }
    }
    tree_->expandAll();
    const int widest = fontMetrics().horizontalAdvance(
        QString::number(generations.empty() ? 0 : generations.back().number));
    const int header = tree_->header()->fontMetrics().horizontalAdvance(tr("Generation"));
    // With an indentation of 20, a deepest branch of 1 and a number 21 wide, the column needs 2 *
    // 20 + 64 + 21 + 24, or 149. The header's own width is the least it gets. The last record's
    // number is taken as the widest.
    tree_->setColumnWidth(kGeneration, std::max(header + 16, (deepest + 1) * tree_->indentation() +
                                                                 kIconSize + widest + 24));
}

QTreeWidgetItem* HistoryWindow::item_of(int generation) const {
    const auto found = items_.find(generation);
    return found == items_.end() ? nullptr : found->second;
}

// Returns -1 when nothing is selected, the same value previewed_ has when no generation is shown.
int HistoryWindow::selected_generation() const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(kGeneration, kGenerationRole).toInt();
}

void HistoryWindow::show_selected() {
    const int generation = selected_generation();
    continue_->setEnabled(generation >= 0);
    // Spares reading and drawing the same state twice. reload and reader set previewed_ to -1 when
    // the preview has to be made again.
    if (generation >= 0 && generation == previewed_) {
        return;
    }
    previewed_ = generation;
    if (generation < 0) {
        preview_->clear();
        return;
    }
    try {
        // Lives inside the try block, so it is gone before the handler can put up an alert.
        WaitCursor wait;
        preview_->show_state(newest_state(generation, Texts::All));
    } catch (const SessionError& error) {
        preview_->clear();
        alert_unreadable(error.what());
    }
}

// Goes down the rows from the top of the view to its bottom edge and leaves the rest until they
// are scrolled into sight, when a new paint calls for them.
void HistoryWindow::picture_visible_items() {
    const qreal ratio = tree_->viewport()->devicePixelRatioF();
    // Kept icons are all of one ratio, so a new ratio empties the store.
    if (ratio != icons_ratio_) {
        icons_.clear();
        icons_ratio_ = ratio;
    }
    const QRect view = tree_->viewport()->rect();
    for (QTreeWidgetItem* item = tree_->itemAt(view.topLeft()); item;
         item = tree_->itemBelow(item)) {
        if (tree_->visualItemRect(item).top() > view.bottom()) {
            break;
        }
        if (item->data(kGeneration, kPicturedRole).toBool()) {
            continue;
        }
        // Marked before the reading, so that a row whose state cannot be read is not tried at each
        // paint. Rows made by fill_tree start unmarked.
        item->setData(kGeneration, kPicturedRole, true);
        const int generation = item->data(kGeneration, kGenerationRole).toInt();
        // After a refill the rows are new but most pictures are still at hand, so no state has to
        // be read for them.
        if (const auto known = icons_.find(generation); known != icons_.end()) {
            item->setIcon(kGeneration, known->second);
            continue;
        }
        try {
            // Only the fittest lifer's text is read: a generation of
            // thousands would otherwise be read whole for one picture.
            StateRecord state = newest_state(generation, Texts::None);
            // Gives the first of equally fit lifers, and end for a state without any, which the
            // tests below allow for.
            const auto fittest = std::max_element(
                state.lifers.begin(), state.lifers.end(),
                [](const LiferRecord& a, const LiferRecord& b) { return a.fitness < b.fitness; });
            SessionReader* file = reader();
            // An unwritten state may have its text already; otherwise that one text is asked for
            // by the lifer's index in the state.
            if (fittest != state.lifers.end() && !fittest->program && file) {
                file->read_texts(state, {static_cast<int>(fittest - state.lifers.begin())});
            }
            if (fittest != state.lifers.end() && fittest->program) {
                icons_[generation] = lifer_icon(*fittest, ratio);
                item->setIcon(kGeneration, icons_[generation]);
            }
        } catch (const SessionError& error) {
            alert_unreadable(error.what());
            // Ends the pass at the first failure. The rows below remain unmarked, so a later paint
            // takes them up.
            return;
        }
    }
}

// From the session itself, so that the list holds what the window shows
// even before it is written.
void HistoryWindow::fill_favourites() {
    std::vector<FavouriteRecord> favourites = window_.session().favourites();
    // reload runs at every write, so an unchanged list is left alone; this saves parsing and
    // drawing each picture again and keeps the user's selection and place.
    if (favourites.size() == shown_favourites_.size() &&
        std::equal(favourites.begin(), favourites.end(), shown_favourites_.begin(),
                   [](const FavouriteRecord& a, const FavouriteRecord& b) {
                       return a.kept == b.kept && a.lifer == b.lifer;
                   })) {
        return;
    }
    // Kept in step with the rows, since open_favourite finds its record by row index.
    shown_favourites_ = std::move(favourites);
    favourites_->clear();
    const qreal ratio = favourites_->viewport()->devicePixelRatioF();
    for (const FavouriteRecord& favourite : shown_favourites_) {
        auto* item = new QTreeWidgetItem(favourites_);
        item->setText(kFavouriteGeneration, QString::number(favourite.generation));
        item->setText(kFavouriteTurtle, QString::number(favourite.lifer));
        item->setText(kFavouriteFitness, figure(favourite.fitness));
        item->setTextAlignment(kFavouriteFitness, Qt::AlignRight | Qt::AlignVCenter);
        if (favourite.program) {
            // The values are given by position, so they must follow the order of LiferRecord's
            // fields.
            item->setIcon(kFavouriteGeneration, lifer_icon({favourite.program,
                                                            favourite.program_id,
                                                            favourite.fitness,
                                                            0,
                                                            favourite.nodes,
                                                            true,
                                                            {}},
                                                           ratio));
        }
    }
}

void HistoryWindow::open_favourite(int row) {
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row, so row is checked at
    // both ends before it is used as an index.
    if (row < 0 || row >= static_cast<int>(shown_favourites_.size())) {
        return;
    }
    const FavouriteRecord& favourite = shown_favourites_[static_cast<std::size_t>(row)];
    // Without its text there is nothing to parse; such a row has no picture either.
    if (!favourite.program) {
        return;
    }
    EditorWindow* editor = EditorWindow::create(parse_expr(favourite.program->c_str()));
    // create can come back without an editor, and then nothing is opened.
    if (!editor) {
        return;
    }
    // Tells the editor which session, generation and lifer its program came from, before it is
    // shown.
    editor->set_session_lifer({window_.session_path(), favourite.generation, favourite.lifer});
    editor->show();
}

void HistoryWindow::continue_from_here() {
    const int generation = selected_generation();
    // Keeps the -1 of an empty selection from reaching the population window, in addition to the
    // button being disabled then.
    if (generation >= 0) {
        window_.continue_from(generation);
    }
}

} // namespace zorvane
