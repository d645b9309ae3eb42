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

namespace zorvane {

namespace {

// A side as typed: digits only, within range; 0 when it is not one.
int image_side(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const std::int64_t side = leading_number(text, kMaxImageSide + std::int64_t{1});
    return side >= kMinImageSide && side <= kMaxImageSide ? static_cast<int>(side) : 0;
}

class ImageSizeHandler : public OkCancelHandler {
public:
    void init(ModalDialog& dialog) override {
        const QSize size = remembered_image_size();
        dialog.set_text(res::kEditImageWidth, QString::number(size.width()));
        dialog.set_text(res::kEditImageHeight, QString::number(size.height()));
    }

private:
    bool accept(ModalDialog& dialog) override {
        const int width = checked_side(dialog, res::kEditImageWidth, "width");
        const int height = width == 0 ? 0 : checked_side(dialog, res::kEditImageHeight, "height");
        if (width == 0 || height == 0) {
            return false;
        }
        remembered_image_size() = QSize(width, height);
        return true;
    }

    // The side in field id, or 0 after an alert that says why it is refused.
    static int checked_side(ModalDialog& dialog, int id, const char* name) {
        const std::string text = dialog_field(dialog, id);
        const int side = image_side(text);
        if (side == 0) {
            if (text.empty()) {
                MessageAlertf(&dialog, "The %s is empty: give %d to %d pixels.", name,
                              kMinImageSide, kMaxImageSide);
            } else {
                MessageAlertf(&dialog, "The %s \"%s\" is not a whole number from %d to %d pixels.",
                              name, text.c_str(), kMinImageSide, kMaxImageSide);
            }
        }
        return side;
    }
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

QSize& remembered_image_size() {
    static QSize size(512, 512);
    return size;
}

bool run_image_size_dialog(QWidget* owner) {
    ImageSizeHandler handler;
    return run_ok_cancel_dialog(owner, res::kImageSizeDialog, handler);
}

void save_turtle_image(QWidget* owner, TurtleState* state, const ExprNode* program,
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
        const QSize size = remembered_image_size();
        const QByteArray bytes = format == ImageFormat::Png
                                     ? png_bytes(fitted_image(state, program, size))
                                     : fitted_svg(state, program, size);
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
