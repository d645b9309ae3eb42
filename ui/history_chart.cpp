/*
 * Turns a session's generation records into a chart of fitness curves. chart_lines splits the tree
 * of parents into runs of generation numbers, and show_generations looks each number up again to
 * fill a line's best, mean and worst series. The first run goes into the lasting series of
 * current_; later runs get new faint series on each call, after the old ones are deleted. Both
 * axes are then scaled from the same records, with tick steps from nice_interval. The constructor
 * must add the axes before making current_, and branch lines need current_ made first, since they
 * borrow its colours.
 */
#include "ui/history_chart.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace zorvane {

namespace {

constexpr int kMostGenerationIntervals = 10;
constexpr int kMostFitnessIntervals = 8;
// Half a point of fitness each side at least: values a hair apart (a fresh
// population's, say) would otherwise get ticks a hair apart.
constexpr double kLeastFitnessRoom = 0.5;
constexpr int kBranchAlpha = 120;
constexpr int kMostMarkedPoints = 100;

// The least of 1, 2 and 5 times a power of ten that is at least rough.
double nice_interval(double rough) {
    // rough must be above zero, or the logarithm is not finite. For 3.7 power is 1 and the steps 1
    // and 2 fall short, so 5 is returned; for 0.07 power is 0.01, even 0.05 is too small, and the
    // last line gives 0.1.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double step : {1.0, 2.0, 5.0}) {
        // The slack accepts a step when rounding has left rough a hair above it; otherwise a 2
        // could jump to 5.
        if (step * power >= rough * (1 - 1e-9)) {
            return step * power;
        }
    }
    return 10 * power;
}

// As many places as the interval needs: 20 reads "20", 0.5 "0.5".
QString label_format(double interval) {
    // For 0.05 minus the logarithm is 1.30, so two places; for 20 it is -1.30, which max lifts to
    // 0. The small subtraction keeps 0.1, which gives 1, from being rounded up to 2.
    const int places = std::max(0, static_cast<int>(std::ceil(-std::log10(interval) - 1e-9)));
    return QStringLiteral("%.%1f").arg(places);
}

} // namespace

AxisTicks generation_ticks(int generations) {
    const double newest = std::max(1, generations - 1);
    // For 37 generations newest is 36, a tenth of it 3.6 and the interval 5, so the axis ends at
    // 40. In a short session the outer max holds the interval at one whole generation.
    const double interval = std::max(1.0, nice_interval(newest / kMostGenerationIntervals));
    return {std::ceil(newest / interval) * interval, interval};
}

AxisRange fitness_range(const std::vector<GenerationRecord>& generations) {
    if (generations.empty()) {
        return {};
    }
    double low = generations.front().worst, high = generations.front().best;
    for (const GenerationRecord& g : generations) {
        low = std::min({low, g.worst, g.mean, g.best});
        high = std::max({high, g.worst, g.mean, g.best});
    }
    const double span = high - low;
    // Values from 2 to 42 get 2 of room, giving 0 to 44. Values all equal to 7 get the least room,
    // giving 6.5 to 7.5, so the range has a width even then and nice_interval a positive argument.
    const double room = std::max(span / 20, kLeastFitnessRoom);
    return {low >= 0 ? std::max(0.0, low - room) : low - room, high + room};
}

// With 1 and 5 bred from 0, 2 and 3 from 1, 4 from 3, and 4 as current, the lines are 0 1 3 4,
// then 0 5, then 1 2.
std::vector<std::vector<int>> chart_lines(const std::vector<GenerationRecord>& generations,
                                          int current) {
    std::map<int, const GenerationRecord*> by_number;
    std::map<int, std::vector<int>> children;
    for (const GenerationRecord& g : generations) {
        by_number[g.number] = &g;
        if (g.parent) {
            children[*g.parent].push_back(g.number);
        }
    }
    std::vector<std::vector<int>> lines;
    if (generations.empty()) {
        return lines;
    }
    std::set<int> drawn;
    std::vector<int> ancestry;
    // Climbs from current through its parents, and stops at a generation without one, at a parent
    // not among the records, or at one already drawn, so a loop of parents cannot run for ever.
    for (auto at = by_number.find(by_number.count(current) ? current : generations.back().number);
         at != by_number.end() && !drawn.count(at->first);
         at = at->second->parent ? by_number.find(*at->second->parent) : by_number.end()) {
        ancestry.push_back(at->first);
        drawn.insert(at->first);
    }
    std::reverse(ancestry.begin(), ancestry.end());
    lines.push_back(std::move(ancestry));
    // A branch from a drawn generation runs on through first children.
    const auto branch_from = [&](std::optional<int> left, int first) {
        std::vector<int> line;
        // The generation left is put first so that the branch touches the line it comes from.
        if (left) {
            line.push_back(*left);
        }
        for (int g = first;;) {
            line.push_back(g);
            drawn.insert(g);
            const auto found = children.find(g);
            if (found == children.end()) {
                break;
            }
            const auto next = std::find_if(found->second.begin(), found->second.end(),
                                           [&](int c) { return !drawn.count(c); });
            if (next == found->second.end()) {
                break;
            }
            g = *next;
        }
        lines.push_back(std::move(line));
    };
    // branch_from appends to lines while this runs, so both loops go by index and g is a copy; a
    // reference into lines could be left dangling. Appended lines are scanned in their turn, which
    // finds branches of branches.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t k = 0; k < lines[l].size(); ++k) {
            const int g = lines[l][k];
            const auto found = children.find(g);
            if (found == children.end()) {
                continue;
            }
            for (const int child : found->second) {
                if (!drawn.count(child)) {
                    branch_from(g, child);
                }
            }
        }
        // First generations of their own (and any generation whose parent
        // the session does not hold) start lines with nothing to leave.
        if (l + 1 == lines.size()) {
            // One such line at a time: appending it keeps the outer loop going, so its own
            // branches are found before the next one starts.
            for (const GenerationRecord& g : generations) {
                if (!drawn.count(g.number) && (!g.parent || !by_number.count(*g.parent))) {
                    branch_from(std::nullopt, g.number);
                    break;
                }
            }
        }
    }
    return lines;
}

HistoryChart::HistoryChart(QWidget* parent)
    : QChartView(new QChart, parent), generation_axis_(new QValueAxis),
      fitness_axis_(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing);
    generation_axis_->setTitleText(tr("Generation"));
    generation_axis_->setLabelFormat(QStringLiteral("%d"));
    // Dynamic ticks are counted from the anchor by a set interval, so they stay on its multiples
    // wherever the range begins.
    generation_axis_->setTickType(QValueAxis::TicksDynamic);
    generation_axis_->setTickAnchor(0);
    generation_axis_->setMinorTickCount(0);
    fitness_axis_->setTitleText(tr("Raw fitness"));
    fitness_axis_->setTickType(QValueAxis::TicksDynamic);
    fitness_axis_->setTickAnchor(0);
    chart()->addAxis(generation_axis_, Qt::AlignBottom);
    chart()->addAxis(fitness_axis_, Qt::AlignLeft);
    chart()->legend()->setAlignment(Qt::AlignTop);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    current_ = new_line(false);
    show_generations({}, -1);
}

// main is read only for a branch, so the constructor's call may run while current_ still holds
// null pointers.
HistoryChart::Line HistoryChart::new_line(bool branch) {
    const auto series = [&](const char* name, QLineSeries* main) {
        auto* s = new QLineSeries(chart());
        s->setName(tr(name));
        chart()->addSeries(s);
        s->attachAxis(generation_axis_);
        s->attachAxis(fitness_axis_);
        if (branch) {
            QColor faint = main->color();
            faint.setAlpha(kBranchAlpha);
            s->setPen(QPen(faint, 1));
            // The series has its legend markers once it is in the chart. Hiding them leaves the
            // legend to the current line's three names.
            for (QLegendMarker* marker : chart()->legend()->markers(s)) {
                marker->setVisible(false);
            }
        }
        return s;
    };
    return {series("Best", current_.best), series("Mean", current_.mean),
            series("Worst", current_.worst)};
}

void HistoryChart::show_generations(const std::vector<GenerationRecord>& generations, int current) {
    std::map<int, const GenerationRecord*> by_number;
    for (const GenerationRecord& g : generations) {
        by_number[g.number] = &g;
    }
    const auto fill = [&](const Line& line, const std::vector<int>& numbers) {
        QList<QPointF> best, mean, worst;
        for (const int number : numbers) {
            // The numbers come from chart_lines, which takes them from these same records, so at
            // finds each one.
            const GenerationRecord& g = *by_number.at(number);
            best.append(QPointF(g.number, g.best));
            mean.append(QPointF(g.number, g.mean));
            worst.append(QPointF(g.number, g.worst));
        }
        line.best->replace(best);
        line.mean->replace(mean);
        line.worst->replace(worst);
    };
    for (const Line& line : branches_) {
        for (QLineSeries* s : {line.best, line.mean, line.worst}) {
            // removeSeries hands the series back to the caller, so it has to be deleted here.
            chart()->removeSeries(s);
            delete s;
        }
    }
    branches_.clear();
    const std::vector<std::vector<int>> lines = chart_lines(generations, current);
    fill(current_, lines.empty() ? std::vector<int>() : lines.front());
    // Marks on the points while they stand apart; over hundreds they would
    // hide the line.
    for (QLineSeries* s : {current_.best, current_.mean, current_.worst}) {
        s->setPointsVisible(s->count() <= kMostMarkedPoints);
    }
    for (std::size_t l = 1; l < lines.size(); ++l) {
        branches_.push_back(new_line(true));
        fill(branches_.back(), lines[l]);
    }

    int count = 0;
    for (const GenerationRecord& g : generations) {
        // The axis goes by the highest number, not by how many records there are.
        count = std::max(count, g.number + 1);
    }
    const AxisTicks ticks = generation_ticks(count);
    generation_axis_->setRange(0, ticks.end);
    generation_axis_->setTickInterval(ticks.interval);
    const AxisRange range = fitness_range(generations);
    // For 1.5 to 12.5 an eighth of the range is 1.375, so ticks come every 2.
    const double interval = nice_interval((range.high - range.low) / kMostFitnessIntervals);
    fitness_axis_->setRange(range.low, range.high);
    fitness_axis_->setTickInterval(interval);
    fitness_axis_->setLabelFormat(label_format(interval));
}

} // namespace zorvane
