// The population window's commands on the selected lifer: each first checks
// that a cell is selected, then works on that lifer's program. Only the
// selected lifer's picture and fitness change; the statistics wait for the
// next Evolve, Revert or Load Population.

#include "platform/alert.h"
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
    const int selected = this->selected();
    // Valid selections run from 0 to num_turtles() - 1: with 40 turtles, 39 passes while 40 and -1
    // are refused.
    if (selected < 0 || selected >= num_turtles()) {
        MessageAlert(this, message);
        return false;
    }
    return true;
}

const Tree* PopulationWindow::selected_program(const char* message) {
    if (!check_selection(message)) {
        return nullptr;
    }
    // Points into the current population rather than at a copy, so it is good only while that
    // lifer's program stays in place.
    return &cur_pop()->lifers[selected()].program;
}

// Hands a new program to the session together with the kind of edit that made it. The selection is
// read anew here, so the program goes to the lifer selected now; without one it is dropped
// silently.
void PopulationWindow::set_program(Tree program, JournalEvent edit) {
    const int i = selected();
    if (i < 0 || i >= num_turtles()) {
        return;
    }
    session_->put_program(i, std::move(program), edit);
}

void PopulationWindow::mutate_turtle() {
    // The program serves only as the check here, since the session mutates the lifer by its index.
    if (!selected_program("You must select a turtle to mutate.")) {
        return;
    }
    session_->mutate(selected());
}

// The editor works on a copy of its own, so nothing the population does later
// reaches it.
void PopulationWindow::edit_turtle() {
    const Tree* program = selected_program("You must select a turtle to copy.");
    if (!program) {
        return;
    }
    // When create gives back null there is no editor to show, and the command ends quietly.
    if (EditorWindow* editor = EditorWindow::create(*program)) {
        editor->show();
    }
}

void PopulationWindow::save_turtle() {
    if (const Tree* program = selected_program(kSelectToSave)) {
        save_turtle_expr(this, *program);
    }
}

void PopulationWindow::load_turtle() {
    // Checked before the file dialog opens, so that nobody picks a file with no lifer to put it
    // in.
    if (!check_selection("You must select a turtle to load into.")) {
        return;
    }
    // An empty tree means that no program was loaded, and the lifer then keeps the one it has.
    if (Tree program = load_turtle_file(this)) {
        set_program(std::move(program), JournalEvent::LoadTurtle);
    }
}

void PopulationWindow::save_turtle_eps() {
    if (const Tree* program = selected_program(kSelectToSave)) {
        // The namespace is spelled out because the plain name would find this member function
        // first, which hides the free function of the same name. The metafile, copy, paste and
        // print commands need it for the same reason; save_turtle_image does not, as its name
        // differs from the members that call it.
        zorvane::save_turtle_eps(this, session_->turtle(), *program);
    }
}

void PopulationWindow::save_turtle_metafile() {
    if (const Tree* program = selected_program(kSelectToSave)) {
        zorvane::save_turtle_metafile(this, session_->turtle(), *program);
    }
}

void PopulationWindow::save_turtle_png() {
    if (const Tree* program = selected_program(kSelectToSave)) {
        save_turtle_image(this, session_->turtle(), *program, ImageFormat::Png);
    }
}

void PopulationWindow::save_turtle_svg() {
    if (const Tree* program = selected_program(kSelectToSave)) {
        save_turtle_image(this, session_->turtle(), *program, ImageFormat::Svg);
    }
}

void PopulationWindow::copy_turtle() {
    if (const Tree* program = selected_program("You must select a turtle to copy.")) {
        zorvane::copy_turtle(this, session_->turtle(), *program);
    }
}

void PopulationWindow::paste_turtle() {
    // The selection alone is checked, as the present program is not read here; the paste gets the
    // whole window instead of a program.
    if (check_selection("You must select a turtle to paste onto.")) {
        zorvane::paste_turtle(*this);
    }
}

void PopulationWindow::print_turtle() {
    if (const Tree* program = selected_program("You must select a turtle to print.")) {
        zorvane::print_turtle(this, session_->turtle(), *program);
    }
}

} // namespace zorvane
