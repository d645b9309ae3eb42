/*
 * Runs the load and save commands: each asks for a path, treats an empty one as a cancel and
 * returns without a message, then hands the path to the file routine with a report to write to.
 * Turtle and EPS files report straight to the window. Population files are worked on under a wait
 * cursor, so their reports are held and delivered afterwards.
 */
#include "ui/file_commands.h"

#include "output/default_extension.h"
#include "output/eps.h"
#include "output/pop_file.h"
#include "output/turtle_file.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/status_line.h"

namespace zorvane {

// The flag lets load_turtle_file see that the user has already been told of a failure, so it does
// not alert twice.
void WindowReport::alert(const std::string& text) {
    alerted_ = true;
    MessageAlert(owner_, text.c_str());
}

void WindowReport::status(const std::string& text) {
    SetStatusText(owner_, text.c_str());
}

// The reports stay held after delivery, so a second call would tell them all again.
void DeferredReport::deliver(FileReport& to) const {
    for (const auto& [is_alert, text] : reports_) {
        if (is_alert) {
            to.alert(text);
        } else {
            to.status(text);
        }
    }
}

std::string no_program_text(const std::string& path) {
    return "The file '" + path + "' holds no turtle program.";
}

ExprTree load_turtle_file(QWidget* owner) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = owner;
    request.filters = {{"Turtle Programs", "*.TXT"}, {"All Files", "*.*"}};
    request.file_must_exist = true;
    const std::string path = run_file_dialog(request);
    if (path.empty()) {
        return nullptr;
    }
    WindowReport report(owner);
    ExprTree program = load_turtle_path(path, report);
    if (program) {
        show_file_used(owner, path);
    } else if (!report.alerted()) {
        // No program and no alert so far means the file was read but was empty of programs; a
        // failed read has already been alerted.
        report.alert(no_program_text(path));
    }
    return program;
}

void save_turtle_expr(QWidget* owner, const ExprNode* program) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.filters = {{"Expression Files", "*.TXT"}, {"All Files", "*.*"}};
    request.overwrite_prompt = true;
    const std::string path = run_file_dialog(request);
    if (path.empty()) {
        return;
    }
    WindowReport report(owner);
    if (save_turtle_path(path, program, report)) {
        // The path from the dialog may lack an extension, so the name shown gets the default one.
        show_file_used(owner, with_default_extension(path, kTurtleFileExtension));
    }
}

void save_turtle_eps(QWidget* owner, const TurtleStart& start, const ExprNode* program) {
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
    // The result is not used: the user learns the outcome through report alone, and the window's
    // shown file name is left as it was.
    save_eps_path(path, start, program, report);
}

namespace {

FileDialogRequest pop_dialog(QWidget* owner, FileDialogRequest::Kind kind) {
    FileDialogRequest request;
    request.kind = kind;
    request.owner = owner;
    request.filters = {{"Population Files", "*.lpf"}, {"All Files", "*.*"}};
    // The kind picks the check: opening demands an existing file, saving asks before replacing
    // one.
    request.file_must_exist = kind == FileDialogRequest::Open;
    request.overwrite_prompt = kind == FileDialogRequest::Save;
    return request;
}

} // namespace

int load_pop(QWidget* owner, Population* population) {
    const std::string path = run_file_dialog(pop_dialog(owner, FileDialogRequest::Open));
    if (path.empty()) {
        return -1;
    }
    DeferredReport held;
    int loaded = -1;
    {
        // The inner block ends the wait cursor before deliver runs, since an alert there waits for
        // the user.
        WaitCursor wait;
        loaded = load_pop_file(path, population, held);
    }
    WindowReport report(owner);
    held.deliver(report);
    // Zero lifers filled still counts as a load, so the file is shown as used; a negative result
    // leaves the shown name alone.
    if (loaded >= 0) {
        show_file_used(owner, path);
    }
    return loaded;
}

int save_pop(QWidget* owner, const Population& population) {
    const std::string path = run_file_dialog(pop_dialog(owner, FileDialogRequest::Save));
    if (path.empty()) {
        return 0;
    }
    DeferredReport held;
    bool saved = false;
    {
        WaitCursor wait;
        saved = save_pop_file(path, population, held);
    }
    WindowReport report(owner);
    held.deliver(report);
    if (saved) {
        show_file_used(owner, with_default_extension(path, kPopFileExtension));
    }
    // A cancel and a failed write both give 0, so a caller cannot tell them apart by the result.
    return saved ? 1 : 0;
}

} // namespace zorvane
