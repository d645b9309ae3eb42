#pragma once
// The main window: a small strip with menu 109 and the status line. Closing
// it ends the program, whatever other windows are open.

#include "platform/command_window.h"

class MainWindow : public CommandWindow {
    Q_OBJECT
public:
    MainWindow();

protected:
    bool on_command(int id) override;
    void closeEvent(QCloseEvent* event) override;
};
