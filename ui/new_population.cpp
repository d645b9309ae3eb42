/*
 * Turns accepted dialog settings into a shown window: the random generator is seeded anew, the
 * parameters are logged and flushed, and the population window is then made from them under the
 * wait cursor.
 */
#include "ui/new_population.h"

#include "evolve/random.h"
#include "platform/app_windows.h"
#include "platform/cursor.h"
#include "platform/status_line.h"
#include "platform/tick.h"
#include "programs/error_log.h"
#include "ui/logo_view.h"
#include "ui/settings_dialog.h"

void new_population_command() {
    if (!run_population_dialog(main_window())) {
        SetStatusText("User canceled.");
        return;
    }
    process_random().seed_random(tick_seed());
    const PopSettings& settings = remembered_settings();
    const PopParams params = pop_params_from(settings);
    write_pop_params_log(error_log(), params);
    std::fflush(error_log());
    if (const std::string note = adjusted_settings_note(settings); !note.empty()) {
        SetStatusText(note.c_str());
    }
    LogoWindowView* window;
    {
        WaitCursor wait;
        window = LogoWindowCreate(params);
    }
    // A null window leaves nothing to show, and the command ends with no further message.
    if (window) {
        window->show();
    }
}
