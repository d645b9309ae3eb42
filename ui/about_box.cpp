/*
 * Runs the About dialog with a handler that ends it on OK or Cancel and lets other command ids
 * pass without effect.
 */
#include "ui/about_box.h"

#include "platform/modal_dialog.h"
#include "resources/ids.h"

namespace {

class AboutProcedure : public DialogProcedure {
public:
    void command(ModalDialog& dialog, int id) override {
        if (id == res::kCmdOk || id == res::kCmdCancel) {
            dialog.end(id);
        }
    }
};

} // namespace

void ShowAboutBox(QWidget* owner) {
    AboutProcedure procedure;
    run_dialog(owner, res::kAboutDialog, procedure);
}
