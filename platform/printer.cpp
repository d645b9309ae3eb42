#include "platform/printer.h"

#include "platform/app_windows.h"
#include "platform/name_only_icon_provider.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <cstdint>

namespace zorvane {

namespace {

PrintDialogAnswerer& answerer() {
    static PrintDialogAnswerer instance;
    return instance;
}

// Qt proposes the home folder unless the current one lies inside it; our
// file dialogs start in the current folder, so Print to PDF does as well.
void propose_pdf_in_current_folder(QPrintDialog& dialog, const QPrinter& printer) {
    auto* file_name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (file_name != nullptr && printer.outputFileName().isEmpty()) {
        file_name->setText(QDir::current().absoluteFilePath(printer.docName() + ".pdf"));
    }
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
    propose_pdf_in_current_folder(dialog, printer);
    // The output file's completer and "..." button list folders too.
    use_name_only_icons(dialog);
    const NameOnlyIconsForQtDialogs browse_dialogs;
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
