/*
 * Builds a dialog's widgets from a template and runs it in a nested event loop, passing its events
 * to a DialogHandler. The constructor lays out the controls and connects their signals; run then
 * lets the handler fill them, places the window and stays in exec until the dialog is ended.
 * Controls with an id are kept in a map, through which the text, slider and press calls find them.
 * Template and handler are held by reference, so both must outlive the dialog.
 */
#include "platform/modal_dialog.h"

#include "platform/app_windows.h"
#include "platform/dialog_slider.h"
#include "platform/dialog_units.h"
#include "platform/icons.h"
#include "platform/up_down.h"
#include "programs/error_log.h"
#include "resources/ids.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <algorithm>

namespace zorvane {

namespace {

// One shared instance, built on first use, so that set_dialog_answerer and run see the same
// function.
DialogAnswerer& answerer() {
    static DialogAnswerer instance;
    return instance;
}

// The templates were laid out for a narrower font: a one-line label grows to
// show its whole text, away from the control it labels.
void fit_one_line_label(QLabel* label, QRect* box) {
    const QFontMetrics metrics(label->font());
    // A box two lines high or more keeps its layout: with 15-pixel lines, that is from 30 pixels
    // on.
    if (box->height() >= 2 * metrics.height()) {
        return; // a text box that wraps
    }
    label->setWordWrap(false);
    const int needed = metrics.horizontalAdvance(label->text()) + 2;
    if (needed <= box->width()) {
        return;
    }
    if (label->alignment() & Qt::AlignRight) {
        // QRect::right() is left + width - 1, hence the + 1. A box at left 50 and 40 wide whose
        // text needs 60 moves its left edge to 30 and still ends at 89. Stopping at 0 keeps the
        // text's start inside the dialog.
        box->setLeft(std::max(0, box->right() + 1 - needed));
    } else {
        box->setWidth(needed);
    }
}

// The parent owns the new widget and deletes it. The box is worked out last, because the label
// fitting needs the finished label with its font, text and alignment.
QWidget* make_widget(const DialogControl& control, const DialogUnits& units, QWidget* parent) {
    const QString text = control.text ? QString::fromUtf8(control.text) : QString();
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlClass::Static: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(((control.style & kStyleRight) ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignTop);
        if (control.style & kStyleSunken) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setMargin(2);
        }
        widget = label;
        break;
    }
    case ControlClass::Edit:
        widget = new QLineEdit(text, parent);
        break;
    case ControlClass::Button: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(control.style & kStyleDefault);
        widget = button;
        break;
    }
    case ControlClass::GroupBox:
        widget = new QGroupBox(text, parent);
        break;
    case ControlClass::Trackbar: {
        auto* slider = new DialogSlider(control.style & kStyleToolTips, parent);
        if (control.style & kStyleAutoTicks) {
            slider->setTickPosition(QSlider::TicksBelow);
        }
        widget = slider;
        break;
    }
    case ControlClass::UpDown:
        widget = new UpDownControl(control.style & kStyleArrowKeys, parent);
        break;
    case ControlClass::Radio:
        widget = new QRadioButton(text, parent);
        break;
    case ControlClass::Icon: {
        auto* label = new QLabel(parent);
        label->setPixmap(icon_pixmap(control.icon, 32));
        widget = label;
        break;
    }
    }
    // Without the tab-stop style a control leaves the Tab order but can still take focus by a
    // click, except static text, which takes none. Edits keep QLineEdit's own policy either way.
    if (!(control.style & kStyleTabStop) && control.kind != ControlClass::Edit) {
        widget->setFocusPolicy(control.kind == ControlClass::Static ? Qt::NoFocus : Qt::ClickFocus);
    }
    QRect box = units.rect(control.x, control.y, control.width, control.height);
    if (control.kind == ControlClass::Icon) {
        box.setSize(QSize(32, 32)); // icons keep their own size
    }
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && control.kind == ControlClass::Static) {
        fit_one_line_label(label, &box);
    }
    widget->setGeometry(box);
    return widget;
}

} // namespace

ModalDialog::ModalDialog(QWidget* owner, const DialogTemplate& layout, DialogHandler& handler)
    : QDialog(owner), layout_(layout), handler_(handler) {
    setWindowTitle(QString::fromUtf8(layout.title));
    setObjectName(QStringLiteral("dialog_%1").arg(layout.id));
    // With an owner only its own windows are blocked; without one, the whole application is.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // Must come before build, which derives the dialog units, and so the pixel sizes, from font().
    setFont(dialog_font(layout.point_size));
    build();
}

void ModalDialog::build() {
    const DialogUnits units = dialog_units_for(font());
    const QSize size(units.x(layout_.width), units.y(layout_.height));
    if (layout_.resizable) {
        setMinimumSize(size);
        resize(size);
    } else {
        setFixedSize(size);
    }
    for (const DialogControl& control : layout_.controls) {
        QWidget* widget = make_widget(control, units, this);
        // A control without an id is shown but cannot be looked up and sends the handler nothing.
        if (control.id != kNoControlId) {
            widget->setObjectName(QStringLiteral("control_%1").arg(control.id));
            controls_[control.id] = widget;
            connect_control(control.id, widget, control.kind);
        }
    }
}

// The static casts rely on make_widget pairing each kind with its widget class, so the two
// switches must change together. Passing this as the context object ends the connections with the
// dialog.
void ModalDialog::connect_control(int id, QWidget* widget, ControlClass kind) {
    switch (kind) {
    case ControlClass::Button:
    case ControlClass::Radio:
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                [this, id] { handler_.command(*this, id); });
        break;
    case ControlClass::Trackbar: {
        auto* slider = static_cast<DialogSlider*>(widget);
        slider->set_value_text(
            [this, id](int position) { return handler_.slider_text(id, position); });
        // A move is finished when a key or a click changed the value, or when
        // a drag lets go; positions passed during a drag are not moves.
        connect(slider, &QSlider::valueChanged, this, [this, id, slider] {
            // Once ready_ is set, a change made by code counts as a move too: a handler that sets
            // the slider to a new value inside slider_moved is called again from within that call.
            if (ready_ && !slider->isSliderDown()) {
                handler_.slider_moved(*this, id);
            }
        });
        connect(slider, &QSlider::sliderReleased, this,
                [this, id] { handler_.slider_moved(*this, id); });
        break;
    }
    case ControlClass::UpDown:
        connect(static_cast<UpDownControl*>(widget), &UpDownControl::delta_proposed, this,
                [this, id](int delta) { handler_.up_down(*this, id, delta); });
        break;
    default:
        break;
    }
}

QWidget* ModalDialog::control(int id) const {
    // find rather than operator[], which would add a null entry for an unknown id.
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QSlider* ModalDialog::slider(int id) const {
    // qobject_cast passes null through, so an unknown id and a control of another class both give
    // null.
    return qobject_cast<QSlider*>(control(id));
}

UpDownControl* ModalDialog::up_down_control(int id) const {
    return qobject_cast<UpDownControl*>(control(id));
}

// Tries the classes that carry text in turn; an unknown id or a control without text, such as a
// slider, gives an empty string.
QString ModalDialog::text(int id) const {
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return QString();
}

// An id that text cannot read is ignored here as well. A label keeps the box it got in build,
// since only make_widget fits boxes to their text.
void ModalDialog::set_text(int id, const QString& text) {
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

void ModalDialog::press(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(control(id))) {
        // click() does nothing on a disabled button, just as for a person. Otherwise the handler's
        // command has run by the time press returns.
        button->click();
    }
}

// Escape and the close box arrive here; the handler decides whether they close.
void ModalDialog::reject() {
    handler_.command(*this, res::kCmdCancel);
}

int ModalDialog::run() {
    // init comes before ready_ is set, so that the slider values it gives are not reported as
    // moves.
    handler_.init(*this);
    ready_ = true;
    winId(); // the platform window, so that its frame counts in the placement
    place_on_desktop(this);
    if (answerer()) {
        // The timer is queued now but fires only once exec runs its loop, so the answerer meets a
        // dialog that is already shown and that end can really close.
        QTimer::singleShot(0, this, [this] {
            answerer()(*this);
            // done hides the dialog, so one that is still visible was not ended by the answerer.
            if (isVisible()) {
                error_logf("ERROR DIALOG %d: left open by its answerer\n", id());
                // done rather than reject, because the handler may ignore a cancel and the loop
                // would go on.
                done(res::kCmdCancel);
            }
        });
    }
    return exec();
}

int run_dialog(QWidget* owner, int dialog_id, DialogHandler& handler) {
    const DialogTemplate* layout = find_dialog(dialog_id);
    if (!layout) {
        return -1;
    }
    // The dialog lives on the stack and is gone when this returns; the handler belongs to the
    // caller, who can still read what it gathered.
    ModalDialog dialog(owner ? owner : main_window(), *layout, handler);
    return dialog.run();
}

void place_on_desktop(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect desktop = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // A 400 by 300 frame on a 1920 by 1080 screen at 0,0 goes to x 760 and y 260. Adding the
    // screen's left and top keeps the window on its own screen when there are several.
    window->move(desktop.left() + (desktop.width() - size.width()) / 2,
                 desktop.top() + (desktop.height() - size.height()) / 3);
}

void set_dialog_answerer(DialogAnswerer new_answerer) {
    answerer() = std::move(new_answerer);
}

} // namespace zorvane
