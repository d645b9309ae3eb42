#include "platform/printer.h"

#include "platform/app_windows.h"

#include <QPrintDialog>
#include <cstdint>

namespace zorvane {

namespace {

PrintDialogAnswerer& answerer() {
    static PrintDialogAnswerer instance;
    return instance;
}

} // namespace

bool run_print_dialog(QWidget* owner, QPrinter& printer) {
    if (answerer()) {
        return answerer()(printer);
    }
    QPrintDialog dialog(&printer, owner ? owner : main_window());
    // One page is printed, whatever range the user would pick.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

void set_print_dialog_answerer(PrintDialogAnswerer new_answerer) {
    answerer() = std::move(new_answerer);
}

PrintableSize printable_size(const QPrinter& printer) {
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    return {full.width() - 2 * paint.left(), full.height() - 2 * paint.top()};
}

PrintFit print_fit(const Rect& bounds, const PrintableSize& size) {
    const double sx = size.width / static_cast<double>(std::int64_t{bounds.right} - bounds.left);
    const double sy = size.height / static_cast<double>(std::int64_t{bounds.bottom} - bounds.top);
    const double s = sx < sy ? sx : sy;
    return {s, -bounds.left * s, bounds.bottom * s};
}

} // namespace zorvane
