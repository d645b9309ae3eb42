#include "platform/name_only_icon_provider.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace zorvane {

namespace {

// Devices and pipes are told apart by the file's status, the rest by name.
QMimeType type_by_name(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) {
        return icon(Drive);
    }
    if (info.isDir()) {
        return icon(Folder);
    }
    const QMimeType mime = type_by_name(info);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull()) {
        themed = QIcon::fromTheme(mime.genericIconName());
    }
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) {
        return QFileIconProvider::type(info); // "Folder" or "Drive", without a read
    }
    const QMimeType mime = type_by_name(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

NameOnlyIconProvider* name_only_icon_provider() {
    static NameOnlyIconProvider provider;
    return &provider;
}

void use_name_only_icons(QObject& root) {
    for (QFileSystemModel* model : root.findChildren<QFileSystemModel*>()) {
        model->setIconProvider(name_only_icon_provider());
    }
}

NameOnlyIconsForQtDialogs::NameOnlyIconsForQtDialogs() {
    QCoreApplication::instance()->installEventFilter(this);
}

NameOnlyIconsForQtDialogs::~NameOnlyIconsForQtDialogs() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool NameOnlyIconsForQtDialogs::eventFilter(QObject* watched, QEvent* event) {
    // A dialog is polished before it shows, after its model is made and
    // before the model has listed a folder.
    if (event->type() == QEvent::Polish) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            dialog->setIconProvider(name_only_icon_provider());
        }
    }
    return false;
}

} // namespace zorvane
