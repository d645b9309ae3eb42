#pragma once
// The population window's own status bar: it covers the main window, so the
// status texts its commands report show here too. Until the first Evolve it
// holds the first hint, cut with "…" (and whole in its tooltip) when the bar
// is too narrow; it always shows the generation, the live and retired counts
// and the file last saved or loaded, and, while the session's writes wait,
// how many commands are not yet saved.

#include "platform/status_line.h"

class QLabel;

namespace zorvane {

class ElidedLabel;

inline constexpr const char* kFirstHint =
    "Shift-click retires a turtle, right-click zooms, Ctrl+E breeds the next generation.";

class PopulationStatusBar : public WindowStatusBar {
    Q_OBJECT
public:
    explicit PopulationStatusBar(QWidget* parent);

    void show_counts(int generation, int live, int retired);
    // After the first Evolve the hint is gone for good.
    void drop_hint();
    // "Session not saved: N commands waiting", with reason as its tooltip,
    // until show_saved.
    void show_unsaved(int commands, const QString& reason);
    void show_saved();
    // The session's name, its file's whole path as the tooltip.
    void show_session(const QString& name, const QString& path);
    QString session_text() const;
    QString session_tool_tip() const;

    QString hint_text() const;       // whole; empty once dropped
    QString shown_hint_text() const; // as it fits the bar
    QString hint_tool_tip() const;
    QString generation_text() const;
    QString counts_text() const;
    QString unsaved_text() const; // empty while saved
    QString unsaved_tool_tip() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ElidedLabel* hint_;
    QLabel* unsaved_;
    QLabel* session_;
    QLabel* generation_;
    QLabel* counts_;
};

} // namespace zorvane
