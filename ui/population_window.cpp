#include "ui/population_window.h"

#include "evolve/grow.h"
#include "interp/cell_picture.h"
#include "platform/alert.h"
#include "platform/outer_geometry.h"
#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/main_window.h"
#include "ui/population_status_bar.h"
#include "ui/population_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <new>

namespace zorvane {

namespace {

struct Command {
    int id;
    void (PopulationWindow::*run)(); // null: taken and ignored
};

constexpr Command kCommands[] = {
    {res::kCmdEvolve, &PopulationWindow::evolve_pop},
    {res::kCmdRevert, &PopulationWindow::revert_pop},
    {res::kCmdEvolveFive, &PopulationWindow::evolve_five},
    {res::kCmdAllRetire, &PopulationWindow::all_retire},
    {res::kCmdAllLive, &PopulationWindow::all_live},
    {res::kCmdEditTurtle, &PopulationWindow::edit_turtle},
    {res::kCmdMutate, &PopulationWindow::mutate_turtle},
    {res::kCmdLoadTurtle, &PopulationWindow::load_turtle},
    {res::kCmdSaveTurtle, &PopulationWindow::save_turtle},
    {res::kCmdSaveTurtleEps, &PopulationWindow::save_turtle_eps},
    {res::kCmdSaveTurtleMetafile, &PopulationWindow::save_turtle_metafile},
    {res::kCmdSaveTurtlePng, &PopulationWindow::save_turtle_png},
    {res::kCmdSaveTurtleSvg, &PopulationWindow::save_turtle_svg},
    {res::kCmdSavePopulation, &PopulationWindow::save_pop},
    {res::kCmdLoadPopulation, &PopulationWindow::load_pop},
    {res::kCmdPrintTurtle, &PopulationWindow::print_turtle},
    {res::kCmdCopy, &PopulationWindow::copy_turtle},
    {res::kCmdPaste, &PopulationWindow::paste_turtle},
    {res::kCmdHistory, &PopulationWindow::show_history},
    {res::kCmdLineage, &PopulationWindow::show_lineage},
    // Ctrl+N and Ctrl+W reach the window with the main window's and the
    // editor's ids.
    {res::kCmdLogoNewPopulation, &PopulationWindow::open_new_population},
    {res::kCmdNewPopulation, &PopulationWindow::open_new_population},
    {res::kCmdCloseWindow, &PopulationWindow::close_window},
    {res::kCmdClose, &PopulationWindow::close_window},
    // The editor's redraw id reaches this window too and is swallowed.
    {res::kEngineRedraw, nullptr},
};

} // namespace

// num_turtles is 16 bits wide; the settings never give more than that.
PopulationWindow::PopulationWindow(const PopParams& params)
    : CommandWindow(res::kLogoMenu, load_string(res::kStrLogoClass)),
      view_(new PopulationView(*this)), status_bar_(new PopulationStatusBar(this)),
      turtle_state_(initial_turtle_state()), multipliers_(fitness_multipliers(params)),
      num_turtles_(static_cast<std::int16_t>(params.pop_size & 0xFFFF)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(load_string(res::kStrLogoTitle)));
    setCentralWidget(view_);
    view_->setFocus(); // for the keyboard's moves
    setStatusBar(status_bar_);
    // Every change the window records ends in a write of its session.
    connect(this, &PopulationWindow::session_written, this, &PopulationWindow::update_status);
    update_command_states();
}

PopulationWindow::~PopulationWindow() = default;

PopulationWindow* PopulationWindow::new_window(const PopParams& params, QWidget* owner) {
    auto* window = new (std::nothrow) PopulationWindow(params);
    if (!window) {
        MessageAlert(owner, "Could not allocate memory for LogoWindow [1].");
        return nullptr;
    }
    if (!window->allocate_cells()) {
        delete window;
        MessageAlert(owner, "Could not allocate memory for LogoWindow [2].");
        return nullptr;
    }
    set_outer_geometry(window, placement());
    if (!window->allocate_pops(params)) {
        MessageAlert(window, "Could not initialize populations.");
        delete window; // releases whichever population was made
        return nullptr;
    }
    return window;
}

PopulationWindow* PopulationWindow::create(const PopParams& params) {
    PopulationWindow* window = new_window(params, nullptr);
    if (!window) {
        return nullptr;
    }
    window->busy_ = true;
    random_population(process_random(), window->cur_pop_.get());
    window->make_pop_picts();
    window->busy_ = false;
    window->start_session();
    window->view_->relayout();
    return window;
}

QRect PopulationWindow::placement() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry().adjusted(5, 5, -5, -5);
    }
    return QRect(QPoint(10, 10), QPoint(1003, 747));
}

bool PopulationWindow::allocate_cells() {
    try {
        marks_.assign(num_turtles_, kLiveMark);
        cell_pictures_.assign(num_turtles_, QImage());
    } catch (const std::bad_alloc&) {
        marks_.clear();
        cell_pictures_.clear();
        return false;
    }
    return true;
}

bool PopulationWindow::allocate_pops(const PopParams& params) {
    cur_pop_ = new_population(params);
    prev_pop_ = new_population(params);
    if (!cur_pop_ || !prev_pop_) {
        MessageAlert(this, "Not enough memory to allocate populations.");
        return false;
    }
    for (QImage& picture : cell_pictures_) {
        // A picture that cannot be made leaves its cell unpainted.
        picture = new_cell_picture();
    }
    return true;
}

void PopulationWindow::make_pict(int i) {
    Lifer& lifer = cur_pop_->lifers[i];
    MoveLog log;
    // A cell without a usable image stays unpainted; its lifer still gets its fitness.
    make_program_picture(&turtle_state_, lifer.program, &log, cell_pixels(cell_pictures_[i]));
    lifer.fitness = evaluate_fitness(turtle_state_, multipliers_);
}

std::vector<CellImage*> PopulationWindow::cells_to_draw() {
    std::vector<CellImage*> cells(static_cast<std::size_t>(cur_pop_->params.pop_size));
    for (int i = 0; i < cur_pop_->params.pop_size && i < num_turtles_; ++i) {
        cells[static_cast<std::size_t>(i)] = cell_pixels(cell_pictures_[i]);
    }
    return cells;
}

void PopulationWindow::make_pop_picts() {
    const std::vector<CellImage*> cells = cells_to_draw();
    driver_.score(cur_pop_.get(), {&turtle_state_, multipliers_, cells.data()});
}

void PopulationWindow::invalidate_cell(int i) {
    if (!show_grid_) {
        // The zoom view may show this lifer, fitted to the whole client.
        invalidate();
    } else {
        view_->update_grid_rect(cell_rect(i).adjusted(-4, -4, 4, 4));
    }
}

void PopulationWindow::invalidate() {
    view_->viewport()->update();
}

const ExprNode* PopulationWindow::zoom_program() const {
    if (zoom_lifer_ < 0 || !cur_pop_ || zoom_lifer_ >= num_turtles_) {
        return nullptr;
    }
    return cur_pop_->lifers[zoom_lifer_].program;
}

void PopulationWindow::update_status() {
    const auto retired = std::count_if(marks_.begin(), marks_.end(),
                                       [](std::uint16_t mark) { return !(mark & kLiveMark); });
    status_bar_->show_counts(generation(), num_turtles_ - static_cast<int>(retired),
                             static_cast<int>(retired));
    if (generation() > 0) {
        status_bar_->drop_hint(); // bred at least once, here or before a resume
    }
}

void PopulationWindow::open_new_population() {
    new_population_command();
}

void PopulationWindow::close_window() {
    close();
}

bool PopulationWindow::on_command(int id) {
    for (const Command& command : kCommands) {
        if (command.id == id) {
            if (command.run) {
                (this->*command.run)();
            }
            return true;
        }
    }
    return false;
}

bool PopulationWindow::command_enabled(int id) const {
    return id != res::kCmdRevert || can_revert();
}

} // namespace zorvane
