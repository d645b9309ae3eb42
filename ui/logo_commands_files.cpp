/*
 * The commands that work on one turtle check the selection before the file code is called, then
 * pass it the window, the program and, for the drawn formats, the turtle state. Loading runs the
 * other way: a loaded program goes into the selected lifer, a loaded population into the current
 * buffer, and the pictures are remade from it.
 */
#include "platform/cursor.h"
#include "ui/image_export.h"
#include "ui/logo_command_handlers.h"
#include "ui/logo_view.h"
#include "ui/metafile_export.h"
#include "ui/pop_files.h"
#include "ui/turtle_files.h"

namespace {

constexpr const char* kSelectToSave = "You must select a turtle to save.";

} // namespace

void LogoSaveTurtle(LogoWindow* record) {
    if (const ExprNode* program = LogoSelectedProgram(record, kSelectToSave)) {
        save_turtle_expr(record->hwnd, program);
    }
}

void LogoLoadTurtle(LogoWindow* record) {
    if (!LogoCheckSelection(record, "You must select a turtle to load into.")) {
        return;
    }
    // The loaded tree passes to LogoSetProgram, which frees it if the selection is out of range. A
    // null result leaves the old program in place.
    if (ExprNode* program = load_turtle_file(record->hwnd)) {
        LogoSetProgram(record, program);
    }
}

void LogoSaveTurtleEps(LogoWindow* record) {
    if (const ExprNode* program = LogoSelectedProgram(record, kSelectToSave)) {
        save_turtle_eps(record->hwnd, &record->turtle_state, program);
    }
}

void LogoSaveTurtleMetafile(LogoWindow* record) {
    if (const ExprNode* program = LogoSelectedProgram(record, kSelectToSave)) {
        save_turtle_metafile(record->hwnd, &record->turtle_state, program);
    }
}

void LogoSaveTurtlePng(LogoWindow* record) {
    if (const ExprNode* program = LogoSelectedProgram(record, kSelectToSave)) {
        save_turtle_image(record->hwnd, &record->turtle_state, program, ImageFormat::Png);
    }
}

void LogoSaveTurtleSvg(LogoWindow* record) {
    if (const ExprNode* program = LogoSelectedProgram(record, kSelectToSave)) {
        save_turtle_image(record->hwnd, &record->turtle_state, program, ImageFormat::Svg);
    }
}

void LogoSavePop(LogoWindow* record) {
    save_pop(record->hwnd, *record->cur_pop);
}

// Also after a cancelled dialog the pictures and statistics are made anew;
// marks and selection stay.
void LogoLoadPop(LogoWindow* record) {
    // While busy is 1 the grid is painted without the selection ring, also when a repaint happens
    // under the dialog.
    record->busy = 1;
    if (load_pop(record->hwnd, record->cur_pop)) {
        WaitCursor wait;
        LogoMakePopPicts(record);
        LogoInvalidate(record);
    }
    record->busy = 0;
}
