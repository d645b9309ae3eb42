/*
 * Two auto-repeating arrow buttons and, when arrow_keys is set, the Up and Down keys of the buddy
 * field all end in press_up or press_down. Those only emit delta_proposed; no value is changed
 * here. The keys arrive through an event filter that set_buddy moves from the old field to the new
 * one.
 */
#include "platform/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace zorvane {

UpDownControl::UpDownControl(bool arrow_keys, QWidget* parent)
    : QWidget(parent), arrow_keys_(arrow_keys), up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDownControl::press_up);
    connect(down_, &QToolButton::clicked, this, &UpDownControl::press_down);
}

void UpDownControl::set_buddy(QLineEdit* buddy) {
    if (buddy_) {
        buddy_->removeEventFilter(this);
    }
    buddy_ = buddy;
    if (buddy && arrow_keys_) {
        buddy->installEventFilter(this);
    }
}

void UpDownControl::press_up() {
    emit delta_proposed(-1);
}
void UpDownControl::press_down() {
    emit delta_proposed(+1);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
            press_up();
            // Returning true keeps the key from the field itself.
            return true;
        }
        if (key == Qt::Key_Down) {
            press_down();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent*) {
    // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace zorvane
