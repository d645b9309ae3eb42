// The population window's exports of its whole session.

#include "platform/alert.h"
#include "ui/animation_export.h"
#include "ui/population_window.h"

namespace zorvane {

void PopulationWindow::save_timelapse() {
    if (!session_ || !session_->has_file()) {
        MessageAlert(this, "This population has no session file to make a timelapse of.");
        return;
    }
    save_session_timelapse(this, session_path(), session_->reader_page_check(), generation());
}

} // namespace zorvane
