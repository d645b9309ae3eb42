#pragma once
// Records the file and population tests share: a report that keeps what the
// user would have been told.

#include "evolve/population.h"
#include "output/file_report.h"

#include <string>
#include <vector>

struct RecordingReport : FileReport {
    void alert(const std::string& text) override { alerts.push_back(text); }
    void status(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::string> alerts;
    std::vector<std::string> statuses;
};
