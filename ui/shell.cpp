#include "ui/shell.h"

#include "platform/app_windows.h"
#include "platform/command_window.h"
#include "platform/icons.h"
#include "platform/qt_messages.h"
#include "platform/quit_signals.h"
#include "ui/main_window.h"
#include "ui/opened_files.h"
#include "ui/session_commands.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <vector>

namespace zorvane {

void open_log_files() {
    // Line by line, so that a crash or a kill loses nothing already logged.
    if (std::freopen("stderr.txt", "w", stderr)) {
        std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
        std::fputs(kLogBanner, stderr);
    }
    if (std::freopen("stdout.txt", "w", stdout)) {
        std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        std::fputs(kLogBanner, stdout);
    }
}

int ZorvaneMain(int argc, char** argv) {
    open_log_files();
    log_qt_messages();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvane"));
    QApplication::setWindowIcon(window_icon());
    // Only the main window's closing ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QuitSignals quit_signals;

    auto main = std::make_unique<MainWindow>();
    set_main_window(main.get());
    main->show();
    offer_recovery(main.get());
    take_files_from_outside(main.get());
    return run_until_exit(std::move(main), quit_signals);
}

int run_until_exit(std::unique_ptr<MainWindow> main, const QuitSignals& quit_signals) {
    // A signal taken in a dialog's loop before this one (the recovery
    // question's, say) ended that loop only: exec() would start afresh.
    const int code = quit_signals.received() ? 0 : QApplication::exec();

    // Windows still open when the main window closed are not asked; they go.
    std::vector<QPointer<CommandWindow>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CommandWindow*>(widget); window && window != main.get()) {
            windows.emplace_back(window);
        }
    }
    for (const QPointer<CommandWindow>& window : windows) {
        delete window.data(); // a window deleted with an earlier one is null by now
    }
    return code;
}

} // namespace zorvane
