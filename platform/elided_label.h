#pragma once
// A one-line label that never holds its layout wider than it is given: a
// text too long for its width is cut with "…", and the whole of it becomes
// the tooltip.

#include <QLabel>

namespace zorvane {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void set_whole_text(const QString& text);
    const QString& whole_text() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString whole_;
};

} // namespace zorvane
