/*
 * Sends each path by its suffix to one of two openers. A population file is read twice over in
 * memory terms: first into a temporary population sized by its line count, then into a window
 * sized by the programs really found. Any other file goes through the turtle loader into an
 * editor. Paths from the command line and from the registered opener meet in open_files, so both
 * are handled alike.
 */
#include "ui/opened_files.h"

#include "evolve/random.h"
#include "evolve/settings.h"
#include "output/pop_file.h"
#include "output/text_format.h"
#include "output/turtle_file.h"
#include "output/whole_file.h"
#include "platform/alert.h"
#include "platform/app_windows.h"
#include "platform/command_window.h"
#include "platform/cursor.h"
#include "platform/status_line.h"
#include "platform/tick.h"
#include "ui/editor_window.h"
#include "ui/file_commands.h"
#include "ui/population_window.h"
#include "ui/remembered_choices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace zorvane {

namespace {

// Only the last suffix counts, in any case: "run.old.LPF" is a population file, "run.lpf.txt" is
// not.
bool is_population_file(const std::string& path) {
    return QFileInfo(QString::fromLocal8Bit(path.c_str()))
               .suffix()
               .compare(QStringLiteral("lpf"), Qt::CaseInsensitive) == 0;
}

// The programs of a population file, read into a population as large as its
// lines; -1 after an alert when the file cannot be read.
int read_population_file(const std::string& path, PopulationPtr* read) {
    WholeFile file;
    std::string message;
    if (!read_whole_file(path, &file, &message)) {
        MessageAlert(main_window(), message.c_str());
        return -1;
    }
    const char* text = file.data.get();
    // One more than the newlines, since the last line may lack one: "a\nb" has one newline and
    // gives 2. The cap is applied before the count is narrowed to int.
    const auto lines = std::count(text, text + file.size, '\n') + 1;
    PopParams params = pop_params_from(remembered_choices().population);
    params.pop_size = static_cast<int>(std::min<std::int64_t>(lines, kMaxTurtles));
    *read = new_population(params);
    if (!*read) {
        MessageAlert(main_window(), "Not enough memory to allocate populations.");
        return -1;
    }
    return load_pop_text(file.data.get(), file.data.get() + file.size, read->get());
}

void open_population_file(const std::string& path) {
    PopulationPtr read;
    int programs = 0;
    {
        WaitCursor wait;
        programs = read_population_file(path, &read);
    }
    if (programs < 0) {
        return;
    }
    // Zero means the file was read but held no program; a failed read gave -1 and has already been
    // alerted.
    if (programs == 0) {
        MessageAlert(main_window(), ("The file '" + path + "' holds no turtle programs.").c_str());
        return;
    }
    process_random().seed_random(tick_seed());
    PopParams params = read->params;
    // Sized by the programs found, not by the line count used for reading.
    params.pop_size = population_size_for(programs);
    PopulationWindow* window;
    {
        WaitCursor wait;
        // The window gets a plain pointer; read keeps ownership and frees the temporary population
        // on return.
        window = PopulationWindow::create_loaded(params, read.get(), programs);
    }
    if (!window) {
        return;
    }
    window->show();
    SetStatusText(window, format_text("Loaded %d turtles.", programs).c_str());
    show_file_used(window, path);
}

void open_turtle_file(const std::string& path) {
    WindowReport report(main_window());
    Tree program = load_turtle_path(path, report);
    if (!program) {
        // The loader may have alerted the reason itself; this keeps the user from getting two
        // alerts for one file.
        if (!report.alerted()) {
            report.alert(no_program_text(path));
        }
        return;
    }
    if (EditorWindow* editor = EditorWindow::create(std::move(program))) {
        editor->show();
    }
}

} // namespace

int population_size_for(int programs) {
    // An odd count goes up by one before the clamp: 7 becomes 8, while 8 stays 8.
    const int even = programs + programs % 2;
    return std::clamp(even, kMinTurtles, kMaxTurtles);
}

void open_file(const std::string& path) {
    if (is_population_file(path)) {
        open_population_file(path);
    } else {
        open_turtle_file(path);
    }
}

void open_files(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        open_file(path);
    }
}

void take_files_from_outside(QWidget* main) {
    set_file_opener(open_files);
    std::vector<std::string> files;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        files.push_back(argument.toLocal8Bit().toStdString());
    }
    // The list is captured by copy because it goes out of scope before the timer fires. With main
    // as context, nothing is opened if main is destroyed first.
    QTimer::singleShot(0, main, [files] { open_files(files); });
}

} // namespace zorvane
