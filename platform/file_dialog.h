#pragma once
// Open and save file dialogs with the platform's filter lists. Patterns match
// regardless of case, so "*.TXT" finds "a.txt".
//
// Test seam: with an answerer installed, it gets the request instead of a
// person and returns the chosen path ("" to cancel).

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace zorvane {

struct FileFilter {
    std::string name;    // "Text Files"
    std::string pattern; // "*.TXT", or several separated by ';'
};

struct FileDialogRequest {
    enum Kind { Open, Save, Folder } kind = Open; // Folder: an existing folder is chosen
    QWidget* owner = nullptr;                     // null: the main window
    std::vector<FileFilter> filters;
    int filter_index = 1; // 1-based, as the platform counts
    std::string title;    // empty: the dialog's own
    std::string folder;   // where it starts; empty: the dialog's own choice
    bool file_must_exist = false;
    bool overwrite_prompt = false;
};

// The chosen path, "" when the user cancelled.
std::string run_file_dialog(const FileDialogRequest& request);

using FileDialogAnswerer = std::function<std::string(const FileDialogRequest&)>;
void set_file_dialog_answerer(FileDialogAnswerer answerer);

// "*.TXT" becomes "*.[tT][xX][tT]", which Qt's wildcards match in any case.
QString case_insensitive_pattern(std::string_view pattern);

// One Qt name filter per entry: "Text Files (*.[tT][xX][tT])".
QStringList name_filters(std::span<const FileFilter> filters);

} // namespace zorvane
