#pragma once
// Modal dialogs built from the templates in resources/. A DialogHandler says
// what the dialog does with its events; run_dialog shows it in a nested event
// loop, so other windows keep painting meanwhile.
//
// Test seam: with an answerer installed, every dialog is handed to it once
// it is up; the answerer fills fields and presses buttons through the real
// widgets, as a person would.

#include "resources/dialogs.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <map>

class QSlider;

namespace zorvane {

class UpDownControl;
class ModalDialog;

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // Before the dialog shows; the handler fills its controls.
    virtual void init(ModalDialog& dialog) { (void)dialog; }
    // A button or radio button was pressed; kCmdCancel also for Escape and
    // the close box.
    virtual void command(ModalDialog& dialog, int id) = 0;
    // The user finished a move of a slider (a drag, a key, a click in its channel).
    virtual void slider_moved(ModalDialog& dialog, int id) { (void)dialog, (void)id; }
    // How slider id's position reads beside it and in its drag tooltip.
    virtual QString slider_text(int id, int position) const {
        (void)id;
        return QString::number(position);
    }
    // An up-down control proposes a change of delta.
    virtual void up_down(ModalDialog& dialog, int id, int delta) {
        (void)dialog, (void)id, (void)delta;
    }
};

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(QWidget* owner, const DialogTemplate& layout, DialogHandler& handler);

    int id() const { return layout_.id; }
    const DialogTemplate& layout() const { return layout_; }

    // Null when the template has no control of that id.
    QWidget* control(int id) const;
    QSlider* slider(int id) const;
    UpDownControl* up_down_control(int id) const;

    QString text(int id) const;
    void set_text(int id, const QString& text);

    // Closes the dialog; run_dialog returns result.
    void end(int result) { done(result); }

    // Presses a button (or radio button) through its widget.
    void press(int id);

    // init, then the nested loop; the result the dialog ended with.
    int run();

protected:
    void reject() override;

private:
    void build();
    void connect_control(int id, QWidget* widget, ControlClass kind);

    const DialogTemplate& layout_;
    DialogHandler& handler_;
    std::map<int, QWidget*> controls_;
    bool ready_ = false; // value changes made by init are no user moves
};

// Runs dialog `dialog_id` modally over owner (null: the main window) and
// returns the result it ended with, or -1 when there is no such template.
int run_dialog(QWidget* owner, int dialog_id, DialogHandler& handler);

// Moves a window, keeping its size, centred across the desktop and a third
// of the free space down.
void place_on_desktop(QWidget* window);

using DialogAnswerer = std::function<void(ModalDialog&)>;
// Empty: a person answers. A dialog the answerer leaves open is closed with
// kCmdCancel so that no test waits forever.
void set_dialog_answerer(DialogAnswerer answerer);

} // namespace zorvane
