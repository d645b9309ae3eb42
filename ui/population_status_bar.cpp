#include "ui/population_status_bar.h"

#include <QLabel>

namespace zorvane {

PopulationStatusBar::PopulationStatusBar(QWidget* parent)
    : WindowStatusBar(parent), unsaved_(new QLabel(this)),
      hint_(new QLabel(QString::fromUtf8(kFirstHint), this)), generation_(new QLabel(this)),
      counts_(new QLabel(this)) {
    hint_->setObjectName(QStringLiteral("status_hint"));
    generation_->setObjectName(QStringLiteral("status_generation"));
    counts_->setObjectName(QStringLiteral("status_counts"));
    // The hint is cut short rather than hold the window wide.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(hint_, 1);
    // Between the hint and the file name, which the base class put there.
    insertPermanentWidget(1, generation_);
    insertPermanentWidget(2, counts_);
    unsaved_->setObjectName(QStringLiteral("status_unsaved"));
    // Like the hint, it never holds the window wide.
    unsaved_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    insertWidget(0, unsaved_, 1);
    unsaved_->hide();
}

void PopulationStatusBar::show_unsaved(int commands, const QString& reason) {
    unsaved_->setText(commands == 1
                          ? QStringLiteral("Session not saved: 1 command waiting")
                          : QStringLiteral("Session not saved: %1 commands waiting").arg(commands));
    unsaved_->setToolTip(reason);
    unsaved_->show();
}

void PopulationStatusBar::show_saved() {
    unsaved_->clear();
    unsaved_->setToolTip(QString());
    unsaved_->hide();
}

QString PopulationStatusBar::unsaved_text() const {
    return unsaved_->text();
}

void PopulationStatusBar::show_counts(int generation, int live, int retired) {
    generation_->setText(QStringLiteral("Generation %1").arg(generation));
    counts_->setText(QStringLiteral("%1 live, %2 retired").arg(live).arg(retired));
}

void PopulationStatusBar::drop_hint() {
    hint_->clear();
}

QString PopulationStatusBar::hint_text() const {
    return hint_->text();
}

QString PopulationStatusBar::generation_text() const {
    return generation_->text();
}

QString PopulationStatusBar::counts_text() const {
    return counts_->text();
}

} // namespace zorvane
