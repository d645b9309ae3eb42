#pragma once
// The population window: one evolving population shown as a grid of cell
// pictures. The LogoWindow record holds all of its state; the Logo* functions
// are everything that works on it, and the commands (logo_commands.h) call
// them. Geometry is in grid coordinates: cell 0 is at (6, 6) whatever the
// vertical scroll position, which only the view applies.

#include "evolve/evolution_driver.h"
#include "evolve/population.h"
#include "interp/turtle.h"
#include "platform/cell_grid.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class LogoWindowView;

inline constexpr std::uint16_t kLiveMark = 0x100; // set: live (kept), clear: retired

struct LogoWindow {
    LogoWindowView* hwnd = nullptr; // the window; it owns this record
    std::uint16_t show_grid = 1;    // 1: grid view; 0: zoom view
    std::int16_t columns = 1;
    TurtleState turtle_state{}; // the turtle of every run this window makes
    FitnessMultipliers multipliers{};
    // The lifer the zoom view shows: its current program is drawn at every
    // paint, so no command that replaces or frees programs can leave the view
    // on a released tree. -1 before the first zoom.
    std::int16_t zoom_lifer = -1;
    std::int16_t num_turtles = 0;
    std::uint16_t busy = 0; // 1 while a population operation runs: no selection ring
    std::int16_t selected = -1;
    std::vector<std::uint16_t> marks;
    std::vector<QImage> cell_pictures; // 88 x 88 each; a null image leaves its cell unpainted
    Population* cur_pop = nullptr;     // shown: lifer i in cell i
    Population* prev_pop = nullptr;    // the other buffer, bred into by Evolve
    EvolutionDriver driver{process_random()};
};

// Creates the window (not yet shown) with a new random population, or reports
// why it could not and returns null.
LogoWindowView* LogoWindowCreate(const PopParams& params);

// The desktop's work area inset by 5 on every side.
QRect LogoPlacement();

// columns = client width / 100, at least 1.
void LogoLayout(LogoWindow* record, int client_width);
QRect LogoCellRect(const LogoWindow* record, int i);
// Height the grid needs: its rows at the cell pitch.
int LogoGridHeight(const LogoWindow* record);
// The cell containing a grid point (right and bottom edges outside), or -1.
int LogoHitTest(const LogoWindow* record, QPoint p);

// Remakes lifer i's picture and stores its fitness.
void LogoMakePict(LogoWindow* record, int i);
// LogoMakePict for every lifer of cur_pop, then the scaling, through the
// driver; neither invalidates nor repaints.
void LogoMakePopPicts(LogoWindow* record);
// The cells' pixels for scoring, one entry per lifer of cur_pop (null where
// a cell has no usable image). Taken on the calling thread: taking an
// image's bits may copy it.
std::vector<CellImage*> LogoCellPixels(LogoWindow* record);
// Puts program in place of the selected lifer's program (freeing the old
// one) and remakes its picture. The window takes the program over.
void LogoSetProgram(LogoWindow* record, ExprNode* program);
// Repaints cell i grown by 4 (its frames and selection ring).
void LogoInvalidateCell(LogoWindow* record, int i);
// Repaints the whole client area.
void LogoInvalidate(LogoWindow* record);

// What the zoom view shows: the zoomed lifer's current program, or null.
const ExprNode* LogoZoomProgram(const LogoWindow* record);

enum class LogoButton { Left, Right };
// A button press at a grid point: select, Shift to flip the mark, right
// button to zoom, left button in the zoom view to go back.
void LogoMouse(LogoWindow* record, LogoButton button, bool shift, QPoint p);

// Text of the tooltip over cell i: index, raw and scaled fitness, node count.
QString LogoCellToolTip(const LogoWindow* record, int i);

// Releases both populations with their programs, then the record.
void LogoDestroy(LogoWindow* record);
