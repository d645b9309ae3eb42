/*
 * Turns a request into a Qt file dialog and returns the chosen path as a string. An installed
 * answerer takes the request before any dialog is built. Otherwise the filters are rewritten by
 * name_filters so that they match in either case, and the dialog runs modally until it is closed.
 */
#include "platform/file_dialog.h"

#include "platform/app_windows.h"
#include "platform/name_only_icon_provider.h"

#include <QFileDialog>
#include <cctype>

namespace zorvane {

namespace {

FileDialogAnswerer& answerer() {
    static FileDialogAnswerer instance;
    return instance;
}

} // namespace

QString case_insensitive_pattern(std::string_view pattern) {
    QString result;
    for (const char c : pattern) {
        // std::isalpha is undefined for negative values, which a plain char may hold.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            result += QLatin1Char('[');
            result += QLatin1Char(static_cast<char>(std::tolower(u)));
            result += QLatin1Char(static_cast<char>(std::toupper(u)));
            result += QLatin1Char(']');
        } else if (c == ';') {
            // Qt separates the patterns of a filter with spaces, so "*.TXT;*.C" becomes
            // "*.[tT][xX][tT] *.[cC]".
            result += QLatin1Char(' ');
        } else {
            result += QLatin1Char(c);
        }
    }
    return result;
}

QStringList name_filters(std::span<const FileFilter> filters) {
    QStringList list;
    for (const FileFilter& filter : filters) {
        // Giving both arguments in one call keeps a "%2" inside a filter's name from being
        // replaced by the pattern.
        list << QStringLiteral("%1 (%2)").arg(QString::fromStdString(filter.name),
                                              case_insensitive_pattern(filter.pattern));
    }
    return list;
}

std::string run_file_dialog(const FileDialogRequest& request) {
    if (answerer()) {
        return answerer()(request);
    }
    QFileDialog dialog(request.owner ? request.owner : main_window(),
                       QString::fromStdString(request.title));
    // Qt's own dialog, so that the case-blind patterns work everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the bracketed patterns out of the filter list, where only the names are shown.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setIconProvider(name_only_icon_provider());
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    if (request.kind == FileDialogRequest::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        // A save, or an open without file_must_exist, may name a file that does not exist yet.
        dialog.setFileMode(request.kind == FileDialogRequest::Open && request.file_must_exist
                               ? QFileDialog::ExistingFile
                               : QFileDialog::AnyFile);
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
    if (!request.folder.empty()) {
        dialog.setDirectory(QString::fromStdString(request.folder));
    }
    const QStringList filters = name_filters(request.filters);
    dialog.setNameFilters(filters);
    // The index counts from 1, so 2 picks filters[1]; one out of range leaves the dialog's own
    // selection.
    if (request.filter_index >= 1 && request.filter_index <= filters.size()) {
        dialog.selectNameFilter(filters[request.filter_index - 1]);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::string();
    }
    return dialog.selectedFiles().front().toStdString();
}

void set_file_dialog_answerer(FileDialogAnswerer new_answerer) {
    answerer() = std::move(new_answerer);
}

} // namespace zorvane
