#pragma once
// Icons and type names for file dialogs, guessed from the file's name alone.
// Qt's own provider reads a file's first bytes to guess its type, and that
// read never returns on a FIFO with no writer or on /proc/kmsg: a dialog that
// merely lists such a file would freeze the program.

#include <QFileIconProvider>

namespace zorvane {

class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider every file dialog and file-name completer of ours uses.
NameOnlyIconProvider* name_only_icon_provider();

// Gives every file system model below root (a dialog, say) that provider.
void use_name_only_icons(QObject& root);

// While it lives, every file dialog that Qt opens by itself (the print
// dialog's "..." button) gets the provider too.
class NameOnlyIconsForQtDialogs : public QObject {
public:
    NameOnlyIconsForQtDialogs();
    ~NameOnlyIconsForQtDialogs() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zorvane
