/*
 * Asks for a file name and then a size, and writes a turtle program's picture there as PNG or SVG.
 * A cancel at either dialog ends the command before anything is drawn. The size dialog edits the
 * remembered size in place, and the drawing step reads it back from there. The outcome's message
 * is held until the wait cursor's scope has ended, then delivered over the owner window.
 */
#include "ui/image_export.h"

#include "output/default_extension.h"
#include "output/safe_save.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/fitted_picture.h"
#include "platform/modal_dialog.h"
#include "resources/ids.h"
#include "ui/dialog_fields.h"
#include "ui/file_commands.h"
#include "ui/remembered_choices.h"

namespace zorvane {

namespace {

class ImageSizeHandler : public OkCancelHandler {
public:
    explicit ImageSizeHandler(QSize& size) : size_(size) {}

    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kEditImageWidth, QString::number(size_.width()));
        dialog.set_text(res::kEditImageHeight, QString::number(size_.height()));
    }

private:
    bool accept(ModalDialog& dialog) override {
        const int width = checked_side(dialog, res::kEditImageWidth, "width");
        // Zero marks a side that was refused, which no valid side can be since the smallest is 1.
        // After a refused width the height is not checked at all.
        const int height = width == 0 ? 0 : checked_side(dialog, res::kEditImageHeight, "height");
        if (width == 0 || height == 0) {
            return false;
        }
        // Both sides are stored together and only after both passed, so a good width beside a
        // refused height leaves the former size whole.
        size_ = QSize(width, height);
        return true;
    }

    static int checked_side(ModalDialog& dialog, int id, const char* name) {
        return checked_whole_number(dialog, id, name, kMinImageSide, kMaxImageSide, "pixels");
    }

    // The caller's own size, not a copy: it must outlive the handler, and an accepted OK writes
    // through it.
    QSize& size_;
};

struct FormatInfo {
    FileFilter filter;
    const char* extension;
    const char* saved;
};

FormatInfo format_info(ImageFormat format) {
    if (format == ImageFormat::Png) {
        return {{"PNG Images", "*.PNG"}, ".png", "Successfully saved turtle PNG."};
    }
    return {{"SVG Images", "*.SVG"}, ".svg", "Successfully saved turtle SVG."};
}

} // namespace

bool run_image_size_dialog(QWidget* owner) {
    ImageSizeHandler handler(remembered_choices().image_size);
    return run_ok_cancel_dialog(owner, res::kImageSizeDialog, handler);
}

void save_turtle_image(QWidget* owner, const TurtleStart& start, const Tree& program,
                       ImageFormat format) {
    const FormatInfo info = format_info(format);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.filters = {info.filter, {"All Files", "*.*"}};
    request.overwrite_prompt = true;
    const std::string chosen = run_file_dialog(request);
    if (chosen.empty() || !run_image_size_dialog(owner)) {
        return;
    }
    const std::string path = with_default_extension(chosen, info.extension);
    DeferredReport held;
    {
        WaitCursor wait;
        const QSize size = remembered_choices().image_size;
        const QByteArray bytes = format == ImageFormat::Png
                                     ? png_bytes(fitted_image(start, program, size))
                                     : fitted_svg(start, program, size);
        // Empty bytes mean that no picture could be made, so nothing is written and the path is
        // left alone.
        if (bytes.isEmpty()) {
            held.alert("Could not make the picture for '" + path + "'.");
        } else if (save_bytes(path, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                              held)) {
            held.status(info.saved);
        }
    }
    WindowReport report(owner);
    held.deliver(report);
}

} // namespace zorvane
