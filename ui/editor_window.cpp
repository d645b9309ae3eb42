/*
 * Shows one program's drawing in a window with a text field and a slider that set how many steps
 * are drawn. Each control writes start_.max_steps, brings the other into line and asks the canvas
 * for a repaint, which comes back to EditorWindow::paint. StepScale maps slider positions to step
 * counts. Printing and saving use the same start_ and program_ as the drawing.
 */
#include "ui/editor_window.h"

#include "output/text_format.h"
#include "platform/alert.h"
#include "platform/cell_grid.h"
#include "platform/cursor.h"
#include "platform/outer_geometry.h"
#include "platform/sharp_picture.h"
#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/animation_export.h"
#include "ui/dialog_fields.h"
#include "ui/file_commands.h"
#include "ui/lineage_window.h"
#include "ui/population_window.h"
#include "ui/print_turtle.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace zorvane {

namespace {

constexpr int kSliderLeft = 230;
constexpr int kControlTop = 8;
constexpr int kControlHeight = 21;

constexpr auto kDefaultSteps = static_cast<std::int32_t>(kDefaultMaxSteps);

} // namespace

// The slider gets a position for each step up to twice the default; a longer program still gets
// only that many positions, and steps_at stretches the upper half over the rest.
StepScale::StepScale(std::int32_t program_steps)
    : steps_(std::max<std::int32_t>(0, program_steps)),
      positions_(std::min(steps_, 2 * kDefaultSteps)) {}

// The geometric half starts slower than a step a position when the program
// is little more than twice the default; a step a position is its floor.
std::int32_t StepScale::steps_at(int position) const {
    const int p = std::clamp(position, 0, positions_);
    if (!geometric() || p <= kDefaultSteps) {
        return p;
    }
    // The last position gives the exact count, free of rounding in pow, so the slider's end is the
    // whole program.
    if (p == positions_) {
        return steps_;
    }
    // Calling the default D, a program of 9D steps has growth 9: position D gives D steps, 1.5D
    // gives D times the root of 9, which is 3D, and 2D gives 9D.
    const double growth = static_cast<double>(steps_) / kDefaultSteps;
    const double share = static_cast<double>(p - kDefaultSteps) / kDefaultSteps;
    const auto grown =
        static_cast<std::int32_t>(std::lround(kDefaultSteps * std::pow(growth, share)));
    // For a program of 2.2D steps, position 1.5D would grow to about 1.48D, so p is taken. The
    // result never falls as p rises, which the search in position_of relies on.
    return std::max(p, grown);
}

int StepScale::position_of(std::int32_t steps) const {
    // Finds the last position whose step count does not exceed steps; a limit beyond the program's
    // length lands on the slider's end.
    int low = 0, high = positions_; // steps_at(low) <= steps, as steps_at(0) is 0
    while (low < high) {
        // Rounded up, as low = middle must make progress: with low 4 and high 5, rounding down
        // would try 4 forever.
        const int middle = low + (high - low + 1) / 2;
        if (steps_at(middle) <= steps) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

EditorCanvas::EditorCanvas(EditorWindow& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    // Qt need not clear the background first, since paint fills the whole exposed area with white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("engine_canvas"));
}

void EditorCanvas::paintEvent(QPaintEvent* event) {
    editor_.paint(this, event->rect());
}

// The picture is fitted anew to the new drawing area.
void EditorCanvas::resizeEvent(QResizeEvent*) {
    editor_.place_slider(width());
    update();
}

// step_scale_ is measured from program_, as the parameter has been moved from by then; program_
// must therefore stay declared before step_scale_ in the class. The slider pointer is null until
// the end of this constructor, which place_slider allows for.
EditorWindow::EditorWindow(Tree program)
    : CommandTableWindow(res::kEngineMenu, load_string(res::kStrEngineClass)),
      program_(std::move(program)), step_scale_(program_steps(program_)),
      canvas_(new EditorCanvas(*this, this)), redraw_(new QPushButton(canvas_)),
      step_edit_(nullptr), step_slider_(nullptr) {
    // The window deletes itself when it closes, so the pointer that create returns is good only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(load_string(res::kStrEngineTitle)));
    setCentralWidget(canvas_);

    auto* edit = new QLineEdit(QString::number(step_limit()), canvas_);
    edit->setObjectName(QStringLiteral("control_%1").arg(res::kEngineStepEdit));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setGeometry(8, kControlTop, 100, kControlHeight);
    step_edit_ = edit;

    redraw_->setText(QStringLiteral("Redraw..."));
    redraw_->setObjectName(QStringLiteral("control_%1").arg(res::kEngineRedraw));
    redraw_->setDefault(true);
    redraw_->setGeometry(120, kControlTop, 100, kControlHeight);
    // The button and the Return key send the same command id, so both arrive at redraw() through
    // the command table.
    connect(redraw_, &QPushButton::clicked, this, [this] { send_command(res::kEngineRedraw); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { send_command(res::kEngineRedraw); });

    auto* slider = new QSlider(Qt::Horizontal, canvas_);
    slider->setObjectName(QStringLiteral("control_%1").arg(res::kEngineStepSlider));
    slider->setRange(0, step_scale_.positions());
    // Set before valueChanged is connected, so that this first value does not run slide() and put
    // the position's step count in place of the limit.
    slider->setValue(step_scale_.position_of(step_limit()));
    slider->setToolTip(QStringLiteral("Steps drawn"));
    step_slider_ = slider;
    connect(slider, &QSlider::valueChanged, this, [this](int position) { slide(position); });
}

EditorWindow::~EditorWindow() = default;

EditorWindow* EditorWindow::create(Tree program) {
    auto* window = new (std::nothrow) EditorWindow(std::move(program));
    if (!window) {
        MessageAlert(nullptr, "Could not allocate memory for EngineWindow [1].");
        return nullptr;
    }
    set_outer_geometry(window, QRect(20, 20, 400, 400));
    return window;
}

std::int32_t EditorWindow::steps_from_text(const char* text) {
    if (!text) {
        return 0;
    }
    const std::string field(text, std::min<std::size_t>(std::strlen(text), kDialogFieldMax));
    return static_cast<std::int32_t>(leading_number(field, kMaxEditorSteps));
}

std::int32_t EditorWindow::program_steps(const Tree& program) {
    if (!program) {
        return 0;
    }
    TurtleStart start;
    // The count comes from a Measure run held at the editor's highest limit, so a program that
    // would run longer counts as exactly that many steps.
    start.max_steps = kMaxEditorSteps;
    const TurtleResult result = run_turtle(nullptr, start, program, RunMode::Measure);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(result.counters.steps, kMaxEditorSteps));
}

void EditorWindow::redraw() {
    const std::string typed = step_edit_->text().toUtf8().left(kDialogFieldMax).toStdString();
    start_.max_steps = steps_from_text(typed.c_str());
    // A longer number is held at the limit; the field and an alert say so.
    if (leading_number(typed, std::int64_t{kMaxEditorSteps} + 1) > kMaxEditorSteps) {
        step_edit_->setText(QString::number(kMaxEditorSteps));
        MessageAlertf(this, "Step limits run from 0 to %d; the turtle takes at most %d steps.",
                      kMaxEditorSteps, kMaxEditorSteps);
    }
    {
        // Without the blocker, setValue would run slide(), and a typed limit that falls between
        // two positions would be replaced by the step count of the lower one.
        const QSignalBlocker quiet(step_slider_);
        step_slider_->setValue(step_scale_.position_of(step_limit()));
    }
    canvas_->update();
}

void EditorWindow::slide(int position) {
    start_.max_steps = step_scale_.steps_at(position);
    // Setting the text does not emit returnPressed, so this does not lead back into redraw().
    step_edit_->setText(QString::number(step_limit()));
    canvas_->update();
}

void EditorWindow::place_slider(int client_width) {
    if (step_slider_) {
        // A client width of 400 leaves 400 - 230 - 8 = 162 pixels for the slider; below 298 it
        // stays 60 wide and is cut off at the edge.
        step_slider_->setGeometry(kSliderLeft, kControlTop,
                                  std::max(60, client_width - kSliderLeft - 8), kControlHeight);
    }
}

// The bounds come from a run with the same limit, so a limited run is fitted
// by its own extent.
void EditorWindow::paint(QPaintDevice* device, const QRect& area) {
    QPainter painter(device);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    // The layout follows the full device size, while area only clips, so a partial repaint draws
    // the same picture as a full one.
    const QRect client(0, 0, device->width(), device->height());
    const QRect band(0, 0, client.width(), kEditorBandHeight);
    frame_rect(painter, band, Qt::black);
    frame_rect(painter, band.adjusted(1, 1, -1, -1), Qt::black);
    if (!program_) {
        return;
    }
    const int height = client.height() - kEditorDrawTop;
    draw_fitted_sharp(painter, device->devicePixelRatioF(), start_, program_,
                      QRectF(0, kEditorDrawTop, client.width(), height));
}

bool EditorWindow::check_program(const char* message) {
    if (!program_) {
        MessageAlert(this, message);
    }
    return static_cast<bool>(program_);
}

void EditorWindow::print() {
    if (!check_program("FATAL, turtle expression is NULL!")) {
        return;
    }
    // start_ holds the limit last applied by redraw() or slide(), so a number typed but not yet
    // redrawn does not affect what is printed or saved.
    print_turtle(this, start_, program_);
}

void EditorWindow::save_eps() {
    if (!check_program("You must select a turtle to save.")) {
        return;
    }
    save_turtle_eps(this, start_, program_);
}

void EditorWindow::save_animation() {
    if (!check_program("You must select a turtle to save.")) {
        return;
    }
    save_turtle_animation(this, start_, program_);
}

std::span<const CommandBinding<EditorWindow>> EditorWindow::commands() {
    using W = EditorWindow;
    // Static, because the returned span only points at the rows and they must outlive the call.
    static constexpr CommandBinding<W> kCommands[] = {
        {res::kEngineRedraw, &W::redraw},
        {res::kCmdPrintTurtle, &W::print},
        {res::kCmdSaveTurtleEps, &W::save_eps},
        {res::kCmdSaveTurtleAnimation, &W::save_animation},
        {res::kCmdClose, &W::close_window},
        {res::kCmdLineage, &W::show_lineage, &W::has_session_lifer},
    };
    return kCommands;
}

void EditorWindow::show_lineage() {
    // on_command runs a handler without asking its enabled rule, so a missing lifer has to be
    // caught here as well.
    if (!session_lifer_) {
        return;
    }
    const SessionLifer& lifer = *session_lifer_;
    // The session may have closed, or its window gone on to another, since
    // the lifer was opened here.
    const PopulationWindow* holder = PopulationWindow::showing_session(lifer.path);
    // A window that still shows this session supplies its own page check; with none, the whole
    // file is checked.
    const PageCheck pages = holder ? holder->session().reader_page_check() : PageCheck::WholeFile;
    LineageWindow* lineage;
    try {
        // Lives inside the try block, so the wait cursor has ended before the catch shows its
        // alert or the new window appears.
        WaitCursor wait;
        lineage = new LineageWindow(this, lifer.path, pages, lifer.generation, lifer.lifer);
    } catch (const SessionError& error) {
        MessageAlert(
            this,
            ("Could not open the session '" + lifer.path + "': " + error.what() + ".").c_str());
        return;
    }
    lineage->show();
}

} // namespace zorvane
