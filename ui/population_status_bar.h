#pragma once
// The population window's own status bar: it covers the main window, so the
// status texts its commands report show here too. Until the first Evolve it
// holds the first hint; it always shows the generation, the live and retired
// counts and the file last saved or loaded.

#include "platform/status_line.h"

class QLabel;

namespace zorvane {

inline constexpr const char* kFirstHint =
    "Shift-click retires a turtle, right-click zooms, Ctrl+E breeds the next generation.";

class PopulationStatusBar : public WindowStatusBar {
    Q_OBJECT
public:
    explicit PopulationStatusBar(QWidget* parent);

    void show_counts(int generation, int live, int retired);
    // After the first Evolve the hint is gone for good.
    void drop_hint();

    QString hint_text() const; // empty once dropped
    QString generation_text() const;
    QString counts_text() const;

    // "Session not saved: N commands waiting", with the reason as its
    // tooltip, until show_saved().
    void show_unsaved(int commands, const QString& reason);
    void show_saved();
    QString unsaved_text() const;

private:
    QLabel* unsaved_;
    QLabel* hint_;
    QLabel* generation_;
    QLabel* counts_;
};

} // namespace zorvane
