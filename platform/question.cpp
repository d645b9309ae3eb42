/*
 * Runs the question dialog with a small handler that fills in the text and turns the pressed
 * button into a result.
 */
#include "platform/question.h"

#include "platform/modal_dialog.h"
#include "resources/ids.h"

#include <QString>

namespace zorvane {

namespace {

class QuestionHandler : public DialogHandler {
public:
    explicit QuestionHandler(const char* text) : text_(text) {}
    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kAlertText, QString::fromUtf8(text_));
    }
    void command(ModalDialog& dialog, int id) override {
        if (id == res::kCmdYes) {
            dialog.end(res::kCmdYes);
        } else if (id == res::kCmdNo || id == res::kCmdCancel) {
            // Other ids leave the dialog open.
            dialog.end(res::kCmdNo);
        }
    }

private:
    // Only the pointer is kept, so the text must stay valid until run_dialog returns.
    const char* text_;
};

} // namespace

bool ask_yes_no(QWidget* owner, const char* text) {
    QuestionHandler handler(text);
    return run_dialog(owner, res::kQuestionDialog, handler) == res::kCmdYes;
}

} // namespace zorvane
