#include "platform/elided_label.h"

#include <QFontMetrics>
#include <algorithm>

namespace zorvane {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    // Its width is the layout's to give; the text fits itself to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    set_whole_text(text);
}

void ElidedLabel::set_whole_text(const QString& text) {
    whole_ = text;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(0, room));
    setText(shown);
    setToolTip(shown == whole_ ? QString() : whole_);
}

} // namespace zorvane
