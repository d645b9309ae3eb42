/*
 * Saves a turtle as a metafile after two dialogs, first for the path and then for the mapping and
 * pen size. The second dialog edits the remembered settings in place and the save reads them from
 * there, so they are offered again next time. Cancelling either dialog ends the command before the
 * file is written.
 */
#include "ui/metafile_export.h"

#include "output/metafile.h"
#include "output/metafile_settings.h"
#include "platform/file_dialog.h"
#include "platform/modal_dialog.h"
#include "resources/ids.h"
#include "ui/dialog_fields.h"
#include "ui/file_commands.h"
#include "ui/remembered_choices.h"

#include <QRadioButton>

namespace zorvane {

namespace {

// Ties a radio button to the code that the settings keep for it.
struct MapButton {
    int id;
    const char* code;
};

// In the order OK looks for the checked one.
constexpr MapButton kMapButtons[] = {
    {res::kRadioLowMetric, "LM"},   {res::kRadioHighMetric, "HM"}, {res::kRadioLowEnglish, "LE"},
    {res::kRadioHighEnglish, "HE"}, {res::kRadioText, "TX"},
};

// Carries the settings to the controls in init and back in accept. It keeps a reference to them,
// so they must outlive the dialog.
class MetafileHandler : public OkCancelHandler {
public:
    explicit MetafileHandler(MetafileSettings& settings) : settings_(settings) {}

    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kEditPenSize, QString::fromStdString(settings_.pen_size));
        // A code of no button leaves every button unchecked.
        for (const MapButton& button : kMapButtons) {
            if (settings_.map_code == button.code) {
                radio(dialog, button.id)->setChecked(true);
            }
        }
    }

private:
    // The mapping is taken even when an empty pen size keeps the dialog open.
    bool accept(ModalDialog& dialog) override {
        // With no button checked the loop finds no match and the previous code stays.
        for (const MapButton& button : kMapButtons) {
            if (radio(dialog, button.id)->isChecked()) {
                settings_.map_code = button.code;
                break;
            }
        }
        settings_.pen_size = dialog_field(dialog, res::kEditPenSize);
        // False keeps the dialog open. The text is tested only for being empty; turning it into a
        // width is left to pen_width_from_text at the save.
        return !settings_.pen_size.empty();
    }

    static QRadioButton* radio(ModalDialog& dialog, int id) {
        // The cast is unchecked, so id must name a radio button of this dialog.
        return static_cast<QRadioButton*>(dialog.control(id));
    }

    MetafileSettings& settings_;
};

} // namespace

bool run_metafile_dialog(QWidget* owner) {
    MetafileHandler handler(remembered_choices().metafile);
    return run_ok_cancel_dialog(owner, res::kMetafileDialog, handler);
}

void save_turtle_metafile(QWidget* owner, const TurtleStart& start, const Tree& program) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    // The files get ".emf" when no extension is given, so they are offered first.
    request.filters = {{"Enhanced Metafiles", "*.EMF"},
                       {"Turtle Files", "*.ZVT"},
                       {"Text Files", "*.TXT"},
                       {"All Files", "*.*"}};
    const std::string path = run_file_dialog(request);
    // An empty path ends the command before the settings dialog is opened.
    if (path.empty() || !run_metafile_dialog(owner)) {
        return;
    }
    // Read after the dialog was accepted, so these are the values just entered.
    const MetafileSettings& settings = remembered_choices().metafile;
    WindowReport report(owner);
    save_metafile_path(path, start, program, map_mode_for_code(settings.map_code),
                       pen_width_from_text(settings.pen_size), report);
}

} // namespace zorvane
