#pragma once
// The Lineage window of one lifer: the lifer and its ancestors, generation by
// generation back to the first through the parents it inherits from, as
// cell pictures, each with its number and how it came to be (crossed,
// mutated, copied, edited or fresh) from which parents in the generation
// below it. Clicking one opens its program in a turtle editor. Escape and
// Ctrl+W close it, and it closes with its population window.

#include "journal/session_ancestry.h"

#include <QScrollArea>
#include <QString>
#include <map>
#include <vector>

namespace zorvane {

class LineageView;

class LineageWindow : public QScrollArea {
    Q_OBJECT
public:
    // One tile: an ancestor (the traced lifer first) as the session keeps it.
    struct Tile {
        int generation;
        int lifer;
        LiferRecord record;
    };

    // Reads the ancestry from the session at path, whose name the title
    // gives; throws SessionError.
    LineageWindow(QWidget* owner, const std::string& path, int generation, int lifer);

    // Rows of tiles, newest generation first.
    const std::vector<std::vector<Tile>>& rows() const { return rows_; }
    // A tile's caption lines: "Turtle 5", how it came to be, its parents.
    static QStringList caption(const Tile& tile);
    // Where tile (row, index) is in the view's coordinates.
    QRect tile_rect(int row, int index) const;
    // Where its picture is, within the tile.
    QRect cell_rect(int row, int index) const;
    QWidget* tile_area() const;
    // Opens a turtle editor on the tile's program.
    void open_tile(int row, int index);

private:
    friend class LineageView;
    void place(const QWidget* owner);
    std::vector<std::vector<Tile>> rows_;
    LineageView* view_;
};

} // namespace zorvane
