/*
 * Moves a program between a window and the clipboard. Copying gathers text, metafile and raster
 * image into one content object and hands them over in a single call, while pasting parses the
 * text alone. Both check that there is a clipboard before doing any work.
 */
#include "ui/turtle_clipboard.h"

#include "output/metafile.h"
#include "platform/alert.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/fitted_picture.h"
#include "programs/reader.h"
#include "programs/writer.h"
#include "ui/population_window.h"

#include <cstdlib>
#include <utility>

namespace zorvane {

bool copy_turtle(QWidget* owner, const TurtleStart& start, const ExprNode* program) {
    if (!clipboard_available()) {
        MessageAlert(owner, "Could not open clipboard.");
        return false;
    }
    WaitCursor wait;
    ClipboardContent content;
    // The buffer is freed here once content has the text. On null the pictures are still copied.
    if (char* text = expr_to_text(program)) {
        content.text = text;
        std::free(text);
    }
    content.emf = metafile_bytes(start, program);
    content.image = fitted_image(start, program, QSize(kClipboardImageSide, kClipboardImageSide));
    return set_clipboard(content);
}

void paste_turtle(PopulationWindow& window) {
    if (!clipboard_available()) {
        MessageAlert(&window, "Could not open clipboard.");
        return;
    }
    const std::optional<std::string> text = clipboard_text();
    if (!text) {
        return;
    }
    bool parsed = false;
    {
        // The inner block takes the wait cursor down before the alert below; the flag carries the
        // result out of it.
        WaitCursor wait;
        if (ExprTree program = parse_expr(text->c_str())) {
            parsed = true;
            window.set_program(std::move(program));
        }
    }
    if (!parsed) {
        MessageAlert(&window, "Could not parse expression on Clipboard. It does not appear to be a "
                              "valid Zorvane program.");
    }
}

} // namespace zorvane
