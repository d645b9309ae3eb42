#pragma once
// A dialog's slider (a trackbar control). It keeps its template box, but draws
// and takes the mouse in a band at the top as tall as the slider needs, so
// that its tick marks sit just below its own groove and not beside the next
// slider's; right of the band it shows its value in its dialog's words,
// level with the groove, and, with tooltips, the same text over the handle
// while it is dragged.

#include <QSlider>
#include <functional>

class QLabel;

namespace zorvane {

class DialogSlider : public QSlider {
    Q_OBJECT
public:
    using ValueText = std::function<QString(int position)>;

    DialogSlider(bool tool_tips, QWidget* parent);

    // How a position reads; until set, the position itself.
    void set_value_text(ValueText text);
    QString value_text() const; // what the label beside the slider shows

    // The band the slider is drawn in, and its groove within it.
    QRect band() const;
    QRect groove() const;

protected:
    void initStyleOption(QStyleOptionSlider* option) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_at(int position) const;
    void show_value();
    void show_drag_tip(int position);

    ValueText text_;
    QLabel* readout_;
};

} // namespace zorvane
