#include "ui/history_window.h"

#include "platform/alert.h"
#include "platform/cursor.h"
#include "ui/grid_preview.h"
#include "ui/lifer_picture.h"
#include "ui/population_window.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace zorvane {

namespace {

enum Column { kGeneration, kParent, kBest, kMean, kWorst, kLive, kColumns };
constexpr int kIconSize = 64;
constexpr int kGenerationRole = Qt::UserRole;
constexpr int kPicturedRole = Qt::UserRole + 1;

QString figure(double value) {
    return QString::number(value, 'f', 4);
}

QLineSeries* new_series(QChart* chart, const char* name) {
    auto* series = new QLineSeries(chart);
    series->setName(QString::fromUtf8(name));
    series->setPointsVisible(true);
    chart->addSeries(series);
    return series;
}

} // namespace

HistoryWindow::HistoryWindow(PopulationWindow& window)
    : QWidget(&window, Qt::Window), window_(window), chart_(new QChart),
      best_(new_series(chart_, "Best")), mean_(new_series(chart_, "Mean")),
      worst_(new_series(chart_, "Worst")), generation_axis_(new QValueAxis(chart_)),
      fitness_axis_(new QValueAxis(chart_)), tree_(new QTreeWidget), preview_(new GridPreview),
      continue_(new QPushButton(tr("Continue From Here"))) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("history"));
    setWindowTitle(tr("Zorvane History"));

    generation_axis_->setTitleText(tr("Generation"));
    generation_axis_->setLabelFormat(QStringLiteral("%d"));
    fitness_axis_->setTitleText(tr("Raw fitness"));
    chart_->addAxis(generation_axis_, Qt::AlignBottom);
    chart_->addAxis(fitness_axis_, Qt::AlignLeft);
    for (QLineSeries* series : {best_, mean_, worst_}) {
        series->attachAxis(generation_axis_);
        series->attachAxis(fitness_axis_);
    }
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    auto* chart_view = new QChartView(chart_);
    chart_view->setRenderHint(QPainter::Antialiasing);
    chart_view->setMinimumHeight(260);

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
    auto* whole = new QSplitter(Qt::Vertical);
    whole->addWidget(chart_view);
    whole->addWidget(lower);
    whole->setStretchFactor(0, 2);
    whole->setStretchFactor(1, 3);
    whole->setSizes({300, 440});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(whole);
    resize(1000, 760);

    connect(&window_, &PopulationWindow::session_written, this, &HistoryWindow::reload);
    reload();
}

HistoryWindow::~HistoryWindow() = default;

SessionReader* HistoryWindow::reader() {
    try {
        if (!file_ || file_->path() != window_.session_path()) {
            file_.reset();
            icons_.clear();
            previewed_ = -1;
            file_ = std::make_unique<SessionFile>(window_.session_path());
        }
    } catch (const SessionError& error) {
        alert_unreadable(error.what());
        return nullptr;
    }
    return &file_->reader();
}

// Said once: a session not yet written (the journal's own alert said why)
// stays unreadable until a write succeeds.
void HistoryWindow::alert_unreadable(const std::string& reason) {
    if (!alerted_) {
        alerted_ = true;
        MessageAlert(
            this, ("Could not read the session '" + window_.session_path() + "': " + reason + ".")
                      .c_str());
    }
}

void HistoryWindow::reload() {
    const bool same_session = file_ && file_->path() == window_.session_path();
    SessionReader* session = reader();
    if (!session) {
        return;
    }
    std::vector<GenerationRecord> generations;
    try {
        generations = session->generations();
    } catch (const SessionError& error) {
        alert_unreadable(error.what());
        return;
    }
    alerted_ = false;
    // A new session (after Load Population) starts at its current generation.
    const int selected = same_session ? selected_generation() : -1;
    icons_.erase(window_.generation());
    if (previewed_ == window_.generation()) {
        previewed_ = -1;
    }
    fill_chart(generations);
    fill_tree(generations);
    QTreeWidgetItem* item = item_of(selected);
    if (!item) {
        item = item_of(window_.generation());
    }
    if (item) {
        tree_->setCurrentItem(item);
        tree_->scrollToItem(item);
    }
    show_selected();
}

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

void HistoryWindow::fill_chart(const std::vector<GenerationRecord>& generations) {
    QList<QPointF> best, mean, worst;
    double low = 0, high = 1;
    for (const GenerationRecord& g : generations) {
        best.append(QPointF(g.number, g.best));
        mean.append(QPointF(g.number, g.mean));
        worst.append(QPointF(g.number, g.worst));
        low = std::min(low, g.worst);
        high = std::max(high, g.best);
    }
    best_->replace(best);
    mean_->replace(mean);
    worst_->replace(worst);
    const int last = generations.empty() ? 1 : std::max(1, generations.back().number);
    generation_axis_->setRange(0, last);
    generation_axis_->setTickCount(std::min(last, 10) + 1);
    fitness_axis_->setRange(low, high);
    fitness_axis_->applyNiceNumbers();
}

void HistoryWindow::fill_tree(const std::vector<GenerationRecord>& generations) {
    std::map<int, std::vector<const GenerationRecord*>> children;
    std::vector<const GenerationRecord*> roots;
    for (const GenerationRecord& g : generations) {
        (g.parent ? children[*g.parent] : roots).push_back(&g);
    }
    const QSignalBlocker quiet(tree_);
    tree_->clear();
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
    for (std::size_t next = 0; next < lines.size(); ++next) {
        auto [branch_of, g] = lines[next];
        int depth = 0;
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
    tree_->setColumnWidth(kGeneration, std::max(header + 16, (deepest + 1) * tree_->indentation() +
                                                                 kIconSize + widest + 24));
}

QTreeWidgetItem* HistoryWindow::item_of(int generation) const {
    const auto found = items_.find(generation);
    return found == items_.end() ? nullptr : found->second;
}

int HistoryWindow::selected_generation() const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(kGeneration, kGenerationRole).toInt();
}

void HistoryWindow::show_selected() {
    const int generation = selected_generation();
    continue_->setEnabled(generation >= 0);
    if (generation >= 0 && generation == previewed_) {
        return;
    }
    previewed_ = generation;
    SessionReader* session = generation >= 0 ? reader() : nullptr;
    if (!session) {
        preview_->clear();
        return;
    }
    try {
        WaitCursor wait;
        preview_->show_state(session->newest_state(generation));
    } catch (const SessionError& error) {
        preview_->clear();
        alert_unreadable(error.what());
    }
}

void HistoryWindow::picture_visible_items() {
    SessionReader* session = reader();
    if (!session) {
        return;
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
        item->setData(kGeneration, kPicturedRole, true);
        const int generation = item->data(kGeneration, kGenerationRole).toInt();
        if (const auto known = icons_.find(generation); known != icons_.end()) {
            item->setIcon(kGeneration, known->second);
            continue;
        }
        try {
            const StateRecord state = session->newest_state(generation);
            const auto fittest = std::max_element(
                state.lifers.begin(), state.lifers.end(),
                [](const LiferRecord& a, const LiferRecord& b) { return a.fitness < b.fitness; });
            if (fittest != state.lifers.end() && fittest->program) {
                // Smoothed, so that thin lines stay in sight at half size.
                const QImage small = cell_picture_of(*fittest->program)
                                         .scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
                icons_[generation] = QIcon(QPixmap::fromImage(small));
                item->setIcon(kGeneration, icons_[generation]);
            }
        } catch (const SessionError& error) {
            alert_unreadable(error.what());
            return;
        }
    }
}

void HistoryWindow::continue_from_here() {
    const int generation = selected_generation();
    if (generation >= 0) {
        window_.continue_from(generation);
    }
}

} // namespace zorvane
