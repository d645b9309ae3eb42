#pragma once
// An up-down control: two arrow buttons beside a buddy edit field. Like the
// platform's control with its default range (100 down to 0), the up arrow
// proposes a change of -1 and the down arrow +1; what the change does to the
// buddy is the dialog's business.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace zorvane {

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(bool arrow_keys, QWidget* parent = nullptr);

    void set_buddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return qobject_cast<QLineEdit*>(buddy_.data()); }

    void press_up();
    void press_down();

signals:
    void delta_proposed(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool arrow_keys_;
    QToolButton* up_;
    QToolButton* down_;
    // As a QObject: the filter sees the buddy's last events while it is being
    // destroyed, when it is no QLineEdit any more.
    QPointer<QObject> buddy_;
};

} // namespace zorvane
