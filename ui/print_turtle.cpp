/*
 * Asks for a pen width, then for a printer, and draws the fitted picture on it. The pen text
 * travels through the remembered choices: the dialog's handler writes it there, and the drawing
 * step reads it back when it sets the pen.
 */
#include "ui/print_turtle.h"

#include "interp/fitted_drawing.h"
#include "output/metafile_settings.h"
#include "platform/modal_dialog.h"
#include "platform/painter_surface.h"
#include "platform/printer.h"
#include "programs/error_log.h"
#include "resources/ids.h"
#include "ui/dialog_fields.h"
#include "ui/remembered_choices.h"

#include <QPainter>
#include <QPrinter>

namespace zorvane {

namespace {

// Works directly on the caller's string, which must outlive the handler. Only an empty field is
// refused here; turning the text into a width waits until the page is drawn.
class PrintPenHandler : public OkCancelHandler {
public:
    explicit PrintPenHandler(std::string& pen_size) : pen_size_(pen_size) {}

    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kEditPenSize, QString::fromStdString(pen_size_));
        dialog.control(res::kEditPenSize)->setFocus();
    }

private:
    bool accept(ModalDialog& dialog) override {
        pen_size_ = dialog_field(dialog, res::kEditPenSize);
        return !pen_size_.empty();
    }

    std::string& pen_size_;
};

} // namespace

bool run_print_pen_dialog(QWidget* owner) {
    PrintPenHandler handler(remembered_choices().print_pen_size);
    return run_ok_cancel_dialog(owner, res::kPrintPenDialog, handler);
}

// Cancelling the print dialog or failing to start the document still returns 1; only the pen
// dialog gives 0.
int print_turtle(QWidget* owner, const TurtleStart& start, const Tree& program) {
    if (!run_print_pen_dialog(owner)) {
        return 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kPrintDocumentName));
    if (!run_print_dialog(owner, printer)) {
        return 1;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        error_logf("ERROR PRINT could not start the document on '%s'\n",
                   printer.printerName().toUtf8().constData());
        return 1;
    }
    PainterSurface surface(painter);
    // The callback receives the drawing's bounds and answers with its placement. One scale serves
    // both axes, which keeps the proportions, and the minus sign flips y: a scale of 2 gives 2 and
    // -2. The rest of start is carried over by the copy.
    draw_placed(start, program, [&](const Rect& bounds) {
        const PrintFit fit = print_fit(bounds, printable_size(printer));
        TurtleStart placed = start;
        placed.x_scale = fit.scale;
        placed.y_scale = -fit.scale;
        placed.origin_x = fit.origin_x;
        placed.origin_y = fit.origin_y;
        placed.pen_width = pen_width_from_text(remembered_choices().print_pen_size);
        return PicturePlace{placed, &surface};
    });
    // Ending the painter finishes the print job while the printer still exists.
    painter.end();
    return 1;
}

} // namespace zorvane
