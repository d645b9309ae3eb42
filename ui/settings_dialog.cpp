/*
 * Runs the population settings dialog directly on the remembered settings, not on a copy. The
 * handler keeps a reference to them: the controls are filled from it, a slider move writes its
 * value straight back, and OK stores the texts and then checks the whole set. Two tables tie
 * control ids to PopSettings members, so each kind of control is served by one loop. Cancel ends
 * the dialog without restoring slider values already written.
 */
#include "ui/settings_dialog.h"

#include "evolve/growth_limit.h"
#include "evolve/settings.h"
#include "platform/alert.h"
#include "platform/modal_dialog.h"
#include "platform/up_down.h"
#include "programs/error_log.h"
#include "resources/ids.h"
#include "ui/dialog_fields.h"
#include "ui/remembered_choices.h"

#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <limits>

namespace zorvane {

namespace {

// The member pointer lets one loop load and store each of these floats; a new slider of this kind
// needs a row in the table.
struct SliderSetting {
    int id;
    float PopSettings::*value;
};

// In the order the dialog sets them up.
constexpr SliderSetting kSliders[] = {
    {res::kSliderForward, &PopSettings::fwdmult},  {res::kSliderTurns, &PopSettings::turnmult},
    {res::kSliderLoops, &PopSettings::loopmult},   {res::kSliderColors, &PopSettings::clrmult},
    {res::kSliderRepeats, &PopSettings::rptmult},  {res::kSliderRepetitions, &PopSettings::repmult},
    {res::kSliderCrossover, &PopSettings::pcross}, {res::kSliderColor, &PopSettings::pcolor},
    {res::kSliderMutation, &PopSettings::pmutate}, {res::kSliderFuncNode, &PopSettings::pfnode},
};

// The setting is kept as the text typed, so the field shows it again unchanged; the number is read
// from it where one is needed.
struct TextSetting {
    int edit;
    int spin;
    std::string PopSettings::*text;
    const char* name; // its label in the dialog
};

// In the order OK reads them.
constexpr TextSetting kTexts[] = {
    {res::kEditTurtles, res::kSpinTurtles, &PopSettings::turtles, "# Turtles"},
    {res::kEditChildren, res::kSpinChildren, &PopSettings::children, "Max Children"},
    {res::kEditDepth, res::kSpinDepth, &PopSettings::depth, "Max Depth"},
};

// Holds the settings by reference, so they must outlive the handler. ok() tells how the dialog
// ended and stays false until an OK has passed every check.
class PopulationHandler : public DialogHandler {
public:
    explicit PopulationHandler(PopSettings& settings) : settings_(settings) {}

    bool ok() const { return ok_; }

    void init(ModalDialog& dialog) override {
        for (const SliderSetting& s : kSliders) {
            QSlider* slider = dialog.slider(s.id);
            slider->setTickInterval(5);
            slider->setSingleStep(5);
            slider->setPageStep(10);
            // The range goes in before the value, because QSlider clamps a value to the range it
            // has at that moment.
            slider->setRange(0, kSliderMax);
            slider->setValue(slider_position(settings_.*s.value));
        }
        for (const TextSetting& t : kTexts) {
            // This link is what up_down() later follows from the arrows to the field they change.
            dialog.up_down_control(t.spin)->set_buddy(
                qobject_cast<QLineEdit*>(dialog.control(t.edit)));
            dialog.set_text(t.edit, QString::fromStdString(settings_.*t.text));
        }
    }

    // Stores the new value at once, without waiting for OK. An id that is not in the table is
    // logged and changes no setting.
    void slider_moved(ModalDialog& dialog, int id) override {
        const QSlider* slider = dialog.slider(id);
        const long min = slider->minimum(), max = slider->maximum(), pos = slider->value();
        const float value = slider_value(static_cast<int>(pos));
        error_logf("DLG HSCROLL: Min = %ld, Max = %ld, Pos = %ld, Pct %f\n", min, max, pos,
                   static_cast<double>(value));
        for (const SliderSetting& s : kSliders) {
            if (s.id == id) {
                settings_.*s.value = value;
            }
        }
    }

    // The value as the population will take it, to two places: "0.80".
    QString slider_text(int, int position) const override {
        return QString::number(static_cast<double>(slider_value(position)), 'f', 2);
    }

    // No bounds: the number goes wherever the arrows take it, within 32 bits.
    void up_down(ModalDialog& dialog, int id, int delta) override {
        QLineEdit* buddy = dialog.up_down_control(id)->buddy();
        // The limit counts UTF-8 bytes, not characters, since the text is converted before it is
        // cut.
        const std::string text = buddy->text().toUtf8().left(kDialogFieldMax).toStdString();
        // An empty field stays empty: the arrows give it no starting number.
        if (text.empty()) {
            return;
        }
        // The delta is subtracted, so a field that reads as 7 becomes 6 for a delta of 1 and 8 for
        // -1. The sum is done in long long because it may pass the int range: 2147483647 with a
        // delta of -1 gives 2147483648, which the clamp brings back to 2147483647.
        const long long next = static_cast<long long>(read_setting_integer(text.c_str())) - delta;
        const long long clamped = std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max());
        buddy->setText(QString::number(clamped));
    }

    void command(ModalDialog& dialog, int id) override {
        if (id == res::kCmdOk) {
            // Stops at the first empty field, names it, and leaves the dialog open.
            for (const TextSetting& t : kTexts) {
                // Stored before it is tested, so an OK that stops here has already changed the
                // settings for the fields read so far, the empty one included.
                settings_.*t.text = dialog_field(dialog, t.edit);
                if ((settings_.*t.text).empty()) {
                    MessageAlertf(&dialog, "The field \"%s\" is empty: give it a number.", t.name);
                    dialog.control(t.edit)->setFocus();
                    return;
                }
            }
            // Refused here, where the user can lower them: settings whose grown
            // programs would not fit in memory.
            const std::string problem = grown_size_problem(pop_params_from(settings_));
            // An empty text means the settings fit. The check comes after the loop because it
            // needs all the texts in place, along with the slider values already stored.
            if (!problem.empty()) {
                MessageAlert(&dialog, problem.c_str());
                return;
            }
            ok_ = true;
            dialog.end(res::kCmdOk);
        } else if (id == res::kCmdCancel) {
            ok_ = false;
            dialog.end(res::kCmdCancel);
        }
    }

private:
    PopSettings& settings_;
    bool ok_ = false;
};

} // namespace

// The handler's answer is read only after run_dialog returns, when the dialog has ended one way or
// the other.
bool run_population_dialog(QWidget* owner) {
    PopulationHandler handler(remembered_choices().population);
    run_dialog(owner, res::kPopulationDialog, handler);
    return handler.ok();
}

} // namespace zorvane
