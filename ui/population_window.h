#pragma once
// The population window: one evolving population shown as a grid of cell
// pictures, with menu 110. The window owns everything it shows: both
// population buffers with their programs, the marks, the cell pictures and
// the turtle of every run it makes. Its commands are members, listed by id in
// population_window.cpp: those on the whole population in
// population_commands.cpp, those on the selected lifer in lifer_commands.cpp.
// Its client, PopulationView (population_view.h), paints it and takes its
// mouse and keys; the window's paint, press, keyboard and tooltip members
// live there too. Its status bar (population_status_bar.h) follows every
// write of the session.
// Every command that changes what the window shows is recorded in the
// window's session file (window_session.h) as it ends; the session's own
// members are in population_session.cpp.

#include "evolve/evolution_driver.h"
#include "evolve/fitness.h"
#include "evolve/population.h"
#include "interp/turtle.h"
#include "journal/session_records.h"
#include "platform/cell_grid.h"
#include "platform/command_window.h"
#include "ui/window_session.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPaintDevice;

namespace zorvane {

class PopulationStatusBar;
class PopulationView;

inline constexpr std::uint16_t kLiveMark = 0x100; // set: live (kept), clear: retired

class PopulationWindow : public CommandWindow {
    Q_OBJECT
public:
    // Creates the window (not yet shown) with a new random population, or
    // reports why it could not and returns null. It deletes itself on close.
    static PopulationWindow* create(const PopParams& params);
    // Creates the window (not yet shown) for the session file at path, at
    // the state it was last written in: its programs, marks, selection and
    // generation. Null after alerting over owner why it could not.
    static PopulationWindow* open_session(const std::string& path, QWidget* owner);
    // The window already showing the session at path, or null.
    static PopulationWindow* showing_session(const std::string& path);
    // Closes the session cleanly.
    ~PopulationWindow() override;

    // The desktop's work area inset by 5 on every side: where a new window goes.
    static QRect placement();

    // What the window shows and holds.
    Population* cur_pop() const { return cur_pop_.get(); } // shown: lifer i in cell i
    Population* prev_pop() const {
        return prev_pop_.get();
    } // the other buffer, bred into by Evolve
    int num_turtles() const { return num_turtles_; }
    const std::vector<std::uint16_t>& marks() const { return marks_; }
    // 88 x 88 each; a null image leaves its cell unpainted.
    const std::vector<QImage>& cell_pictures() const { return cell_pictures_; }
    int selected() const { return selected_; }
    bool showing_grid() const { return show_grid_; }
    bool busy() const { return busy_; }
    int columns() const { return columns_; }
    // Cell i in grid coordinates: cell 0 is at (6, 6) whatever the scrolling.
    QRect cell_rect(int i) const { return grid_cell_rect(i, columns_); }
    const TurtleState& turtle_state() const { return turtle_state_; }
    const FitnessMultipliers& multipliers() const { return multipliers_; }
    PopulationView* view() const { return view_; }
    PopulationStatusBar* status_bar() const { return status_bar_; }

    // The session file the window writes, and the generation it shows.
    const std::string& session_path() const;
    int generation() const;
    // Continue From Here: the session's generation made current, its newest
    // state shown; the generation shown until now goes into the other
    // buffer, so that Revert returns to it. False after alerting why not.
    bool continue_from(int generation);

    // Busy for the guard's lifetime (no selection ring is painted), then
    // repainted: a population operation runs.
    class Busy {
    public:
        explicit Busy(PopulationWindow& window) : window_(window) { window_.busy_ = true; }
        ~Busy() {
            window_.invalidate();
            window_.busy_ = false;
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        PopulationWindow& window_;
    };

    // Remakes lifer i's picture and stores its fitness.
    void make_pict(int i);
    // make_pict for every lifer of cur_pop, then the scaling, through the
    // driver; neither invalidates nor repaints.
    void make_pop_picts();
    // Puts program in place of the selected lifer's program (freeing the old
    // one) and remakes its picture.
    // The journal records it as edit: a program from outside, pasted or
    // loaded.
    void set_program(ExprTree program, JournalEvent edit = JournalEvent::Paste);

    // Repaints cell i grown by 4 (its frames and selection ring).
    void invalidate_cell(int i);
    // Repaints the whole client area.
    void invalidate();

    // What the zoom view shows: the zoomed lifer's current program, or null.
    const ExprNode* zoom_program() const;

    enum class Button { Left, Right };
    // A button press at a grid point: select, Shift to flip the mark, right
    // button to zoom, left button in the zoom view to go back.
    void press(Button button, bool shift, QPoint p);

    // The keyboard's moves: the selection a step through the cells (the
    // first cell when none is selected; a step off the grid is not taken),
    // its mark flipped, the zoom into it and out again. Only in the grid
    // view, but leaving the zoom.
    void move_selection(int step);
    void flip_selected_mark();
    void zoom_selected();
    void leave_zoom();

    // Text of the tooltip over cell i: index, raw and scaled fitness, node count.
    QString cell_tool_tip(int i) const;

    // Paints area (in device coordinates) of a client of device's size whose
    // grid is scrolled down by scroll pixels, as the view shows it.
    void paint(QPaintDevice* device, const QRect& area, int scroll);

    // Whether the other buffer holds a generation to go back to: not before
    // the first Evolve.
    bool can_revert() const;

    // The session's generation and the live and retired counts on the
    // status bar, whose hint goes once a generation was bred.
    void update_status();

    // The population's commands (population_commands.cpp).
    void evolve_pop();
    // Breeds n generations; the first n - 1 are measured only, the last drawn.
    void evolve_gens(int n);
    void evolve_five();
    void revert_pop();
    void all_retire();
    void all_live();
    void save_pop();
    void load_pop();
    // Takes over the first count programs of from for lifers 0 on, then
    // draws and scores the population anew: a population opened from a file.
    void adopt_programs(Population* from, int count);
    // New Population from this window's menu, as from the main window's.
    void open_new_population();
    void close_window();

    // The commands on the selected lifer (lifer_commands.cpp).
    void mutate_turtle();
    void edit_turtle();
    void save_turtle();
    void load_turtle();
    void save_turtle_eps();
    void save_turtle_metafile();
    void save_turtle_png();
    void save_turtle_svg();
    void copy_turtle();
    void paste_turtle();
    void print_turtle();

    // The session's windows (population_session.cpp): History, and the
    // Lineage of the selected lifer.
    void show_history();
    void show_lineage();
    QWidget* history_window() const { return history_; }

signals:
    // The session file holds a new state: what the window now shows.
    void session_written();

protected:
    bool on_command(int id) override;
    // Revert only once a generation was bred.
    bool command_enabled(int id) const override;

private:
    friend class PopulationView;

    explicit PopulationWindow(const PopParams& params);
    // A placed window with its per-turtle arrays and both (empty) buffers,
    // or null after alerting over owner.
    static PopulationWindow* new_window(const PopParams& params, QWidget* owner);
    // The per-turtle arrays; false when memory ran out.
    bool allocate_cells();
    bool allocate_pops(const PopParams& params);

    // What the journal takes of generation as the window shows it.
    JournalView journal_view(const Population& generation) const;
    // The marks and selection of a state read back.
    void show_state_marks(const StateRecord& state);
    // A new session whose first generation is what the window shows.
    void start_session();
    // Writes what the command recorded, then tells the session's windows.
    void write_session();

    // Selects cell i (-1: none), repainting the old and the new ring.
    void select(int i);
    // What cell i shows on a device of that ratio: its raster, or above
    // ratio 1 a picture drawn at the ratio, kept until the raster changes.
    const QImage& shown_picture(int i, qreal ratio);
    // The cell containing a grid point, or -1.
    int hit_test(QPoint p) const { return grid_hit_test(p, num_turtles_, columns_); }
    // Columns for the client width.
    void lay_out(int client_width);

    // The selection check of the commands on the selected lifer: false,
    // after alerting message over the window, when no cell is selected.
    bool check_selection(const char* message);
    // The selected lifer's program after the check; null when there is no
    // selection (alerted) or the lifer holds no program (nothing to work on).
    ExprNode* selected_program(const char* message);

    // The retired lifers, for the driver's retire step; from then on they
    // are live again.
    std::vector<int> take_retired();
    // The cells' pixels for scoring, one entry per lifer of cur_pop (null
    // where a cell has no usable image). Taken on this thread: taking an
    // image's bits may copy it.
    std::vector<CellImage*> cells_to_draw();
    void mark_all(bool live);

    PopulationView* view_;
    PopulationStatusBar* status_bar_;
    std::int16_t columns_ = 1;
    bool show_grid_ = true; // false: the zoom view
    TurtleState turtle_state_;
    FitnessMultipliers multipliers_;
    // The lifer the zoom view shows: its current program is drawn at every
    // paint, so no command that replaces or frees programs can leave the view
    // on a released tree. -1 before the first zoom.
    std::int16_t zoom_lifer_ = -1;
    std::int16_t num_turtles_;
    bool busy_ = false;
    std::int16_t selected_ = -1;
    std::vector<std::uint16_t> marks_;
    std::vector<QImage> cell_pictures_;
    struct SharpCell {
        qint64 raster_key = 0; // the raster's cacheKey when it was drawn
        QImage picture;
    };
    std::vector<SharpCell> sharp_cells_;
    PopulationPtr cur_pop_;
    PopulationPtr prev_pop_;
    EvolutionDriver driver_{process_random()};
    std::unique_ptr<WindowSession> session_;
    // The session's generation the other buffer holds; -1 when it holds
    // none of this session's (before the first Evolve, after a load).
    int prev_generation_ = -1;
    QPointer<QWidget> history_;
};

} // namespace zorvane
