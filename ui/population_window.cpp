/*
 * Builds population windows around a breeding session and maps command ids to the window's
 * members. Both create functions go through new_window, which sizes the picture slots, attaches a
 * session and then makes the pictures, deleting the window if a step fails; only then is the
 * session grown and the view laid out. From attach on, the session finds its drawing targets and
 * reports its changes through two callbacks into the window. Status updates hang on the
 * session_written signal and read the marks back from the session.
 */
#include "ui/population_window.h"

#include "interp/cell_picture.h"
#include "journal/journal_text.h"
#include "platform/alert.h"
#include "platform/favourite_star.h"
#include "platform/outer_geometry.h"
#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/main_window.h"
#include "ui/population_status_bar.h"
#include "ui/population_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <ctime>
#include <new>

namespace zorvane {

// session_ is still null throughout this constructor, so whatever update_command_states asks must
// cope without one. The file_changed handler does use session_, so that signal must not fire
// before attach.
PopulationWindow::PopulationWindow()
    : CommandTableWindow(res::kLogoMenu, load_string(res::kStrLogoClass)),
      view_(new PopulationView(*this)), status_bar_(new PopulationStatusBar(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(load_string(res::kStrLogoTitle)));
    // The file last saved or loaded goes into the session with the rest.
    connect(status_bar_, &WindowStatusBar::file_changed, this,
            [this](const QString& path) { session_->set_file_used(path.toStdString()); });
    // The main window takes ownership of the view here and of the status bar below, so neither is
    // deleted by hand.
    setCentralWidget(view_);
    view_->setFocus(); // for the keyboard's moves
    setStatusBar(status_bar_);
    // Every change the window records ends in a write of its session.
    connect(this, &PopulationWindow::session_written, this, &PopulationWindow::update_status);
    update_command_states();
}

// Members are destroyed in reverse order of declaration, so the session goes before the cell
// pictures its callback points into.
PopulationWindow::~PopulationWindow() = default;

// Failures before the window is placed alert over owner, later ones over the window itself. A
// session passed in is attached as it is; params then only sizes the picture slots.
PopulationWindow* PopulationWindow::new_window(const PopParams& params, QWidget* owner,
                                               std::unique_ptr<BreedingSession> session,
                                               const QRect& outer) {
    auto* window = new (std::nothrow) PopulationWindow();
    if (!window) {
        MessageAlert(owner, "Could not allocate memory for LogoWindow [1].");
        return nullptr;
    }
    if (!window->allocate_cells(params.pop_size)) {
        delete window;
        MessageAlert(owner, "Could not allocate memory for LogoWindow [2].");
        return nullptr;
    }
    set_outer_geometry(window, outer);
    if (!session) {
        try {
            session = std::make_unique<BreedingSession>(
                SessionSettings{params, std::nullopt}, process_random(),
                BreedingSession::NewFile{new_session_path(sessions_folder(), std::time(nullptr)),
                                         true});
        } catch (const std::bad_alloc&) {
            MessageAlert(window, "Not enough memory to allocate populations.");
            MessageAlert(window, "Could not initialize populations.");
            delete window;
            return nullptr;
        }
    }
    // The callback set in attach looks its picture up at every call, so it finds the images made
    // just after this.
    window->attach(std::move(session));
    if (!window->allocate_cell_pictures()) {
        MessageAlert(window, "Could not initialize populations.");
        delete window;
        return nullptr;
    }
    return window;
}

// Replacing session_ destroys the session held before, so a reference taken from session() must
// not be kept across this call.
void PopulationWindow::attach(std::unique_ptr<BreedingSession> session) {
    session_ = std::move(session);
    setWindowTitle(QString::fromStdString(session_->name()) + QStringLiteral(" \u2014 ") +
                   QString::fromUtf8(load_string(res::kStrLogoTitle)));
    status_bar_->show_session(QString::fromStdString(session_->name()),
                              QString::fromStdString(session_->path()));
    if (!session_->file_used().empty()) {
        status_bar_->set_file(session_->file_used());
    }
    // An index past the pictures gives null instead of a pixel pointer. Only the upper end is
    // checked, so i must not be negative.
    session_->set_cells([this](int i) {
        return i < static_cast<int>(cell_pictures_.size()) ? cell_pixels(cell_pictures_[i])
                                                           : nullptr;
    });
    session_->set_changed([this](const SessionChange& change) { session_changed(change); });
}

PopulationWindow* PopulationWindow::create(const PopParams& params) {
    PopulationWindow* window = new_window(params, nullptr);
    if (!window) {
        return nullptr;
    }
    // The flag is set by hand because the Busy guard would also repaint; relayout follows here
    // instead.
    window->busy_ = true;
    window->session_->start_grown();
    window->busy_ = false;
    window->view_->relayout();
    return window;
}

// Only the top-left corner moves. With a placement 1000 high and a title bar of 30, steps is 500 /
// 30 = 16: index 3 shifts by 90, index 15 by 450, leaving 550 of the height, and index 16 starts
// again at 0. The two max calls keep the division and the remainder away from zero; index must not
// be negative.
QRect PopulationWindow::cascade_placement(int index) {
    const QRect area = placement();
    const int step = std::max(1, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int steps = std::max(1, area.height() / 2 / step);
    const int k = index % steps;
    return area.adjusted(k * step, k * step, 0, 0);
}

PopulationWindow* PopulationWindow::create_loaded(const PopParams& params, Population* from,
                                                  int count) {
    PopulationWindow* window = new_window(params, nullptr);
    if (!window) {
        return nullptr;
    }
    window->busy_ = true;
    BreedingSession& session = *window->session_;
    // Growing first gives the lifers beyond the loaded ones their programs; start_as_is must come
    // after the loop so that the session starts from the loaded ones.
    session.grow();
    Population* shown = session.current();
    // The smallest of the three limits ends the loop: count 20, a window of 16 and a source of 25
    // replace 16 programs. They are moved, not copied, so from must not be used for its programs
    // afterwards.
    for (int i = 0; i < count && i < window->num_turtles() && i < from->params.pop_size; ++i) {
        shown->lifers[i].program = std::move(from->lifers[i].program);
    }
    session.start_as_is();
    window->busy_ = false;
    window->view_->relayout();
    return window;
}

QRect PopulationWindow::placement() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry().adjusted(5, 5, -5, -5);
    }
    // Without a screen a fixed area is used. Both corners are inclusive, which makes it 994 by
    // 738.
    return QRect(QPoint(10, 10), QPoint(1003, 747));
}

// The slots start as null images, and their number is the bound that attach's callback checks
// against. Running out of memory leaves the list empty.
bool PopulationWindow::allocate_cells(int lifers) {
    try {
        cell_pictures_.assign(static_cast<std::size_t>(lifers), QImage());
    } catch (const std::bad_alloc&) {
        cell_pictures_.clear();
        return false;
    }
    return true;
}

bool PopulationWindow::allocate_cell_pictures() {
    for (QImage& picture : cell_pictures_) {
        // A picture that cannot be made leaves its cell unpainted.
        picture = new_cell_picture();
    }
    return true;
}

void PopulationWindow::make_pop_picts() {
    session_->score_all();
}

void PopulationWindow::invalidate_cell(int i) {
    if (!show_grid_) {
        // The zoom view may show this lifer, fitted to the whole client.
        invalidate();
    } else {
        // The star's rectangle is joined in because it need not lie within the 4 pixel margin. For
        // cell 0, at (6, 6), the margin alone starts at (2, 2).
        view_->update_grid_rect(
            cell_rect(i).adjusted(-4, -4, 4, 4).united(favourite_star_rect(cell_rect(i))));
    }
}

// A scroll area paints on its viewport, so that is the widget to update. The paint is queued, not
// done during the call.
void PopulationWindow::invalidate() {
    view_->viewport()->update();
}

// Returns a reference into the current population, or to a shared empty tree when there is no
// session or the index is out of range. Fetch it anew for each use, since commands can replace the
// program.
const Tree& PopulationWindow::zoom_program() const {
    static const Tree none;
    if (zoom_lifer_ < 0 || !session_ || zoom_lifer_ >= num_turtles()) {
        return none;
    }
    return cur_pop()->lifers[zoom_lifer_].program;
}

// A mark without the kLiveMark bit counts as retired and the remainder as live: 5 such marks among
// 16 lifers show 11 live and 5 retired. The session must be attached.
void PopulationWindow::update_status() {
    const std::vector<std::uint16_t>& marks = session_->marks();
    const auto retired = std::count_if(marks.begin(), marks.end(),
                                       [](std::uint16_t mark) { return !(mark & kLiveMark); });
    status_bar_->show_counts(generation(), num_turtles() - static_cast<int>(retired),
                             static_cast<int>(retired));
    if (generation() > 0) {
        status_bar_->drop_hint(); // bred at least once, here or before a resume
    }
}

// The command table holds pointers to members, so the call is wrapped in one.
void PopulationWindow::open_new_population() {
    new_population_command();
}

std::span<const CommandBinding<PopulationWindow>> PopulationWindow::commands() {
    using W = PopulationWindow;
    // The returned span refers to this array, which must be static to outlive the call. The
    // optional third entry is the test for whether the command is available.
    static constexpr CommandBinding<W> kCommands[] = {
        {res::kCmdEvolve, &W::evolve_pop},
        {res::kCmdRevert, &W::revert_pop, &W::can_revert},
        {res::kCmdEvolveFive, &W::evolve_five},
        {res::kCmdAllRetire, &W::all_retire},
        {res::kCmdAllLive, &W::all_live},
        {res::kCmdEditTurtle, &W::edit_turtle},
        {res::kCmdMutate, &W::mutate_turtle},
        {res::kCmdLoadTurtle, &W::load_turtle},
        {res::kCmdSaveTurtle, &W::save_turtle},
        {res::kCmdSaveTurtleEps, &W::save_turtle_eps},
        {res::kCmdSaveTurtleMetafile, &W::save_turtle_metafile},
        {res::kCmdSaveTurtlePng, &W::save_turtle_png},
        {res::kCmdSaveTurtleSvg, &W::save_turtle_svg},
        {res::kCmdSavePopulation, &W::save_pop},
        {res::kCmdLoadPopulation, &W::load_pop},
        {res::kCmdPrintTurtle, &W::print_turtle},
        {res::kCmdCopy, &W::copy_turtle},
        {res::kCmdPaste, &W::paste_turtle},
        {res::kCmdHistory, &W::show_history},
        {res::kCmdUndo, &W::undo, &W::can_undo},
        {res::kCmdRedo, &W::redo, &W::can_redo},
        {res::kCmdLineage, &W::show_lineage},
        {res::kCmdSaveTimelapse, &W::save_timelapse},
        {res::kCmdKeepFavourite, &W::keep_favourite},
        {res::kCmdSaveGallery, &W::save_gallery},
        {res::kCmdLogoNewPopulation, &W::open_new_population},
        {res::kCmdCloseWindow, &W::close_window},
        // Ctrl+N and Ctrl+W send the main window's and the editor's ids.
        {res::kCmdNewPopulation, &W::open_new_population},
        {res::kCmdClose, &W::close_window},
        // The editor's redraw id reaches this window too and is swallowed.
        {res::kEngineRedraw, nullptr},
    };
    return kCommands;
}

} // namespace zorvane
