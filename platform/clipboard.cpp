/*
 * Puts up to three kinds of content on the clipboard in one QMimeData and reads text back, both
 * only after clipboard_available agrees.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zorvane {

bool clipboard_available() {
    // The cast gives null without an application or with a plain QCoreApplication, and clipboard()
    // is then not called.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::clipboard();
}

bool set_clipboard(const ClipboardContent& content) {
    if (!clipboard_available()) {
        return false;
    }
    auto* data = new QMimeData;
    if (!content.text.empty()) {
        data->setText(
            QString::fromUtf8(content.text.data(), static_cast<qsizetype>(content.text.size())));
    }
    if (!content.emf.empty()) {
        const QByteArray bytes(reinterpret_cast<const char*>(content.emf.data()),
                               static_cast<qsizetype>(content.emf.size()));
        // The same bytes go under each type name, since a reader looks only for the names it
        // knows.
        for (const char* type : kEmfMimeTypes) {
            data->setData(QString::fromLatin1(type), bytes);
        }
    }
    if (!content.image.isNull()) {
        data->setImageData(content.image);
    }
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it now
    return true;
}

std::optional<std::string> clipboard_text() {
    if (!clipboard_available()) {
        return std::nullopt;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

} // namespace zorvane
