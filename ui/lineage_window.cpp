#include "ui/lineage_window.h"

#include "platform/cell_grid.h"
#include "platform/outer_geometry.h"
#include "platform/sharp_picture.h"
#include "programs/reader.h"
#include "ui/editor_window.h"
#include "ui/lifer_picture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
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

    // The size the rows take with that many tiles across.
    QSize size_for(int columns) const {
        return QSize(kGap + columns * (tile_size_.width() + kGap), rows_height(columns, nullptr));
    }

    QRect tile_rect(int row, int index) const {
        const int top = row_tops_[static_cast<std::size_t>(row)] + heading_height_ +
                        (index / columns_) * (tile_size_.height() + kGap);
        return QRect(QPoint(kGap + (index % columns_) * (tile_size_.width() + kGap), top),
                     tile_size_);
    }

    // The tile's picture: centred across it, framed like a grid cell.
    QRect cell_rect(int row, int index) const {
        const QRect tile = tile_rect(row, index);
        return QRect(tile.left() + (tile.width() - kCellSize) / 2, tile.top() + 2, kCellSize,
                     kCellSize);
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
        const qreal ratio = devicePixelRatioF();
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
                const QRect cell = cell_rect(row, i);
                paint_cell(painter, cell, picture(row, i, ratio),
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
        setMinimumHeight(rows_height(columns_, &row_tops_));
    }
    // The height of every row at that many columns; each row's top into tops.
    int rows_height(int columns, std::vector<int>* tops) const {
        if (tops) {
            tops->clear();
        }
        int top = kGap;
        for (const auto& tiles : window_.rows_) {
            if (tops) {
                tops->push_back(top);
            }
            const int lines = (static_cast<int>(tiles.size()) + columns - 1) / columns;
            top += heading_height_ + lines * (tile_size_.height() + kGap) + kGap;
        }
        return top + kGap;
    }
    // The row whose area holds y, or -1 above the first.
    int row_at(int y) const {
        const auto after = std::upper_bound(row_tops_.begin(), row_tops_.end(), y);
        return static_cast<int>(after - row_tops_.begin()) - 1;
    }
    // At a ratio above 1 the cell raster would be blown up; the picture is
    // drawn in device pixels instead, as the population grid's cells are.
    const QImage& picture(int row, int index, qreal ratio) {
        if (ratio != pictures_ratio_) {
            pictures_.clear();
            pictures_ratio_ = ratio;
        }
        const auto key = std::make_pair(row, index);
        auto found = pictures_.find(key);
        if (found == pictures_.end()) {
            const std::shared_ptr<const std::string> program = window_.program(row, index);
            const std::string text = program ? *program : std::string();
            QImage made;
            if (ratio <= 1) {
                made = cell_picture_of(text);
            } else {
                const Tree program = text.empty() ? Tree() : parse_expr(text.c_str());
                made = sharp_cell_picture(program, ratio);
            }
            found = pictures_.emplace(key, std::move(made)).first;
        }
        return found->second;
    }

    LineageWindow& window_;
    QSize tile_size_;
    int heading_height_ = 0;
    int columns_ = 1;
    std::vector<int> row_tops_;
    std::map<std::pair<int, int>, QImage> pictures_;
    qreal pictures_ratio_ = 1;
};

namespace {

// The most tiles across that a new window is made wide enough for.
constexpr int kDefaultColumns = 5;

// The session's name as its file has it, without the extension.
QString session_name(const std::string& path) {
    QString name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
    const QString extension = QString::fromLatin1(kSessionFileExtension);
    if (name.endsWith(extension) && name.size() > extension.size()) {
        name.chop(extension.size());
    }
    return name;
}

// A window title shows the text as it is: "[*]" would be the placeholder of
// a modified mark, and a doubled one shows as one.
QString as_title_text(QString text) {
    return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

LineageWindow::LineageWindow(QWidget* owner, const std::string& path, PageCheck pages,
                             int generation, int lifer)
    : QScrollArea(owner) {
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("lineage"));
    // One pass of arg(), so that a "%1" in the name stays as it is.
    setWindowTitle(tr("%1 — Zorvane Lineage of Turtle %2, Generation %3")
                       .arg(as_title_text(session_name(path)), QString::number(lifer),
                            QString::number(generation)));
    // Escape and Ctrl+W close it, as they close the dialogs.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
    file_ = std::make_unique<SessionFile>(path, pages);
    for (const AncestorGeneration& ancestors :
         lifer_ancestry(file_->reader(), generation, lifer, Texts::None)) {
        std::vector<Tile>& row = rows_.emplace_back();
        for (const int i : ancestors.lifers) {
            row.push_back({ancestors.state.generation, i,
                           ancestors.state.lifers[static_cast<std::size_t>(i)]});
        }
    }
    view_ = new LineageView(*this);
    setWidget(view_);
    setWidgetResizable(true);
    place(owner);
}

LineageWindow::~LineageWindow() = default;

std::shared_ptr<const std::string> LineageWindow::program(int row, int index) {
    LiferRecord& record =
        rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(index)).record;
    if (!record.program && record.program_id) {
        try {
            const int generation = rows_[static_cast<std::size_t>(row)].front().generation;
            record.program =
                file_->reader().program_texts(generation, {*record.program_id}).front();
        } catch (const SessionError&) {
            // Drawn as an empty cell; the tool's lineage names the fault.
        }
    }
    return record.program;
}

// Wide enough for a few tiles across and tall enough for every row, within
// the screen's free area; the scroll bars take what is larger.
void LineageWindow::place(const QWidget* owner) {
    std::size_t widest = 1;
    for (const auto& row : rows_) {
        widest = std::max(widest, row.size());
    }
    const QSize content =
        view_->size_for(static_cast<int>(std::min<std::size_t>(widest, kDefaultColumns)));
    // The vertical bar's room is kept so that a tall lineage needs no
    // horizontal one.
    const int frame = 2 * frameWidth();
    const QSize wanted(content.width() + frame + verticalScrollBar()->sizeHint().width(),
                       content.height() + frame);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry().adjusted(5, 5, -5, -5);
    set_outer_geometry(this, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                 wanted.boundedTo(area.size()), area));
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

QRect LineageWindow::cell_rect(int row, int index) const {
    return view_->cell_rect(row, index);
}

QWidget* LineageWindow::tile_area() const {
    return view_;
}

void LineageWindow::open_tile(int row, int index) {
    const std::shared_ptr<const std::string> text = program(row, index);
    if (!text) {
        return;
    }
    if (EditorWindow* editor = EditorWindow::create(parse_expr(text->c_str()))) {
        editor->show();
    }
}

} // namespace zorvane
