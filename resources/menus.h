#pragma once
// Menu resources as data: popups of items, built into menu bars by platform/.
// Each item is a command's row (commands.h) laid out in its popup.

#include <span>

struct MenuItem {
    const char* text; // null for a separator; "\t" parts the shortcut text off
    int id;
    bool grayed;
};

struct MenuPopup {
    const char* title;
    std::span<const MenuItem> items;
};

struct MenuResource {
    int id;
    std::span<const MenuPopup> popups;
};

// Null when no menu has that id.
const MenuResource* find_menu(int id);
