#pragma once
// How the file work tells the user what happened. The window layer answers
// with a modal alert owned by the window that gave the command and with the
// main window's status line; tests record the texts.

#include <string>

class FileReport {
public:
    virtual ~FileReport() = default;
    virtual void alert(const std::string& text) = 0;
    virtual void status(const std::string& text) = 0;
};
