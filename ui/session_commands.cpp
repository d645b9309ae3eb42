/*
 * Turns session files into windows on screen, with paths that come either from the file dialog or
 * from a scan of the sessions folder. Both commands end in the same helper, which looks for a
 * window already showing the path before it opens a new one. The scan is complete before the
 * recovery question is asked, so the number in the question is the number of paths tried after a
 * Yes.
 */
#include "ui/session_commands.h"

#include "journal/journal_text.h"
#include "journal/session_file.h"
#include "platform/file_dialog.h"
#include "platform/question.h"
#include "session/session_lock.h"
#include "ui/population_window.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zorvane {

namespace {

void show_session(const std::string& path, QWidget* owner) {
    if (PopulationWindow* open = PopulationWindow::showing_session(path)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Null means no window came of this path; nothing is shown, and a caller's loop goes on to the
    // next one.
    if (PopulationWindow* window = PopulationWindow::open_session(path, owner)) {
        window->show();
    }
}

// The sessions, oldest name first, that ended without being closed: files
// that read as sessions, not marked closed cleanly, that no window holds.
std::vector<std::string> unclosed_sessions() {
    std::vector<std::string> paths;
    std::error_code error;
    // With the error_code argument, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(sessions_folder(), error)) {
        const std::filesystem::path& path = entry.path();
        // A session in use is passed over before SessionFile opens it, since it may lack the
        // closed mark merely because its window is still up.
        if (path.extension() != kSessionFileExtension || !entry.is_regular_file(error) ||
            session_in_use(path.string())) {
            continue;
        }
        try {
            SessionFile file(path.string());
            if (!file.reader().closed_cleanly()) {
                paths.push_back(path.string());
            }
        } catch (const SessionError&) {
            // Not ours to reopen: Open Session gives its reason when asked.
        }
    }
    // directory_iterator promises no order; sorting makes the windows reopen in a repeatable one.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

void open_session_command(QWidget* owner) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = owner;
    request.title = "Open Session";
    request.filters = {{"Session Files", std::string("*") + kSessionFileExtension},
                       {"All Files", "*.*"}};
    request.file_must_exist = true;
    request.folder = sessions_folder();
    const std::string path = run_file_dialog(request);
    if (!path.empty()) {
        show_session(path, owner);
    }
}

void offer_recovery(QWidget* owner) {
    const std::vector<std::string> paths = unclosed_sessions();
    if (paths.empty()) {
        return;
    }
    const std::string question = "Zorvane did not close " + std::to_string(paths.size()) +
                                 " population windows normally. Reopen them?";
    if (!ask_yes_no(owner, question.c_str())) {
        return;
    }
    for (const std::string& path : paths) {
        show_session(path, owner);
    }
}

} // namespace zorvane
