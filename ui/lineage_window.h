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
#include <memory>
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
    // gives, opened with pages checked as the caller knows the file;
    // throws SessionError. The programs are read as their tiles come into
    // view.
    LineageWindow(QWidget* owner, const std::string& path, PageCheck pages, int generation,
                  int lifer);
    ~LineageWindow() override;

    // Rows of tiles, newest generation first; a tile's program is there
    // once read (program()).
    const std::vector<std::vector<Tile>>& rows() const { return rows_; }
    // Tile (row, index)'s program, read from the session the first time;
    // null for none, or for a text that does not read back.
    std::shared_ptr<const std::string> program(int row, int index);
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
    std::unique_ptr<SessionFile> file_;
    std::vector<std::vector<Tile>> rows_;
    LineageView* view_;
};

} // namespace zorvane
