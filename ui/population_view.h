#pragma once
// The population window's client: the grid of cells, which scrolls
// vertically when its rows do not fit, or the zoom view of one lifer. It
// turns paint, mouse, key and tooltip events into the window's members, in
// grid coordinates.

#include <QAbstractScrollArea>

namespace zorvane {

class PopulationWindow;

class PopulationView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PopulationView(PopulationWindow& window);

    // Scroll offset: grid y = viewport y + scroll_offset().
    int scroll_offset() const;
    QPoint to_grid(QPoint viewport_point) const;
    void update_grid_rect(const QRect& grid_rect);
    // Lays the grid out for the current width and sets the scroll range.
    void relayout();
    // Scrolls the least that shows the whole of a grid rectangle.
    void scroll_to(const QRect& grid_rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Arrows move the selection, Space flips its mark, Enter zooms into it,
    // Escape leaves the zoom; Page Up, Page Down, Home and End scroll.
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    PopulationWindow& window_;
    int grid_scroll_ = 0; // kept while the zoom view is shown
};

} // namespace zorvane
