#pragma once
// The file commands: each asks for a path with the file dialog, hands it to
// the file work of output/ (under the wait cursor where that is long), and
// tells the user what happened with alerts owned by the window that gave the
// command and on the status line (and that window's status bar, which also
// names the program or population file it last saved or loaded).

#include "evolve/population.h"
#include "interp/turtle.h"
#include "output/file_report.h"
#include "programs/expr_node.h"

#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace zorvane {

// The reports as the user sees them: alerts over owner, the status line and
// owner's status bar.
class WindowReport : public FileReport {
public:
    explicit WindowReport(QWidget* owner) : owner_(owner) {}
    void alert(const std::string& text) override;
    void status(const std::string& text) override;
    bool alerted() const { return alerted_; }

private:
    QWidget* owner_;
    bool alerted_ = false;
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

// The alert for a turtle file that holds no program.
std::string no_program_text(const std::string& path);

// The program in the chosen turtle file; null when the dialog was cancelled,
// the file could not be read or it holds no program (both alerted over
// owner, naming the file).
ExprTree load_turtle_file(QWidget* owner);

// Saves program as a turtle file; the status line says when it worked.
void save_turtle_expr(QWidget* owner, const ExprNode* program);

// Saves program as EPS with start's step limit.
void save_turtle_eps(QWidget* owner, const TurtleStart& start, const ExprNode* program);

// Loads the chosen file's programs into population and alerts what it did.
// The number of lifers it filled; -1 when the dialog was cancelled or the
// file was unreadable.
int load_pop(QWidget* owner, Population* population);

// 1 when the file was written (the status line says so), 0 when the dialog
// was cancelled or the file could not be written (alerted).
int save_pop(QWidget* owner, const Population& population);

} // namespace zorvane
