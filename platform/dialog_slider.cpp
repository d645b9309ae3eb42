/*
 * Draws a slider in a band at the top of its box, with the value in a label to the right.
 * initStyleOption puts band() into the style option, so QSlider's own drawing and mouse handling,
 * groove() and the drag tip share one geometry. The label is placed again on each resize, and its
 * text is renewed when the value, the range or the wording changes.
 */
#include "platform/dialog_slider.h"

#include <QLabel>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>

namespace zorvane {

namespace {

// Room for the widest value a dialog gives ("0.00", "100").
constexpr const char* kWidestValue = "0.00";

} // namespace

DialogSlider::DialogSlider(bool tool_tips, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), readout_(new QLabel(this)) {
    readout_->setObjectName(QStringLiteral("slider_value"));
    readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QSlider::valueChanged, this, &DialogSlider::show_value);
    connect(this, &QSlider::rangeChanged, this, &DialogSlider::show_value);
    if (tool_tips) {
        connect(this, &QSlider::sliderMoved, this, &DialogSlider::show_drag_tip);
        connect(this, &QSlider::sliderReleased, this, [] { QToolTip::hideText(); });
    }
    show_value();
}

void DialogSlider::set_value_text(ValueText text) {
    text_ = std::move(text);
    show_value();
}

QString DialogSlider::value_text() const {
    return readout_->text();
}

QString DialogSlider::text_at(int position) const {
    return text_ ? text_(position) : QString::number(position);
}

QRect DialogSlider::band() const {
    const int readout = fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestValue)) + 6;
    // As QSlider::sizeHint reckons its height, which asks initStyleOption.
    QStyleOptionSlider option;
    // The base version is named outright because the override calls band(), and the two would
    // recurse without end.
    QSlider::initStyleOption(&option);
    const int groove = style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
    const int ticks = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
    int thickness = groove;
    thickness += (tickPosition() & TicksAbove) ? ticks : 0;
    thickness += (tickPosition() & TicksBelow) ? ticks : 0;
    const int wanted =
        style()
            ->sizeFromContents(QStyle::CT_Slider, &option, QSize(width(), thickness), this)
            .height();
    // Capped at the widget's height so that the upper limit of the clamp below cannot fall under
    // 0.
    const int height = std::min(this->height(), wanted);
    // The groove level with the middle of a label's line beside the box's
    // top, where the dialogs put the slider's name.
    const int top = std::clamp(fontMetrics().height() - groove / 2, 0, this->height() - height);
    // The band keeps at least one pixel even when the label's share is wider than the widget.
    return QRect(0, top, std::max(1, width() - readout), height);
}

void DialogSlider::initStyleOption(QStyleOptionSlider* option) const {
    QSlider::initStyleOption(option);
    option->rect = band();
}

QRect DialogSlider::groove() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
}

// The value reads level with the groove, not with the band, whose tick marks
// below the groove would pull it down.
void DialogSlider::resizeEvent(QResizeEvent* event) {
    QSlider::resizeEvent(event);
    const QRect slider = band();
    const int line = readout_->fontMetrics().height();
    const int top = std::clamp(groove().center().y() - line / 2, 0, std::max(0, height() - line));
    // QRect's right() is the last pixel inside, hence the + 1: in a box 200 wide with 30 kept for
    // the value, the band covers 0 to 169 and the label starts at 170.
    readout_->setGeometry(slider.right() + 1, top, width() - slider.width(), line);
}

void DialogSlider::show_value() {
    readout_->setText(text_at(value()));
}

void DialogSlider::show_drag_tip(int position) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Uses the position the signal carries, as value() lags behind the handle during a drag when
    // tracking is off.
    QToolTip::showText(mapToGlobal(handle.topLeft()), text_at(position), this);
}

} // namespace zorvane
