#include "platform/status_line.h"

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

} // namespace

void SetStatusText(const char* text) {
    if (text) {
        std::strncpy(g_status_text, text, kStatusTextMax);
        g_status_text[kStatusTextMax] = '\0';
    }
    for (StatusLine* line : status_lines()) {
        line->update(StatusRect(line->rect()));
    }
}

const char* status_text() {
    return g_status_text;
}

QRect StatusRect(const QRect& client) {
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

} // namespace zorvane
