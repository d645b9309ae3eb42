/*
 * Asks for a path, then has the file work done on it: loading a program, saving one, or writing it
 * as EPS. Each command returns quietly when no path was chosen, and otherwise passes along a
 * report tied to the owner, so that alerts appear over that window.
 */
#include "ui/turtle_files.h"

#include "output/eps.h"
#include "output/turtle_file.h"
#include "platform/file_dialog.h"
#include "ui/window_report.h"

namespace zorvane {

ExprNode* load_turtle_file(QWidget* owner) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = owner;
    request.filters = {{"Turtle Programs", "*.TXT"}, {"All Files", "*.*"}};
    request.file_must_exist = true;
    const std::string path = run_file_dialog(request);
    if (path.empty()) {
        return nullptr;
    }
    // Lives on the stack, so it serves only for the length of the load.
    WindowReport report(owner);
    return load_turtle_path(path, report);
}

void save_turtle_expr(QWidget* owner, const ExprNode* program) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.filters = {{"Expression Files", "*.TXT"}, {"All Files", "*.*"}};
    // The question about replacing a file is left to the dialog; this function asks nothing more
    // before it saves.
    request.overwrite_prompt = true;
    const std::string path = run_file_dialog(request);
    if (path.empty()) {
        return;
    }
    WindowReport report(owner);
    save_turtle_path(path, program, report);
}

void save_turtle_eps(QWidget* owner, TurtleState* state, const ExprNode* program) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.filters = {
        {"PostScript Files", "*.EPS"}, {"Text Files", "*.TXT"}, {"All Files", "*.*"}};
    const std::string path = run_file_dialog(request);
    if (path.empty()) {
        return;
    }
    WindowReport report(owner);
    save_eps_path(path, state, program, report);
}

} // namespace zorvane
