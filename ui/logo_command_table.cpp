#include "resources/ids.h"
#include "ui/logo_commands.h"

namespace {

// The editor's redraw id reaches this window too and is swallowed.
void swallow(LogoWindow*) {}

constexpr LogoCommandEntry kCommands[] = {
    {res::kEngineRedraw, swallow},
};

} // namespace

bool LogoCommand(LogoWindow* record, int id) {
    for (const LogoCommandEntry& entry : kCommands) {
        if (entry.id == id) {
            entry.handler(record);
            return true;
        }
    }
    return false;
}
