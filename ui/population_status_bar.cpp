#include "ui/population_status_bar.h"

#include "platform/elided_label.h"

#include <QLabel>
#include <algorithm>

namespace zorvane {

PopulationStatusBar::PopulationStatusBar(QWidget* parent)
    : WindowStatusBar(parent), hint_(new ElidedLabel(QString::fromUtf8(kFirstHint), this)),
      unsaved_(new QLabel(this)), session_(new QLabel(this)), generation_(new QLabel(this)),
      counts_(new QLabel(this)) {
    hint_->setObjectName(QStringLiteral("status_hint"));
    unsaved_->setObjectName(QStringLiteral("status_unsaved"));
    generation_->setObjectName(QStringLiteral("status_generation"));
    counts_->setObjectName(QStringLiteral("status_counts"));
    addWidget(hint_, 1);
    // Between the hint and the file name, which the base class put there;
    // the permanent widgets stay over the commands' texts.
    insertPermanentWidget(1, unsaved_);
    insertPermanentWidget(2, session_);
    insertPermanentWidget(3, generation_);
    insertPermanentWidget(4, counts_);
    unsaved_->hide();
    session_->setObjectName(QStringLiteral("status_session"));
    // It never holds the window wide, nor takes the hint's and the
    // messages' room: resizeEvent keeps it to a fifth of the bar.
    session_->setMinimumWidth(1);
    // Its count matters more than the hint: it may widen a narrow bar, but
    // never the window.
    unsaved_->setMinimumWidth(1);
}

void PopulationStatusBar::show_counts(int generation, int live, int retired) {
    generation_->setText(QStringLiteral("Generation %1").arg(generation));
    counts_->setText(QStringLiteral("%1 live, %2 retired").arg(live).arg(retired));
}

void PopulationStatusBar::drop_hint() {
    hint_->set_whole_text(QString());
}

void PopulationStatusBar::show_unsaved(int commands, const QString& reason) {
    unsaved_->setText(commands == 1
                          ? QStringLiteral("Session not saved: 1 command waiting")
                          : QStringLiteral("Session not saved: %1 commands waiting").arg(commands));
    unsaved_->setToolTip(reason);
    unsaved_->show();
}

void PopulationStatusBar::resizeEvent(QResizeEvent* event) {
    session_->setMaximumWidth(std::max(1, width() / 5));
    WindowStatusBar::resizeEvent(event);
}

void PopulationStatusBar::show_session(const QString& name, const QString& path) {
    session_->setText(name);
    session_->setToolTip(path);
}

QString PopulationStatusBar::session_text() const {
    return session_->text();
}

QString PopulationStatusBar::session_tool_tip() const {
    return session_->toolTip();
}

void PopulationStatusBar::show_saved() {
    unsaved_->hide();
    unsaved_->clear();
    unsaved_->setToolTip(QString());
}

QString PopulationStatusBar::hint_text() const {
    return hint_->whole_text();
}

QString PopulationStatusBar::shown_hint_text() const {
    return hint_->text();
}

QString PopulationStatusBar::hint_tool_tip() const {
    return hint_->toolTip();
}

QString PopulationStatusBar::generation_text() const {
    return generation_->text();
}

QString PopulationStatusBar::counts_text() const {
    return counts_->text();
}

QString PopulationStatusBar::unsaved_text() const {
    return unsaved_->text();
}

QString PopulationStatusBar::unsaved_tool_tip() const {
    return unsaved_->toolTip();
}

} // namespace zorvane
