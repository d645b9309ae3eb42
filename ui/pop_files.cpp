/*
 * Both commands ask for a path, do the file work under a wait cursor, and hand the collected
 * messages to the owner's window afterwards. The inner block matters: it ends the wait cursor
 * before any message is delivered. An empty path means there is no file to work on, and nothing is
 * read or written.
 */
#include "ui/pop_files.h"

#include "output/pop_file.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "ui/window_report.h"

namespace zorvane {

namespace {

FileDialogRequest pop_dialog(QWidget* owner, FileDialogRequest::Kind kind) {
    FileDialogRequest request;
    request.kind = kind;
    request.owner = owner;
    request.filters = {{"Population Files", "*.lpf"}, {"All Files", "*.*"}};
    request.file_must_exist = kind == FileDialogRequest::Open;
    request.overwrite_prompt = kind == FileDialogRequest::Save;
    return request;
}

} // namespace

int load_pop(QWidget* owner, Population* population) {
    const std::string path = run_file_dialog(pop_dialog(owner, FileDialogRequest::Open));
    if (path.empty()) {
        return 1;
    }
    DeferredReport held;
    {
        WaitCursor wait;
        load_pop_file(path, population, held);
    }
    WindowReport report(owner);
    held.deliver(report);
    return 1;
}

int save_pop(QWidget* owner, const Population& population) {
    const std::string path = run_file_dialog(pop_dialog(owner, FileDialogRequest::Save));
    if (path.empty()) {
        return 0;
    }
    DeferredReport held;
    // Declared outside the block because the result is needed after the wait cursor and the
    // messages are done.
    bool saved = false;
    {
        WaitCursor wait;
        saved = save_pop_file(path, population, held);
    }
    WindowReport report(owner);
    held.deliver(report);
    return saved ? 1 : 0;
}

} // namespace zorvane
