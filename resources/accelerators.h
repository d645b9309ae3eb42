#pragma once
// The one accelerator table (109): keys that send a command to whichever
// window has the key.

#include <span>

struct Accelerator {
    enum Modifier { Ctrl, Alt, CtrlShift };
    Modifier modifier;
    // Ctrl entries are virtual keys (a capital letter); Alt entries are the
    // characters typed.
    char key;
    int command;
};

std::span<const Accelerator> accelerator_table();
