// The population window's favourites and gallery: Keep as Favourite on the
// selected lifer, and Save Gallery, which writes the session as a static
// site into a folder.

#include "journal/session_file.h"
#include "journal/session_gallery.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/status_line.h"
#include "ui/population_window.h"

namespace zorvane {

void PopulationWindow::keep_favourite() {
    if (!selected_program("You must select a turtle to keep.")) {
        return;
    }
    const int lifer = selected();
    if (!session_->toggle_favourite(lifer)) {
        return;
    }
    const std::string which =
        "turtle " + std::to_string(lifer) + " of generation " + std::to_string(generation());
    SetStatusText(this, (session_->is_favourite(lifer) ? "Kept " + which + " as a favourite."
                                                       : "Let go of " + which + ".")
                            .c_str());
}

void PopulationWindow::save_gallery() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Folder;
    request.owner = this;
    request.title = "Save Gallery";
    const std::string folder = run_file_dialog(request);
    if (folder.empty()) {
        return;
    }
    WaitCursor wait;
    std::optional<GalleryFailure> failure;
    try {
        // The gallery reads the file, so everything shown must be in it.
        if (const std::string unwritten = session_->write(); !unwritten.empty()) {
            throw SessionError(unwritten);
        }
        SessionFile file(session_path(), session_->reader_page_check());
        // The pages read the generations as they are written: all of one state.
        const ReadTransaction snapshot = file.reader().snapshot();
        GallerySession gallery = session_gallery(file.reader(), session_->name());
        failure = write_gallery(gallery, folder);
    } catch (const SessionError& error) {
        failure = GalleryFailure{session_path(), error.what()};
    }
    if (failure) {
        MessageAlert(
            this, ("Could not save the gallery: '" + failure->path + "': " + failure->reason + ".")
                      .c_str());
        return;
    }
    SetStatusText(this, ("Saved the gallery in '" + folder + "'.").c_str());
}

} // namespace zorvane
