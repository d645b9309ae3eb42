#pragma once
// A generation's grid as its session keeps it, to look at only: the cell
// pictures framed in their marks and the ring round the selected lifer, laid
// out as the population window lays out its grid, and drawn at the screen's
// resolution as its cells are. Put it in a scroll area that sizes its widget;
// it asks for the height its rows need.

#include "journal/session_records.h"

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

namespace zorvane {

class GridPreview : public QWidget {
    Q_OBJECT
public:
    explicit GridPreview(QWidget* parent = nullptr);

    void show_state(const StateRecord& state);
    void clear();
    int cell_count() const { return static_cast<int>(programs_.size()); }
    // At the device pixel ratio the preview was last drawn at.
    const std::vector<QImage>& pictures() const { return pictures_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_height();
    // The pictures made anew for the ratio, when they are not at it.
    void make_pictures(qreal ratio);

    std::vector<std::string> programs_;
    std::vector<bool> live_;
    std::vector<QImage> pictures_;
    int selection_ = -1;
};

} // namespace zorvane
