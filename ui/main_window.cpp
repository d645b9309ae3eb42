#include "ui/main_window.h"

#include "platform/status_line.h"
#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/about_box.h"
#include "ui/new_population.h"

#include <QCloseEvent>
#include <QCoreApplication>

MainWindow::MainWindow() : CommandWindow(res::kMainMenu, load_string(res::kStrMainClass)) {
    setWindowTitle(QString::fromUtf8(load_string(res::kStrMainTitle)));
    setCentralWidget(new StatusLine(this));
    move(10, 10);
    resize(480, 75);
}

bool MainWindow::on_command(int id) {
    switch (id) {
    case res::kCmdNewPopulation:
        new_population_command();
        return true;
    case res::kCmdAbout:
        ShowAboutBox(this);
        return true;
    case res::kCmdExit:
        close();
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::exit(0);
}
