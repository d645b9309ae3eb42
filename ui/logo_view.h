#pragma once
// The Qt side of a population window: a CommandWindow with menu 110 whose
// client area is a grid view that scrolls vertically when its rows do not fit.
// The view turns paint and mouse events into the Logo* functions, in grid
// coordinates; the window owns the LogoWindow record.

#include "platform/command_window.h"
#include "ui/logo_window.h"

#include <QAbstractScrollArea>

class LogoGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    LogoGridView(LogoWindow* record, QWidget* parent);

    // Scroll offset: grid y = viewport y + scroll_offset().
    int scroll_offset() const;
    QPoint to_grid(QPoint viewport_point) const;
    void update_grid_rect(const QRect& grid_rect);
    // Lays the grid out for the current width and sets the scroll range.
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    LogoWindow* record_;
    int grid_scroll_ = 0; // kept while the zoom view is shown
};

class LogoWindowView : public CommandWindow {
    Q_OBJECT
public:
    // Takes the record over; the caller fills it after construction.
    explicit LogoWindowView(LogoWindow* record);
    ~LogoWindowView() override;

    LogoWindow* record() const { return record_; }
    LogoGridView* grid() const { return grid_; }
    // Forgets the record without releasing it (creation failed half-way).
    void detach_record() { record_ = nullptr; }

protected:
    bool on_command(int id) override;
    bool command_enabled(int id) const override;

private:
    LogoWindow* record_;
    LogoGridView* grid_;
};
