/*
 * Takes the user from a file dialog to a saved animation, either of one turtle program or of a
 * session. Both savers get a path and format from chosen_animation_path, then give save_made a
 * callback that makes the bytes. Messages collect in a DeferredReport along the way and are
 * delivered at the end. The turtle saver also runs a dialog whose accepted values go straight into
 * remembered_choices().
 */
#include "ui/animation_export.h"

#include "output/default_extension.h"
#include "output/safe_save.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/modal_dialog.h"
#include "platform/timelapse.h"
#include "resources/ids.h"
#include "ui/dialog_fields.h"
#include "ui/file_commands.h"
#include "ui/image_export.h"
#include "ui/remembered_choices.h"

#include <functional>

namespace zorvane {

namespace {

// Shows the remembered choice and replaces it only when all three fields are good, so a cancelled
// or refused dialog leaves it as it was.
class AnimationHandler : public OkCancelHandler {
public:
    explicit AnimationHandler(AnimationChoice& choice) : choice_(choice) {}

    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kEditImageWidth, QString::number(choice_.size.width()));
        dialog.set_text(res::kEditImageHeight, QString::number(choice_.size.height()));
        dialog.set_text(res::kEditAnimationDuration, QString::number(choice_.seconds));
    }

private:
    bool accept(ModalDialog& dialog) override {
        const int width = side(dialog, res::kEditImageWidth, "width");
        // A refused field gives 0, and a field is read only when the one before it was good, so
        // one press of OK raises at most one alert. A width of "12a" gives width 0, then height 0
        // and seconds 0 without reading their fields, and accept returns false.
        const int height = width == 0 ? 0 : side(dialog, res::kEditImageHeight, "height");
        const int seconds = height == 0 ? 0
                                        : checked_whole_number(dialog, res::kEditAnimationDuration,
                                                               "duration", kMinAnimationSeconds,
                                                               kMaxAnimationSeconds, "seconds");
        if (seconds == 0) {
            return false;
        }
        choice_ = {QSize(width, height), seconds};
        return true;
    }

    static int side(ModalDialog& dialog, int id, const char* name) {
        return checked_whole_number(dialog, id, name, kMinImageSide, kMaxImageSide, "pixels");
    }

    AnimationChoice& choice_;
};

// The file to write, its format from its extension (SVG when it has none);
// empty when the user cancelled.
std::string chosen_animation_path(QWidget* owner, const char* title, AnimationFormat* format) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.title = title;
    request.filters = {{"Animated SVG Images", "*.SVG"},
                       {"Animated PNG Images", "*.PNG"},
                       {"GIF Animations", "*.GIF"},
                       {"All Files", "*.*"}};
    request.overwrite_prompt = true;
    const std::string chosen = run_file_dialog(request);
    if (chosen.empty()) {
        return chosen;
    }
    // The extension is completed before the format is taken from it: "walk" becomes "walk.svg" and
    // is saved as SVG. An extension that animation_format refuses ends in an alert and an empty
    // path, which the callers treat like a cancel.
    std::string path = with_default_extension(chosen, ".svg");
    if (!animation_format(path, format)) {
        MessageAlertf(owner, "Animations are saved as .svg, .png or .gif files, not as '%s'.",
                      path.c_str());
        return std::string();
    }
    return path;
}

// Makes the bytes under the wait cursor and saves them; says how it went.
void save_made(QWidget* owner, const std::string& path, const char* saved,
               const std::function<std::vector<unsigned char>(DeferredReport&)>& make) {
    DeferredReport held;
    {
        // The inner block ends the wait cursor before deliver can put a message in front of the
        // user.
        WaitCursor wait;
        const std::vector<unsigned char> bytes = make(held);
        // Empty bytes mean that make failed and has put its own alert in held. Saving is skipped
        // then, so a file already at path is not replaced by an empty one.
        if (!bytes.empty() && save_bytes(path, bytes.data(), bytes.size(), held)) {
            held.status(saved);
        }
    }
    WindowReport report(owner);
    held.deliver(report);
}

} // namespace

bool run_animation_dialog(QWidget* owner) {
    AnimationHandler handler(remembered_choices().animation);
    return run_ok_cancel_dialog(owner, res::kAnimationDialog, handler);
}

void save_turtle_animation(QWidget* owner, const TurtleStart& start, const Tree& program) {
    AnimationFormat format{};
    const std::string path = chosen_animation_path(owner, "Save Turtle Animation", &format);
    // Cancelling either dialog stops here, before anything is made or written.
    if (path.empty() || !run_animation_dialog(owner)) {
        return;
    }
    // Read only now, because the dialog has just stored the accepted size and duration there.
    const AnimationChoice choice = remembered_choices().animation;
    save_made(owner, path, "Successfully saved turtle animation.", [&](DeferredReport& held) {
        AnimationTiming timing;
        timing.duration = choice.seconds;
        std::vector<unsigned char> bytes =
            turtle_animation(format, start, program, choice.size, timing);
        if (bytes.empty()) {
            held.alert("Could not make the animation for '" + path + "'.");
        }
        return bytes;
    });
}

void save_session_timelapse(QWidget* owner, const std::string& session_path, PageCheck pages,
                            int generation) {
    AnimationFormat format{};
    const std::string path = chosen_animation_path(owner, "Save Timelapse", &format);
    if (path.empty()) {
        return;
    }
    save_made(owner, path, "Successfully saved timelapse.", [&](DeferredReport& held) {
        std::vector<unsigned char> bytes;
        // A SessionError from opening or reading leaves bytes empty, so save_made writes nothing
        // and delivers the alert made below. That alert names the session, while the one for an
        // empty result names the target file.
        try {
            SessionFile session(session_path, pages);
            bytes = session_timelapse(session.reader(), generation, false, format);
            if (bytes.empty()) {
                held.alert("Could not make the timelapse for '" + path + "'.");
            }
        } catch (const SessionError& error) {
            held.alert("Could not read the session '" + session_path + "': " + error.what() + ".");
        }
        return bytes;
    });
}

} // namespace zorvane
