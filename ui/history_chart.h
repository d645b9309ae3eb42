#pragma once
// The History window's chart of best, mean and worst raw fitness per
// generation. Its line follows the current generation's ancestry from the
// first generation; every other branch of the session is a fainter line of
// its own, from the generation it left. Generation ticks fall on whole
// generations at a 1-2-5 step, few enough to read from one generation to a
// hundred thousand.

#include "journal/session_records.h"

#include <QChartView>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace zorvane {

// An axis from 0 to end, with ticks from 0 every interval.
struct AxisTicks {
    double end = 1;
    double interval = 1;
    bool operator==(const AxisTicks&) const = default;
};

// The generation axis of a session of that many generations: it ends on the
// first tick at or after the newest generation (at least 1), with at most
// ten intervals of 1, 2 or 5 times a power of ten generations.
AxisTicks generation_ticks(int generations);

// The fitness axis's range: the values with a twentieth of their span (and
// at least half a point) to spare each side, never below 0 for values that
// are not; 0 to 1 when empty.
struct AxisRange {
    double low = 0;
    double high = 1;
};
AxisRange fitness_range(const std::vector<GenerationRecord>& generations);

// The generation numbers each line runs through: first the ancestry of
// current (or of the newest generation, when current is not there) from its
// first generation, then each branch, from the generation it left. A line
// goes on through a generation's first child still undrawn.
std::vector<std::vector<int>> chart_lines(const std::vector<GenerationRecord>& generations,
                                          int current);

class HistoryChart : public QChartView {
    Q_OBJECT
public:
    // One line's three series.
    struct Line {
        QLineSeries* best = nullptr;
        QLineSeries* mean = nullptr;
        QLineSeries* worst = nullptr;
    };

    explicit HistoryChart(QWidget* parent = nullptr);

    void show_generations(const std::vector<GenerationRecord>& generations, int current);

    // The current generation's line.
    const Line& current_line() const { return current_; }
    // The other branches' lines, in chart_lines' order.
    const std::vector<Line>& branch_lines() const { return branches_; }
    QValueAxis* generation_axis() const { return generation_axis_; }
    QValueAxis* fitness_axis() const { return fitness_axis_; }

private:
    Line new_line(bool branch);

    QValueAxis* generation_axis_;
    QValueAxis* fitness_axis_;
    Line current_;
    std::vector<Line> branches_;
};

} // namespace zorvane
