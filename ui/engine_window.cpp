/*
 * Creates the editor's record and carries out its commands around one shared value, step_limit.
 * EngineRedraw takes it from the field and moves the slider; EngineSlide takes it from the slider
 * and rewrites the field; both then schedule a repaint. Printing and saving use the same limit.
 */
#include "ui/engine_window.h"

#include "platform/alert.h"
#include "ui/dialog_fields.h"
#include "ui/engine_view.h"
#include "ui/print_turtle.h"
#include "ui/turtle_files.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

EngineWindowView* EngineWindowCreate(ExprTree program) {
    auto* record = new (std::nothrow) EngineWindow;
    if (!record) {
        MessageAlert(nullptr, "Could not allocate memory for EngineWindow [1].");
        return nullptr;
    }
    record->program = std::move(program);
    record->turtle_state = initial_turtle_state();
    record->step_limit = static_cast<std::int32_t>(kDefaultMaxSteps);
    record->turtle_state.max_steps = record->step_limit;
    // The record is filled first because the view's constructor reads its program and limit. From
    // here the view owns the record and frees it in its destructor.
    auto* window = new EngineWindowView(record);
    window->move(20, 20);
    window->resize(400, 400);
    return window;
}

std::int32_t EngineStepsFromText(const char* text) {
    if (!text) {
        return 0;
    }
    const std::string field(text, std::min<std::size_t>(std::strlen(text), kDialogFieldMax));
    // The cap of 1024000 keeps the value well within 32 bits.
    return static_cast<std::int32_t>(leading_number(field, kMaxEditorSteps));
}

std::int32_t EngineProgramSteps(const ExprNode* program) {
    if (!program) {
        return 0;
    }
    // A trial run with no surface, on a local state so that no record is touched. It can take up
    // to 1024000 steps, so it is costly to repeat; the window does it once, when built.
    TurtleState state = initial_turtle_state();
    state.max_steps = kMaxEditorSteps;
    Rect bounds;
    run_turtle(nullptr, &state, program, &bounds);
    return static_cast<std::int32_t>(std::min<std::int64_t>(state.steps, kMaxEditorSteps));
}

void EngineRedraw(EngineWindow* record) {
    if (record->step_edit) {
        const std::string typed =
            record->step_edit->text().toUtf8().left(kDialogFieldMax).toStdString();
        record->step_limit = EngineStepsFromText(typed.c_str());
        // A longer number is held at the limit; the field and an alert say so.
        if (leading_number(typed, std::int64_t{kMaxEditorSteps} + 1) > kMaxEditorSteps) {
            record->step_edit->setText(QString::number(kMaxEditorSteps));
            MessageAlertf(record->hwnd,
                          "Step limits run from 0 to %d; the turtle takes at most %d steps.",
                          kMaxEditorSteps, kMaxEditorSteps);
        }
    }
    if (record->step_slider) {
        // Without the blocker, setValue would call EngineSlide, and a limit of 5000 on an 800-step
        // program would become 800 in both record and field.
        const QSignalBlocker quiet(record->step_slider);
        record->step_slider->setValue(std::min(record->step_limit, record->step_slider->maximum()));
    }
    if (record->hwnd) {
        record->hwnd->canvas()->update();
    }
}

void EngineSlide(EngineWindow* record, int position) {
    record->step_limit = std::clamp<std::int32_t>(position, 0, kMaxEditorSteps);
    if (record->step_edit) {
        record->step_edit->setText(QString::number(record->step_limit));
    }
    if (record->hwnd) {
        record->hwnd->canvas()->update();
    }
}

void EnginePrint(EngineWindow* record) {
    // A repaint is only scheduled after a change of limit, so turtle_state may still hold the
    // previous one.
    record->turtle_state.max_steps = record->step_limit;
    print_turtle(record->hwnd, &record->turtle_state, record->program.get());
}

void EngineSaveEps(EngineWindow* record) {
    record->turtle_state.max_steps = record->step_limit;
    save_turtle_eps(record->hwnd, &record->turtle_state, record->program.get());
}

void EngineDestroy(EngineWindow* record) {
    delete record;
}
