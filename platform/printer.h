#pragma once
// Printing: the platform's print dialog, and where a picture goes on the
// page. A painter on a printer has its origin at the printable area's
// top-left corner and counts in printer pixels.
//
// Test seam: with an answerer installed, it gets the printer instead of a
// person (to send the job to a PDF file, say) and says whether to print.

#include "interp/rect.h"

#include <QPrinter>
#include <functional>

class QWidget;

namespace zorvane {

// true when the user chose to print; the printer is then set up as chosen.
bool run_print_dialog(QWidget* owner, QPrinter& printer);

using PrintDialogAnswerer = std::function<bool(QPrinter& printer)>;
void set_print_dialog_answerer(PrintDialogAnswerer answerer);

// The printable width and height: the full page less twice the offset of the
// printable area from the page's top-left corner, in printer pixels.
struct PrintableSize {
    int width;
    int height;
};
PrintableSize printable_size(const QPrinter& printer);

// One scale for both axes, the tighter of width / bounds width and height /
// bounds height, with the bounds' left edge and top (greatest y) on the
// printable area's top-left corner and the turtle's +y up the page.
struct PrintFit {
    double scale;
    double origin_x;
    double origin_y;
};
PrintFit print_fit(const Rect& bounds, const PrintableSize& size);

} // namespace zorvane
