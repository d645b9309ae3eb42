#pragma once
// Dialog templates as data: every dialog of the program is built by platform/
// from one of these. Rectangles are in dialog units: x in quarters of the
// font's average character width, y in eighths of its height.

#include <span>

enum class ControlClass { Static, Edit, Button, GroupBox, Trackbar, UpDown, Radio, Icon };

enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleDefault = 1u << 0, // the default push button: Enter presses it
    kStyleTabStop = 1u << 1,
    kStyleBorder = 1u << 2,
    kStyleAutoHScroll = 1u << 3,
    kStyleRight = 1u << 4,     // right-aligned static text
    kStyleSunken = 1u << 5,    // static text with a sunken edge
    kStyleNoPrefix = 1u << 6,  // "&" shown as it is
    kStyleArrowKeys = 1u << 7, // up-down: the buddy's arrow keys step it
    kStyleAutoTicks = 1u << 8, // trackbar: tick marks at every tick step
    kStyleToolTips = 1u << 9,  // trackbar: shows its position while dragged
};

inline constexpr int kNoControlId = -1;

struct DialogControl {
    int id; // kNoControlId for labels, frames and icons
    ControlClass kind;
    const char* text;
    int x, y, width, height;
    unsigned style;
    int icon = 0; // icon resource of an Icon control
};

struct DialogTemplate {
    int id;
    const char* title;
    int width, height;
    int point_size; // of the dialog's font
    bool resizable;
    std::span<const DialogControl> controls;
};

// Null when no dialog has that id.
const DialogTemplate* find_dialog(int id);
