#pragma once
// The file work's reports as the user sees them: alerts owned by the window
// that gave the command, and the main window's status line.

#include "output/file_report.h"

#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace zorvane {

class WindowReport : public FileReport {
public:
    explicit WindowReport(QWidget* owner) : owner_(owner) {}
    void alert(const std::string& text) override;
    void status(const std::string& text) override;

private:
    QWidget* owner_;
};

// Holds what work under a wait cursor reports, so that no alert waits for
// the user while the wait cursor is still up.
class DeferredReport : public FileReport {
public:
    void alert(const std::string& text) override { reports_.emplace_back(true, text); }
    void status(const std::string& text) override { reports_.emplace_back(false, text); }
    // Tells everything held, in order.
    void deliver(FileReport& to) const;

private:
    std::vector<std::pair<bool, std::string>> reports_; // true: alert
};

} // namespace zorvane
