#include "ui/lineage_window.h"

#include "platform/cell_grid.h"
#include "programs/reader.h"
#include "ui/editor_window.h"
#include "ui/lifer_picture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace zorvane {

// The tiles in rows under a heading per generation, wrapped to the width;
// pictures are made as they first come into view. The layout is worked out
// once per width: a long lineage has thousands of tiles.
class LineageView : public QWidget {
public:
    explicit LineageView(LineageWindow& window) : window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Wide enough for the widest caption any tile has.
        const QFontMetrics metrics = fontMetrics();
        int width = kCellSize + 8;
        for (const auto& tiles : window_.rows_) {
            for (const LineageWindow::Tile& t : tiles) {
                for (const QString& line : LineageWindow::caption(t)) {
                    width = std::max(width, metrics.horizontalAdvance(line) + 8);
                }
            }
        }
        tile_size_ = QSize(width, kCellSize + 8 + kCaptionLines * metrics.height());
        heading_height_ = metrics.height() + kGap;
        setMinimumWidth(tile_size_.width() + 2 * kGap);
        lay_out();
    }

    QRect tile_rect(int row, int index) const {
        const int top = row_tops_[static_cast<std::size_t>(row)] + heading_height_ +
                        (index / columns_) * (tile_size_.height() + kGap);
        return QRect(QPoint(kGap + (index % columns_) * (tile_size_.width() + kGap), top),
                     tile_size_);
    }

    // The tile at p as (row, index), or (-1, -1).
    std::pair<int, int> tile_at(QPoint p) const {
        const int row = row_at(p.y());
        if (row < 0) {
            return {-1, -1};
        }
        const int count = static_cast<int>(window_.rows_[static_cast<std::size_t>(row)].size());
        for (int i = 0; i < count; ++i) {
            if (tile_rect(row, i).contains(p)) {
                return {row, i};
            }
        }
        return {-1, -1};
    }

protected:
    void resizeEvent(QResizeEvent*) override { lay_out(); }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            const auto [row, index] = tile_at(event->position().toPoint());
            if (row >= 0) {
                window_.open_tile(row, index);
            }
        }
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().base());
        const QFontMetrics metrics = fontMetrics();
        const int first = std::max(0, row_at(event->rect().top()));
        for (int row = first; row < static_cast<int>(window_.rows_.size()); ++row) {
            if (row_tops_[static_cast<std::size_t>(row)] > event->rect().bottom()) {
                break;
            }
            const auto& tiles = window_.rows_[static_cast<std::size_t>(row)];
            const QRect heading(kGap, row_tops_[static_cast<std::size_t>(row)], width() - 2 * kGap,
                                heading_height_);
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(palette().text().color());
            painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter,
                             tr("Generation %1").arg(tiles.front().generation));
            painter.setFont(font());
            for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
                const QRect tile = tile_rect(row, i);
                if (!tile.intersects(event->rect())) {
                    continue;
                }
                const LineageWindow::Tile& t = tiles[static_cast<std::size_t>(i)];
                const QRect cell(tile.left() + (tile.width() - kCellSize) / 2, tile.top() + 2,
                                 kCellSize, kCellSize);
                paint_cell(painter, cell, picture(t),
                           t.record.live ? CellMark::Live : CellMark::Retired);
                QRect text(tile.left(), cell.bottom() + 4, tile.width(), metrics.height());
                for (const QString& line : LineageWindow::caption(t)) {
                    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, line);
                    text.translate(0, metrics.height());
                }
            }
        }
    }

private:
    static constexpr int kGap = 8;
    static constexpr int kCaptionLines = 3;

    // The columns for the width, each row's top, and the height they need.
    void lay_out() {
        columns_ = std::max(1, (width() - kGap) / (tile_size_.width() + kGap));
        row_tops_.clear();
        int top = kGap;
        for (const auto& tiles : window_.rows_) {
            row_tops_.push_back(top);
            const int lines = (static_cast<int>(tiles.size()) + columns_ - 1) / columns_;
            top += heading_height_ + lines * (tile_size_.height() + kGap) + kGap;
        }
        setMinimumHeight(top + kGap);
    }
    // The row whose area holds y, or -1 above the first.
    int row_at(int y) const {
        const auto after = std::upper_bound(row_tops_.begin(), row_tops_.end(), y);
        return static_cast<int>(after - row_tops_.begin()) - 1;
    }
    const QImage& picture(const LineageWindow::Tile& t) {
        const auto key = std::make_pair(t.generation, t.lifer);
        auto found = pictures_.find(key);
        if (found == pictures_.end()) {
            found = pictures_
                        .emplace(key, cell_picture_of(t.record.program ? *t.record.program
                                                                       : std::string()))
                        .first;
        }
        return found->second;
    }

    LineageWindow& window_;
    QSize tile_size_;
    int heading_height_ = 0;
    int columns_ = 1;
    std::vector<int> row_tops_;
    std::map<std::pair<int, int>, QImage> pictures_;
};

LineageWindow::LineageWindow(QWidget* owner, const std::string& path, int generation, int lifer)
    : QScrollArea(owner) {
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("lineage"));
    setWindowTitle(tr("Zorvane Lineage of Turtle %1, Generation %2").arg(lifer).arg(generation));
    {
        SessionFile file(path);
        for (const AncestorGeneration& ancestors :
             lifer_ancestry(file.reader(), generation, lifer)) {
            std::vector<Tile>& row = rows_.emplace_back();
            for (const int i : ancestors.lifers) {
                row.push_back({ancestors.state.generation, i,
                               ancestors.state.lifers[static_cast<std::size_t>(i)]});
            }
        }
    }
    view_ = new LineageView(*this);
    setWidget(view_);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(760, 600);
}

QStringList LineageWindow::caption(const Tile& tile) {
    const Parentage& p = tile.record.parentage;
    QString how;
    switch (p.origin) {
    case LiferOrigin::Fresh:
        how = tr("fresh");
        break;
    case LiferOrigin::Bred:
        how = p.crossed ? (p.mutated ? tr("crossed, mutated") : tr("crossed"))
                        : (p.mutated ? tr("mutated") : tr("copied"));
        break;
    case LiferOrigin::Mutated:
        how = tr("edited: mutated");
        break;
    case LiferOrigin::Pasted:
        how = tr("edited: pasted");
        break;
    case LiferOrigin::Loaded:
        how = tr("edited: loaded");
        break;
    }
    QString parents;
    if (p.parent_a >= 0) {
        parents = tr("parents %1 and %2").arg(p.parent_a).arg(p.parent_b);
    }
    return {tr("Turtle %1").arg(tile.lifer), how, parents};
}

QRect LineageWindow::tile_rect(int row, int index) const {
    return view_->tile_rect(row, index);
}

QWidget* LineageWindow::tile_area() const {
    return view_;
}

void LineageWindow::open_tile(int row, int index) {
    const Tile& tile = rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(index));
    if (!tile.record.program) {
        return;
    }
    if (EditorWindow* editor = EditorWindow::create(parse_expr(tile.record.program->c_str()))) {
        editor->show();
    }
}

} // namespace zorvane
