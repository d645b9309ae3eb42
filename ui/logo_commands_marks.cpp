/*
 * Sets or clears the live bit of every mark, leaving the other bits as they are, and asks for one
 * repaint of the whole client.
 */
#include "ui/logo_command_handlers.h"

namespace {

void mark_all(LogoWindow* record, bool live) {
    for (std::uint16_t& mark : record->marks) {
        mark = live ? (mark | kLiveMark) : (mark & ~kLiveMark);
    }
    LogoInvalidate(record);
}

} // namespace

void LogoAllRetire(LogoWindow* record) {
    mark_all(record, false);
}

void LogoAllLive(LogoWindow* record) {
    mark_all(record, true);
}
