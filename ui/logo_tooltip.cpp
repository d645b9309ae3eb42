/*
 * Builds the text from the lifer's stored values without running its program; a lifer without a
 * program counts as 0 nodes, and i must be a valid cell index.
 */
#include "ui/logo_window.h"

#include <QString>

QString LogoCellToolTip(const LogoWindow* record, int i) {
    const Lifer& lifer = record->cur_pop->lifers[i];
    const bool live = record->marks[i] & kLiveMark;
    return QStringLiteral("Turtle %1%2\nFitness %3 (scaled %4)\n%5 nodes")
        .arg(i)
        .arg(live ? QString() : QStringLiteral(", retired"))
        .arg(lifer.fitness, 0, 'f', 4)
        .arg(lifer.scaled_fitness, 0, 'f', 4)
        .arg(lifer.program ? count_nodes(lifer.program) : 0);
}
