#pragma once
// The main window's one-line status line, and the status bar a window of its
// own shows the texts in.

#include <QStatusBar>
#include <QWidget>
#include <cstddef>
#include <string>

class QLabel;

namespace zorvane {

inline constexpr std::size_t kStatusTextMax = 255;

// Puts text (at most kStatusTextMax bytes) on the status line; null only repaints.
void SetStatusText(const char* text);
const char* status_text(); // "Ready." until a text is set
// The same, and shown too on the status bar of owner's window when it has a
// WindowStatusBar: a window covering the main window still shows what its
// commands report.
void SetStatusText(const QWidget* owner, const char* text);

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

// A window's own status bar: the status texts its commands report come and
// go in its message area, over whatever the window puts there itself; at its
// right end it always names the file the window last saved or loaded.
class WindowStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit WindowStatusBar(QWidget* parent = nullptr);
    // How long a text stays before the window's own widgets show again.
    static constexpr int kTextMs = 15000;

    // The file's name, its whole path as the tooltip.
    void set_file(const std::string& path);
    QString file_text() const;
    QString file_tool_tip() const;

signals:
    // set_file named another file.
    void file_changed(const QString& path);

private:
    QLabel* file_;
};

// Tells the status bar of owner's window, if it has one, that the window
// saved or loaded path.
void show_file_used(const QWidget* owner, const std::string& path);

} // namespace zorvane
