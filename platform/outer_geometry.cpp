#include "platform/outer_geometry.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace zorvane {

namespace {

// Watches one window until its frame is known, keeping its outer rectangle.
// A user's resize afterwards is left alone: the margins no longer change.
class OuterGeometry : public QObject {
public:
    OuterGeometry(QWidget* window, const QRect& outer) : QObject(window), outer_(outer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) {
            apply(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void apply(QWidget* window) {
        const QWindow* handle = window->windowHandle();
        if (!handle) {
            return;
        }
        const QMargins margins = handle->frameMargins();

        if (margins == applied_) {
            return;
        }
        applied_ = margins;
        window->move(outer_.topLeft()); // a top-level's position is its frame's
        window->resize(outer_.size().shrunkBy(margins).expandedTo(QSize(1, 1)));
        if (!margins.isNull()) {
            window->removeEventFilter(this);
            deleteLater();
        }
    }

    QRect outer_;
    QMargins applied_;
};

} // namespace

void set_outer_geometry(QWidget* window, const QRect& outer) {
    window->move(outer.topLeft());
    window->resize(outer.size());
    window->installEventFilter(new OuterGeometry(window, outer));
}

} // namespace zorvane
