#pragma once
// The main window's one-line status line.

#include <QWidget>
#include <cstddef>

namespace zorvane {

inline constexpr std::size_t kStatusTextMax = 255;

// Puts text (at most kStatusTextMax bytes) on the status line; null only repaints.
void SetStatusText(const char* text);
const char* status_text(); // "Ready." until a text is set

// The band the text is drawn in: the client rectangle less 4 pixels on the
// left and right, 17 pixels high, its lower edge 2 pixels above the bottom.
QRect StatusRect(const QRect& client);

// Paints status_text() in StatusRect: one line, bottom-aligned, "&" as it is.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);
    ~StatusLine() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvane
