/*
 * Keeps one process-wide status text and shows it in the widgets that want it. Setting it copies
 * the text into a fixed buffer and schedules a repaint of each registered StatusLine, which reads
 * the buffer when it paints. The overload with an owner also hands the text to the WindowStatusBar
 * of the owner's window. A StatusLine enters a shared list when built and leaves it when
 * destroyed, so the list never holds a dead widget.
 */
#include "platform/status_line.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <cstring>
#include <vector>

namespace zorvane {

namespace {

char g_status_text[kStatusTextMax + 1] = "Ready.";

std::vector<StatusLine*>& status_lines() {
    static std::vector<StatusLine*> lines;
    return lines;
}

// The status bar of owner's window, when it has one.
WindowStatusBar* status_bar_of(const QWidget* owner) {
    // Only direct children of the window count, so a bar inside a nested dialog is not taken for
    // the window's own.
    return owner
               ? owner->window()->findChild<WindowStatusBar*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace

void SetStatusText(const char* text) {
    if (text) {
        std::strncpy(g_status_text, text, kStatusTextMax);
        // strncpy writes no terminator when text fills all 255 bytes.
        g_status_text[kStatusTextMax] = '\0';
    }
    for (StatusLine* line : status_lines()) {
        line->update(StatusRect(line->rect()));
    }
}

void SetStatusText(const QWidget* owner, const char* text) {
    SetStatusText(text);
    if (WindowStatusBar* bar = status_bar_of(owner); bar && text) {
        bar->showMessage(QString::fromUtf8(text), WindowStatusBar::kTextMs);
    }
}

void show_file_used(const QWidget* owner, const std::string& path) {
    if (WindowStatusBar* bar = status_bar_of(owner)) {
        bar->set_file(path);
    }
}

const char* status_text() {
    return g_status_text;
}

QRect StatusRect(const QRect& client) {
    // A client 30 pixels high from top 0 gives bottom 28, so the band covers rows 11 to 27.
    const int bottom = client.top() + client.height() - 2; // exclusive
    return QRect(client.left() + 4, bottom - 17, client.width() - 8, 17);
}

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("status_line"));
    status_lines().push_back(this);
}

StatusLine::~StatusLine() {
    std::erase(status_lines(), this);
}

void StatusLine::paintEvent(QPaintEvent*) {
    if (g_status_text[0] == '\0') {
        return;
    }
    QPainter painter(this);
    painter.drawText(StatusRect(rect()), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     QString::fromUtf8(g_status_text));
}

WindowStatusBar::WindowStatusBar(QWidget* parent)
    : QStatusBar(parent), file_(new QLabel(QStringLiteral("No file"), this)) {
    setObjectName(QStringLiteral("window_status_bar"));
    file_->setObjectName(QStringLiteral("status_file"));
    addPermanentWidget(file_);
}

void WindowStatusBar::set_file(const std::string& path) {
    const QString whole = QString::fromStdString(path);
    file_->setText(QFileInfo(whole).fileName());
    // Compared before the tooltip is replaced, so that saving to the same path again emits
    // nothing.
    const bool changed = file_->toolTip() != whole;
    file_->setToolTip(whole);
    if (changed) {
        emit file_changed(whole);
    }
}

QString WindowStatusBar::file_text() const {
    return file_->text();
}

QString WindowStatusBar::file_tool_tip() const {
    return file_->toolTip();
}

} // namespace zorvane
