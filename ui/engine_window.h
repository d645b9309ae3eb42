#pragma once
// The turtle editor: one program shown large, fitted below a control band,
// within a step limit the user sets with the step field and "Redraw..." or
// with the step slider, which redraws as it moves. The window owns its own
// copy of the program, so nothing done to a population later reaches it.
//
// Step limits run from 0 to kMaxEditorSteps. The field takes digits only and
// is read without overflow: a longer number is held at kMaxEditorSteps, an
// empty field is 0. The slider runs from 0 to the steps the whole program
// takes (at most kMaxEditorSteps); a limit at or beyond that draws the whole
// program and puts the slider at its end.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QRect>
#include <cstdint>

class EngineWindowView;
class QLineEdit;
class QPaintDevice;
class QSlider;

inline constexpr std::int32_t kMaxEditorSteps = 10240 * 100;
inline constexpr int kEngineBandHeight = 38;
inline constexpr int kEngineDrawTop = 40;

struct EngineWindow {
    EngineWindowView* hwnd = nullptr;
    QLineEdit* step_edit = nullptr;
    QSlider* step_slider = nullptr;
    TurtleState turtle_state{};
    std::int32_t step_limit = static_cast<std::int32_t>(kDefaultMaxSteps);
    ExprTree program; // null only for a window made without one
};

// Opens (not yet shown) an editor that takes program over, or reports why it
// could not and returns null.
EngineWindowView* EngineWindowCreate(ExprTree program);

// What the step field's text asks for.
std::int32_t EngineStepsFromText(const char* text);

// The steps the whole program takes, at most kMaxEditorSteps.
std::int32_t EngineProgramSteps(const ExprNode* program);

// "Redraw...": the limit from the field, shown by the slider too.
void EngineRedraw(EngineWindow* record);
// A slider move: the limit from the slider, shown by the field too.
void EngineSlide(EngineWindow* record, int position);

// The band's frame and the picture below it, on a client of the given size.
void EnginePaint(EngineWindow* record, QPaintDevice* device, const QRect& area);

// Prints with the current step limit.
void EnginePrint(EngineWindow* record);
void EngineSaveEps(EngineWindow* record);

// Frees the record and its program.
void EngineDestroy(EngineWindow* record);
