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
// The window is a view of its breeding session (session/breeding_session.h),
// which owns the populations, marks and selection and records every command
// in the session file; the window's members that reach the session (opening
// one, History, Lineage, Undo, Redo, the writes) are in
// population_session.cpp.

#include "evolve/population.h"
#include "interp/turtle.h"
#include "journal/session_records.h"
#include "platform/cell_grid.h"
#include "session/breeding_session.h"
#include "ui/command_table.h"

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

class PopulationWindow : public CommandTableWindow<PopulationWindow> {
    Q_OBJECT
public:
    // Creates the window (not yet shown) with a new random population, or
    // reports why it could not and returns null. It deletes itself on close.
    static PopulationWindow* create(const PopParams& params);
    // The same for a population file: grown as New Population grows, then
    // the first count programs of from take lifers 0 on, and that is the
    // session's first generation.
    static PopulationWindow* create_loaded(const PopParams& params, Population* from, int count);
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
    // Where the index-th window reopened from a session goes: a title bar's
    // height lower and to the right of the one before, its far corner where
    // placement() has it, so that it stays on the work area; back at the top
    // before it would be less than half as tall.
    static QRect cascade_placement(int index);

    // What the window shows and holds.
    BreedingSession& session() const { return *session_; }
    Population* cur_pop() const { return session_->current(); } // shown: lifer i in cell i
    Population* prev_pop() const {
        return session_->other();
    } // the other buffer, bred into by Evolve
    int num_turtles() const { return session_ ? session_->lifer_count() : 0; }
    const std::vector<std::uint16_t>& marks() const { return session_->marks(); }
    // 88 x 88 each; a null image leaves its cell unpainted.
    const std::vector<QImage>& cell_pictures() const { return cell_pictures_; }
    int selected() const { return session_->selection(); }
    bool showing_grid() const { return show_grid_; }
    bool busy() const { return busy_; }
    int columns() const { return columns_; }
    // Cell i in grid coordinates: cell 0 is at (6, 6) whatever the scrolling.
    QRect cell_rect(int i) const { return grid_cell_rect(i, columns_); }
    const TurtleStart& turtle_start() const { return session_->turtle(); }
    const FitnessMultipliers& multipliers() const { return session_->params().multipliers; }
    PopulationView* view() const { return view_; }
    PopulationStatusBar* status_bar() const { return status_bar_; }

    // The session file the window writes, and the generation it shows.
    const std::string& session_path() const;
    int generation() const;
    // Continue From Here: the session's generation made current, its newest
    // state shown; the generation shown until now goes into the other
    // buffer, so that Revert returns to it. False after alerting why not.
    bool continue_from(int generation);
    // Undo and Redo, through the session's states; each says on the status
    // bar what it undid or redid.
    void undo();
    void redo();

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

    // Every lifer's picture and fitness, then the scaling, through the
    // session; neither invalidates nor repaints.
    void make_pop_picts();
    // Puts program in place of the selected lifer's program (freeing the old
    // one) and remakes its picture.
    // The journal records it as edit: a program from outside, pasted or
    // loaded.
    void set_program(Tree program, JournalEvent edit = JournalEvent::Paste);

    // Repaints cell i grown by 4 (its frames and selection ring).
    void invalidate_cell(int i);
    // Repaints the whole client area.
    void invalidate();

    // What the zoom view shows: the zoomed lifer's current program, or null.
    const Tree& zoom_program() const;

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
    // the first Evolve, nor before the window has its session.
    bool can_revert() const;
    // Whether Undo or Redo has a step to take, within the session or across
    // a Load Population.
    bool can_undo() const;
    bool can_redo() const;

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
    // New Population from this window's menu, as from the main window's.
    void open_new_population();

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
    // Save Timelapse...: the session's line to the generation shown.
    void save_timelapse();
    QWidget* history_window() const { return history_; }

    // Favourites and the gallery (favourite_commands.cpp): Keep as Favourite
    // on the selected lifer, or letting it go; the session as a static site
    // in a folder the person chooses.
    void keep_favourite();
    void save_gallery();

    // Every command the window takes, by id.
    static std::span<const CommandBinding<PopulationWindow>> commands();

signals:
    // The session file holds a new state: what the window now shows.
    void session_written();

protected:
    // Closing tries once more to write what is waiting, and asks before it
    // leaves commands unwritten.
    void closeEvent(QCloseEvent* event) override;

public:
    // Writes what is waiting; when that fails, whether the person would
    // leave it unwritten all the same.
    bool may_close();

private:
    friend class PopulationView;

    PopulationWindow();
    // A placed window with its per-turtle arrays and its session (both
    // buffers empty), or null after alerting over owner. Without a session,
    // a new one in the sessions folder.
    static PopulationWindow* new_window(const PopParams& params, QWidget* owner,
                                        std::unique_ptr<BreedingSession> session = nullptr,
                                        const QRect& outer = placement());
    // The per-turtle arrays, one entry per lifer; false when memory ran out.
    bool allocate_cells(int lifers);
    bool allocate_cell_pictures();
    // The session drawing into this window's cells and telling it what changed.
    void attach(std::unique_ptr<BreedingSession> session);
    // What the session changed: the cells repainted, the status bar and the
    // session's other windows told.
    void session_changed(const SessionChange& change);
    // Tells the session's windows, and keeps the status bar saying whether
    // everything is written.
    void write_session();
    // A new session for the population the window shows now (Load Population).
    void start_new_session();
    // Undo (back) or Redo, within the session or across a Load Population.
    void step(bool back);
    // Undo or Redo across a Load Population: the session on top of from
    // reopened, the one shown now onto to. Throws SessionError.
    bool switch_session(std::vector<std::string>* from, std::vector<std::string>* to);

    // Selects cell i (-1: none), repainting the old and the new ring.
    void select(int i);
    // What cell i shows on a device of that ratio: its raster, or above
    // ratio 1 a picture drawn at the ratio, kept until the raster changes.
    const QImage& shown_picture(int i, qreal ratio);
    // The cell containing a grid point, or -1.
    int hit_test(QPoint p) const { return grid_hit_test(p, num_turtles(), columns_); }
    // Columns for the client width.
    void lay_out(int client_width);

    // The selection check of the commands on the selected lifer: false,
    // after alerting message over the window, when no cell is selected.
    bool check_selection(const char* message);
    // The selected lifer's program after the check; null when there is no
    // selection (alerted) or the lifer holds no program (nothing to work on).
    const Tree* selected_program(const char* message);

    void mark_all(bool live);

    PopulationView* view_;
    PopulationStatusBar* status_bar_;
    std::int16_t columns_ = 1;
    bool show_grid_ = true; // false: the zoom view
    // The lifer the zoom view shows: its current program is drawn at every
    // paint, so no command that replaces or frees programs can leave the view
    // on a released tree. -1 before the first zoom.
    std::int16_t zoom_lifer_ = -1;
    bool busy_ = false;
    std::vector<QImage> cell_pictures_;
    struct SharpCell {
        qint64 raster_key = 0; // the raster's cacheKey when it was drawn
        QImage picture;
    };
    std::vector<SharpCell> sharp_cells_;
    std::unique_ptr<BreedingSession> session_;
    bool alerted_ = false; // of the write failure shown now
    // The sessions this window left by Load Population, the newest last, and
    // those Undo came back from; while the window is open.
    std::vector<std::string> sessions_before_;
    std::vector<std::string> sessions_after_;
    bool stepping_ = false; // an Undo or Redo is running
    QPointer<QWidget> history_;
};

} // namespace zorvane
