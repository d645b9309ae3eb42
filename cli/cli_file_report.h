#pragma once
// The file work's reports, for a tool without windows: success texts are
// dropped (the exit code says it), the last alert is kept for the caller to
// print as its one-line message.

#include "output/file_report.h"

#include <string>

class CliFileReport : public FileReport {
public:
    void alert(const std::string& text) override { last_alert = text; }
    void status(const std::string&) override {}

    std::string last_alert;
};

// Prints the failed save's alert as "zorvane-cli: ALERT"; returns kExitBadInput.
int save_failed(const CliFileReport& report);
