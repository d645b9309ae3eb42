// The population window's commands on the selected lifer: each first checks
// that a cell is selected, then works on that lifer's program. Only the
// selected lifer's picture and fitness change; the statistics wait for the
// next Evolve, Revert or Load Population.

#include "evolve/genetic_ops.h"
#include "platform/alert.h"
#include "programs/tree_check.h"
#include "ui/editor_window.h"
#include "ui/file_commands.h"
#include "ui/image_export.h"
#include "ui/metafile_export.h"
#include "ui/population_window.h"
#include "ui/print_turtle.h"
#include "ui/turtle_clipboard.h"

namespace zorvane {

namespace {

constexpr const char* kSelectToSave = "You must select a turtle to save.";

} // namespace

bool PopulationWindow::check_selection(const char* message) {
    if (selected_ < 0 || selected_ >= num_turtles_ || selected_ >= cur_pop_->params.pop_size) {
        MessageAlert(this, message);
        return false;
    }
    return true;
}

ExprNode* PopulationWindow::selected_program(const char* message) {
    if (!check_selection(message)) {
        return nullptr;
    }
    return cur_pop_->lifers[selected_].program;
}

void PopulationWindow::set_program(ExprTree program, JournalEvent edit) {
    const int i = selected_;
    if (i < 0 || i >= num_turtles_) {
        return;
    }
    Lifer& lifer = cur_pop_->lifers[i];
    set_lifer_program(&lifer, std::move(program));
    assert_tree(lifer.program, &lifer.program);
    make_pict(i);
    invalidate_cell(i);
    session_->journal().record_edit(edit, i, journal_view(*cur_pop_));
    write_session();
}

void PopulationWindow::mutate_turtle() {
    if (!selected_program("You must select a turtle to mutate.")) {
        return;
    }
    const PopParams& params = cur_pop_->params;
    Lifer& lifer = cur_pop_->lifers[selected_];
    mutate_program(process_random(), &lifer.program, params.max_depth, params.max_child,
                   params.pfnode, params.pcolor);
    make_pict(selected_);
    invalidate_cell(selected_);
    session_->journal().record_edit(JournalEvent::MutateTurtle, selected_, journal_view(*cur_pop_));
    write_session();
}

// The editor works on a copy of its own, so nothing the population does later
// reaches it.
void PopulationWindow::edit_turtle() {
    const ExprNode* program = selected_program("You must select a turtle to copy.");
    if (!program) {
        return;
    }
    if (EditorWindow* editor = EditorWindow::create(copy_expr_tree(program))) {
        editor->show();
    }
}

void PopulationWindow::save_turtle() {
    if (const ExprNode* program = selected_program(kSelectToSave)) {
        save_turtle_expr(this, program);
    }
}

void PopulationWindow::load_turtle() {
    if (!check_selection("You must select a turtle to load into.")) {
        return;
    }
    if (ExprTree program = load_turtle_file(this)) {
        set_program(std::move(program), JournalEvent::LoadTurtle);
    }
}

void PopulationWindow::save_turtle_eps() {
    if (const ExprNode* program = selected_program(kSelectToSave)) {
        zorvane::save_turtle_eps(this, &turtle_state_, program);
    }
}

void PopulationWindow::save_turtle_metafile() {
    if (const ExprNode* program = selected_program(kSelectToSave)) {
        zorvane::save_turtle_metafile(this, &turtle_state_, program);
    }
}

void PopulationWindow::save_turtle_png() {
    if (const ExprNode* program = selected_program(kSelectToSave)) {
        save_turtle_image(this, &turtle_state_, program, ImageFormat::Png);
    }
}

void PopulationWindow::save_turtle_svg() {
    if (const ExprNode* program = selected_program(kSelectToSave)) {
        save_turtle_image(this, &turtle_state_, program, ImageFormat::Svg);
    }
}

void PopulationWindow::copy_turtle() {
    if (const ExprNode* program = selected_program("You must select a turtle to copy.")) {
        zorvane::copy_turtle(this, &turtle_state_, program);
    }
}

void PopulationWindow::paste_turtle() {
    if (check_selection("You must select a turtle to paste onto.")) {
        zorvane::paste_turtle(*this);
    }
}

// The grid's turtle always runs at the windows' limit of 10240 steps.
void PopulationWindow::print_turtle() {
    if (const ExprNode* program = selected_program("You must select a turtle to print.")) {
        turtle_state_.max_steps = kDefaultMaxSteps;
        zorvane::print_turtle(this, &turtle_state_, program);
    }
}

} // namespace zorvane
