/*
 * Builds the editor's window and passes its input on to the Engine functions. The button and
 * Return in the step field both send the redraw command, which on_command handles beside the
 * menu's commands, while slider moves go straight to EngineSlide. The constructor fills in the
 * record's widget pointers, through which those functions reach the window.
 */
#include "ui/engine_view.h"

#include "platform/alert.h"
#include "resources/ids.h"
#include "resources/strings.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace {

constexpr int kSliderLeft = 230;
constexpr int kControlTop = 8;
constexpr int kControlHeight = 21;

} // namespace

EngineCanvas::EngineCanvas(EngineWindow* record, QWidget* parent)
    : QWidget(parent), record_(record) {
    // Qt leaves the background unerased with this attribute, so EnginePaint has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("engine_canvas"));
}

void EngineCanvas::paintEvent(QPaintEvent* event) {
    EnginePaint(record_, this, event->rect());
}

// The slider takes what the band leaves right of the button; the picture is
// fitted anew to the new drawing area.
void EngineCanvas::resizeEvent(QResizeEvent*) {
    // The canvas exists before the slider does, so the pointer can still be null here.
    if (QSlider* slider = record_->step_slider) {
        // At a width of 400 the slider gets 400 - 230 - 8 = 162 pixels; below 298 it stays at 60.
        slider->setGeometry(kSliderLeft, kControlTop, std::max(60, width() - kSliderLeft - 8),
                            kControlHeight);
    }
    update();
}

EngineWindowView::EngineWindowView(EngineWindow* record)
    : CommandWindow(res::kEngineMenu, load_string(res::kStrEngineClass)), record_(record),
      canvas_(new EngineCanvas(record, this)), redraw_(new QPushButton(canvas_)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(load_string(res::kStrEngineTitle)));
    setCentralWidget(canvas_);
    record->hwnd = this;

    auto* edit = new QLineEdit(QString::number(record->step_limit), canvas_);
    edit->setObjectName(QStringLiteral("control_%1").arg(res::kEngineStepEdit));
    // The pattern sets no length, so overlong numbers can be typed; EngineRedraw holds them at the
    // limit.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setGeometry(8, kControlTop, 100, kControlHeight);
    record->step_edit = edit;

    redraw_->setText(QStringLiteral("Redraw..."));
    redraw_->setObjectName(QStringLiteral("control_%1").arg(res::kEngineRedraw));
    redraw_->setDefault(true);
    redraw_->setGeometry(120, kControlTop, 100, kControlHeight);
    connect(redraw_, &QPushButton::clicked, this, [this] { send_command(res::kEngineRedraw); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { send_command(res::kEngineRedraw); });

    auto* slider = new QSlider(Qt::Horizontal, canvas_);
    slider->setObjectName(QStringLiteral("control_%1").arg(res::kEngineStepSlider));
    // This runs the program to count its steps, so record->program must be set before the window
    // is built.
    slider->setRange(0, EngineProgramSteps(record->program.get()));
    slider->setValue(std::min(record->step_limit, slider->maximum()));
    slider->setToolTip(QStringLiteral("Steps drawn"));
    record->step_slider = slider;
    // Connected only after the first setValue; otherwise placing the slider would run EngineSlide
    // and cut a limit above the program's length down to that length.
    connect(slider, &QSlider::valueChanged, this,
            [this](int position) { EngineSlide(record_, position); });
}

// The record holds plain pointers to the child widgets, so freeing it leaves them for Qt to delete
// with their parent.
EngineWindowView::~EngineWindowView() {
    EngineDestroy(record_);
}

// True means the id was dealt with, even if only by an alert that there is no program; false is
// for ids not listed here.
bool EngineWindowView::on_command(int id) {
    switch (id) {
    case res::kEngineRedraw:
        EngineRedraw(record_);
        return true;
    case res::kCmdPrintTurtle:
        if (record_->program) {
            EnginePrint(record_);
        } else {
            MessageAlert(this, "FATAL, turtle expression is NULL!");
        }
        return true;
    case res::kCmdSaveTurtleEps:
        if (record_->program) {
            EngineSaveEps(record_);
        } else {
            MessageAlert(this, "You must select a turtle to save.");
        }
        return true;
    case res::kCmdClose:
        close();
        return true;
    default:
        return false;
    }
}
