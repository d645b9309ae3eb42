/*
 * Keeps a constant table of ids and texts and scans it from the top for an id; the texts are
 * string literals, so the pointers given out stay valid for the whole run.
 */
#include "resources/strings.h"

#include "resources/ids.h"

namespace {

struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {res::kStrMainTitle, "Zorvane Main Window"}, {res::kStrMainClass, "MainWindow"},
    {res::kStrLogoClass, "LogoWindowCls"},       {res::kStrLogoTitle, "Zorvane Logo Window"},
    {res::kStrEngineClass, "EngineWindowCls"},   {res::kStrEngineTitle, "Turtle Editor"},
};

} // namespace

const char* load_string(int id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return nullptr;
}
