/*
 * Passes Qt's messages of every severity to the error log.
 */
#include "platform/qt_messages.h"

#include "programs/error_log.h"

#include <QString>

namespace zorvane {

namespace {

void write_to_error_log(QtMsgType, const QMessageLogContext&, const QString& message) {
    QString line = message;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The message is an argument, not the format, so a percent sign in it stays plain text.
    error_logf("Qt: %s\n", line.toLocal8Bit().constData());
}

} // namespace

QtMessageHandler log_qt_messages() {
    return qInstallMessageHandler(write_to_error_log);
}

} // namespace zorvane
