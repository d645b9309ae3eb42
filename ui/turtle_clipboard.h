#pragma once
// Copy and Paste of a population window: a program goes on the clipboard as
// its text and its picture; text comes back as a program for the selected
// lifer.

#include "interp/turtle.h"
#include "programs/expr_node.h"

class QWidget;

namespace zorvane {

class PopulationWindow;

// The raster flavour of a copied picture: stretched over a square, as the
// metafile flavour is.
inline constexpr int kClipboardImageSide = 512;

// Puts program's text (when it could be made), its metafile and its image on
// the clipboard; false, after an alert, when there is no clipboard.
bool copy_turtle(QWidget* owner, const TurtleStart& start, const ExprNode* program);

// Reads the clipboard's text as a program and puts it in place of the
// window's selected lifer's; alerts over the window when the text holds
// none. No text: nothing.
void paste_turtle(PopulationWindow& window);

} // namespace zorvane
