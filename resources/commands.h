#pragma once
// Every menu command, a row each: its id, its menu text with the shortcut
// text shown, and the keys that send it. The menus (menus.cpp) and every
// command window's keys are built from these rows; each window binds the ids
// it takes to its handlers (ui/command_table.h).

#include "resources/ids.h"

#include <iterator>

// A key that sends a command to whichever window has it.
struct CommandKey {
    enum Modifier { None, Ctrl, Alt, CtrlShift };
    Modifier modifier = None; // None: no key
    // Ctrl keys are virtual keys (a capital letter); Alt keys are the
    // characters typed.
    char key = 0;

    static constexpr CommandKey ctrl(char key) { return {Ctrl, key}; }
    static constexpr CommandKey ctrl_shift(char key) { return {CtrlShift, key}; }
    static constexpr CommandKey alt(char key) { return {Alt, key}; }
};

struct CommandRow {
    int id;
    // "\t" parts the shortcut text shown off. The texts are the program's
    // own, "Ctl+E" beside "Ctrl+H".
    const char* text;
    // The keys that send id, the one the text shows first. A row whose text
    // shows another row's key has none: that key's command does the same in
    // the windows that show this row.
    CommandKey keys[2] = {};
    bool grayed = false; // never enabled
    // The one menu this row is for, where that menu shows id with a text of
    // its own; 0: any menu that lists id.
    int menu = 0;
};

inline constexpr bool kGrayed = true;

inline constexpr CommandRow kCommandRows[] = {
    // The main window's.
    {res::kCmdNewPopulation, "&New Population...\tCtl+N", {CommandKey::ctrl('N')}},
    {res::kCmdOpenSession, "&Open Session..."},
    {res::kCmdExit, "E&xit\tCtl+Q", {CommandKey::ctrl('Q')}},
    {res::kCmdAbout, "&About ...", {CommandKey::alt('/'), CommandKey::alt('?')}},
    // The population window's; Ctrl+N sends the main window's New Population.
    {res::kCmdLogoNewPopulation, "&New Population...\tCtrl+N"},
    {res::kCmdEvolve, "&Evolve Population\tCtl+E", {CommandKey::ctrl('E')}},
    {res::kCmdRevert, "&Revert Population\tCtl+R", {CommandKey::ctrl('R')}},
    {res::kCmdEvolveFive, "Evolve Five Generations\tCtl+F", {CommandKey::ctrl('F')}},
    {res::kCmdAllRetire, "&All Turtles Retire\tCtl+K", {CommandKey::ctrl('K')}},
    {res::kCmdAllLive, "All Turtles &Live\tCtl+L", {CommandKey::ctrl('L')}},
    {res::kCmdEditTurtle, "E&dit Turtle\tCtl+D", {CommandKey::ctrl('D')}},
    {res::kCmdMutate, "&Mutate Turtle\tCtl+M", {CommandKey::ctrl('M')}},
    {res::kCmdLoadTurtle, "&Load Turtle...\tCtl+O", {CommandKey::ctrl('O')}},
    {res::kCmdSaveTurtle, "&Save Turtle...\tCtl+S", {CommandKey::ctrl('S')}},
    {res::kCmdSaveTurtleEps, "Save Turtle EPS..."},
    {res::kCmdSaveTurtleMetafile, "Save Turtle Meta&file"},
    {res::kCmdSaveTurtlePng, "Save Turtle PN&G..."},
    {res::kCmdSaveTurtleSvg, "Save Turtle S&VG..."},
    {res::kCmdSavePopulation, "&Save Population..."},
    {res::kCmdLoadPopulation, "L&oad Population..."},
    {res::kCmdSaveTimelapse, "Save Timelapse..."},
    {res::kCmdHistory, "&History...\tCtrl+H", {CommandKey::ctrl('H')}},
    {res::kCmdLineage, "&Lineage...\tCtrl+G", {CommandKey::ctrl('G')}},
    {res::kCmdSaveGallery, "Save Gallery..."},
    {res::kCmdPrintTurtle, "&Print Turtle\tCtl+P", {CommandKey::ctrl('P')}},
    // Ctrl+W sends the editor's Close.
    {res::kCmdCloseWindow, "&Close Window\tCtrl+W"},
    {res::kCmdUndo, "&Undo\tCtrl+Z", {CommandKey::ctrl('Z')}},
    {res::kCmdRedo, "&Redo\tCtrl+Shift+Z", {CommandKey::ctrl_shift('Z'), CommandKey::ctrl('Y')}},
    {res::kCmdCut, "Cut", {CommandKey::ctrl('X')}, kGrayed},
    {res::kCmdCopy, "&Copy\tCtl+C", {CommandKey::ctrl('C')}},
    {res::kCmdPaste, "&Paste\tCtl+V", {CommandKey::ctrl('V')}},
    {res::kCmdDelete, "Delete", {}, kGrayed},
    {res::kCmdKeepFavourite, "Keep as &Favourite\tCtrl+B", {CommandKey::ctrl('B')}},
    // The editor's, besides Save Turtle EPS and Lineage.
    {res::kCmdPrintTurtle, "&Print Turtle...\tCtl+P", {}, false, res::kEngineMenu},
    {res::kCmdSaveTurtleAnimation, "Save Turtle &Animation..."},
    {res::kCmdClose, "&Close\tCtl+W", {CommandKey::ctrl('W')}},
};

// Where in kCommandRows the row of menu menu_id's item for command id is:
// the row for that menu, else the one for any menu; -1 when there is none.
// An index, not a pointer, so that the menus can be laid out at compile time
// under UndefinedBehaviorSanitizer too.
constexpr int find_command_row(int menu_id, int id) {
    int any_menu = -1;
    for (int i = 0; i < static_cast<int>(std::size(kCommandRows)); ++i) {
        const CommandRow& row = kCommandRows[i];
        if (row.id == id && row.menu == menu_id) {
            return i;
        }
        if (row.id == id && row.menu == 0) {
            any_menu = i;
        }
    }
    return any_menu;
}
