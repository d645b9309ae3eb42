/*
 * Describes each dialog as constant data: an array of control rows, and one kDialogs row that adds
 * the id, title, size and font and points at that array. find_dialog looks a dialog up by id and
 * returns a pointer into the table, valid for the whole run. Adding a dialog takes an id, a
 * control array and a kDialogs row; without that last row the lookup cannot find it.
 */
#include "resources/dialogs.h"

#include "resources/ids.h"

namespace {

using C = ControlClass;
constexpr int kNone = kNoControlId;
// Shared by all the edit fields; the scroll style lets a text run on past the width of its box.
constexpr unsigned kEditStyle = kStyleBorder | kStyleTabStop | kStyleAutoHScroll;
constexpr unsigned kSliderStyle = kStyleAutoTicks | kStyleToolTips | kStyleTabStop;

// ZORVANE_VERSION must expand to a string literal, because it is joined to the literal before it
// at compile time. The icon row is the only one to fill the last field, icon, which the others
// leave at 0.
constexpr DialogControl kAbout[] = {
    {kNone, C::Icon, nullptr, 14, 9, 21, 20, kStyleNone, res::kIconAbout},
    {kNone, C::Static, "Zorvane Version " ZORVANE_VERSION, 48, 8, 74, 9, kStyleNoPrefix},
    {kNone, C::Static, "Breeds turtle pictures by evolution.", 48, 28, 146, 8, kStyleNone},
    {res::kCmdOk, C::Button, "Dismiss", 186, 54, 38, 11, kStyleDefault | kStyleTabStop},
};

// The button reads "Dismiss" but sends kCmdOk, as in the About box. In the dialogs that also have
// an OK button, "Dismiss" sends kCmdCancel, so go by the id and not by the label.
constexpr DialogControl kAlert[] = {
    {res::kAlertText, C::Static, "Message...", 7, 7, 366, 37, kStyleSunken},
    {res::kCmdOk, C::Button, "Dismiss", 323, 51, 50, 14, kStyleDefault | kStyleTabStop},
};

// Laid out like kAlert, with the message under the same id, kAlertText, so code that sets the text
// by id can serve both. The answers come back as kCmdYes or kCmdNo, not as kCmdOk.
constexpr DialogControl kQuestion[] = {
    {res::kAlertText, C::Static, "Question...", 7, 7, 366, 37, kStyleSunken},
    {res::kCmdYes, C::Button, "Yes", 268, 51, 50, 14, kStyleDefault | kStyleTabStop},
    {res::kCmdNo, C::Button, "No", 323, 51, 50, 14, kStyleTabStop},
};

// The radio rows are 13 units apart, and the last ends at 65 + 10 = 75, inside the group box's
// lower edge at 3 + 77 = 80. A sixth row at 78 would need a taller box, and the buttons at 89
// moved down.
constexpr DialogControl kMetafile[] = {
    {res::kCmdOk, C::Button, "OK", 162, 89, 50, 14, kStyleDefault | kStyleTabStop},
    {res::kCmdCancel, C::Button, "Dismiss", 107, 89, 50, 14, kStyleTabStop},
    {kNone, C::Static, "PenSize", 17, 16, 27, 8, kStyleNone},
    {res::kEditPenSize, C::Edit, nullptr, 49, 14, 40, 14, kEditStyle},
    {kNone, C::GroupBox, "Map Mode", 102, 3, 109, 77, kStyleNone},
    {res::kRadioLowMetric, C::Radio, "Low Metric [ 0.1 mm ]", 107, 13, 102, 10, kStyleTabStop},
    {res::kRadioHighMetric, C::Radio, "High Metric [ 0.01 mm ]", 107, 26, 102, 10, kStyleTabStop},
    {res::kRadioLowEnglish, C::Radio, "Low English [ 0.01 in ]", 107, 39, 102, 10, kStyleTabStop},
    {res::kRadioHighEnglish, C::Radio, "High English [ 0.001 in ]", 107, 52, 102, 10,
     kStyleTabStop},
    {res::kRadioText, C::Radio, "Text [ unit = device pixel ]", 107, 65, 102, 10, kStyleTabStop},
};

// Shares kEditPenSize with the metafile dialog. A control id is unique only within its dialog:
// kRadioText and kSliderForward are both 1016.
constexpr DialogControl kPrintPen[] = {
    {res::kCmdOk, C::Button, "OK", 164, 4, 50, 15, kStyleDefault | kStyleTabStop},
    {res::kCmdCancel, C::Button, "Dismiss", 105, 4, 50, 15, kStyleTabStop},
    {kNone, C::Static, "Pen Width", 4, 6, 34, 8, kStyleNone},
    {res::kEditPenSize, C::Edit, nullptr, 39, 4, 40, 15, kEditStyle},
};

// The range line has an id, unlike the plain labels, so code can reach it. Its text repeats the
// limits as words only; nothing in this table enforces them.
constexpr DialogControl kImageSize[] = {
    {res::kCmdOk, C::Button, "OK", 164, 25, 50, 14, kStyleDefault | kStyleTabStop},
    {res::kCmdCancel, C::Button, "Dismiss", 105, 25, 50, 14, kStyleTabStop},
    {kNone, C::Static, "Width", 4, 7, 24, 8, kStyleNone},
    {res::kEditImageWidth, C::Edit, nullptr, 30, 5, 40, 14, kEditStyle},
    {kNone, C::Static, "Height", 78, 7, 24, 8, kStyleNone},
    {res::kEditImageHeight, C::Edit, nullptr, 104, 5, 40, 14, kEditStyle},
    {kNone, C::Static, "pixels", 150, 7, 30, 8, kStyleNone},
    {res::kImageSizeRange, C::Static, "Sides: 1 to 8192 pixels.", 4, 28, 98, 8, kStyleNone},
};

// Reuses the image size dialog's width and height ids, so code reading those two fields can serve
// both. The duration row moves the buttons 18 units down, from 25 to 43, and the range line sits
// below them at 62.
constexpr DialogControl kAnimation[] = {
    {res::kCmdOk, C::Button, "OK", 164, 43, 50, 14, kStyleDefault | kStyleTabStop},
    {res::kCmdCancel, C::Button, "Dismiss", 105, 43, 50, 14, kStyleTabStop},
    {kNone, C::Static, "Width", 4, 7, 24, 8, kStyleNone},
    {res::kEditImageWidth, C::Edit, nullptr, 30, 5, 40, 14, kEditStyle},
    {kNone, C::Static, "Height", 78, 7, 24, 8, kStyleNone},
    {res::kEditImageHeight, C::Edit, nullptr, 104, 5, 40, 14, kEditStyle},
    {kNone, C::Static, "pixels", 150, 7, 30, 8, kStyleNone},
    {kNone, C::Static, "Duration", 4, 25, 30, 8, kStyleNone},
    {res::kEditAnimationDuration, C::Edit, nullptr, 36, 23, 34, 14, kEditStyle},
    {kNone, C::Static, "seconds", 78, 25, 30, 8, kStyleNone},
    {res::kAnimationRange, C::Static, "Sides: 1 to 8192 pixels; 1 to 600 seconds.", 4, 62, 170, 8,
     kStyleNone},
};

// Each up-down row directly follows the edit row it stands beside, and no field names the pair, so
// keep them together. The trackbars all carry the text "Slider1"; only their ids tell them apart.
// Labels are right-aligned to a common edge: in Probabilities x + width is 44 in every row (11 +
// 33, 26 + 18), in Fitness Multipliers 209.
constexpr DialogControl kPopulation[] = {
    {kNone, C::GroupBox, "Population", 6, 5, 156, 87, kStyleNone},
    {kNone, C::Static, "# Turtles", 35, 21, 29, 8, kStyleNone},
    {res::kEditTurtles, C::Edit, nullptr, 68, 20, 59, 14, kEditStyle},
    {res::kSpinTurtles, C::UpDown, "Spin1", 129, 20, 10, 14, kStyleArrowKeys},
    {kNone, C::Static, "Max Children", 22, 45, 42, 8, kStyleNone},
    {res::kEditChildren, C::Edit, nullptr, 68, 43, 59, 14, kEditStyle},
    {res::kSpinChildren, C::UpDown, "Spin2", 129, 43, 10, 14, kStyleArrowKeys},
    {kNone, C::Static, "Max Depth", 28, 68, 36, 8, kStyleNone},
    {res::kEditDepth, C::Edit, nullptr, 68, 66, 59, 14, kEditStyle},
    {res::kSpinDepth, C::UpDown, "Spin3", 129, 66, 10, 14, kStyleArrowKeys},
    {kNone, C::GroupBox, "Probabilities", 6, 97, 156, 125, kStyleNone},
    {kNone, C::Static, "Crossover", 11, 112, 33, 8, kStyleRight},
    {res::kSliderCrossover, C::Trackbar, "Slider1", 44, 109, 116, 28, kSliderStyle},
    {kNone, C::Static, "Mutation", 15, 140, 29, 8, kStyleRight},
    {res::kSliderMutation, C::Trackbar, "Slider1", 44, 137, 116, 28, kSliderStyle},
    {kNone, C::Static, "FuncNode", 10, 168, 34, 8, kStyleRight},
    {res::kSliderFuncNode, C::Trackbar, "Slider1", 44, 165, 116, 28, kSliderStyle},
    {kNone, C::Static, "Color", 26, 196, 18, 8, kStyleRight},
    {res::kSliderColor, C::Trackbar, "Slider1", 44, 193, 116, 28, kSliderStyle},
    {kNone, C::GroupBox, "Fitness Multipliers", 169, 5, 199, 182, kStyleNone},
    {kNone, C::Static, "Forward", 181, 21, 28, 8, kStyleRight},
    {res::kSliderForward, C::Trackbar, "Slider1", 212, 17, 150, 28, kSliderStyle},
    {kNone, C::Static, "Turns", 190, 49, 19, 8, kStyleRight},
    {res::kSliderTurns, C::Trackbar, "Slider1", 212, 45, 150, 28, kSliderStyle},
    {kNone, C::Static, "Loops", 189, 77, 20, 8, kStyleRight},
    {res::kSliderLoops, C::Trackbar, "Slider1", 212, 73, 150, 28, kSliderStyle},
    {kNone, C::Static, "Colors", 189, 105, 20, 8, kStyleRight},
    {res::kSliderColors, C::Trackbar, "Slider1", 212, 101, 150, 28, kSliderStyle},
    {kNone, C::Static, "Repeats", 181, 132, 28, 8, kStyleRight},
    {res::kSliderRepeats, C::Trackbar, "Slider1", 212, 129, 150, 28, kSliderStyle},
    {kNone, C::Static, "Repititions", 175, 161, 34, 8, kStyleRight},
    {res::kSliderRepetitions, C::Trackbar, "Slider1", 212, 157, 150, 28, kSliderStyle},
    {res::kCmdCancel, C::Button, "Dismiss", 318, 192, 50, 14, kStyleTabStop},
    {res::kCmdOk, C::Button, "OK", 318, 212, 50, 14, kStyleDefault | kStyleTabStop},
};

// Columns are id, title, width, height, point size, resizable and controls. The span takes its
// length from the array, so a control row added above needs no count changed here. Only the
// population dialog can be resized.
constexpr DialogTemplate kDialogs[] = {
    {res::kAboutDialog, "About", 230, 71, 8, false, kAbout},
    {res::kAlertDialog, "Dialog", 380, 71, 8, false, kAlert},
    {res::kMetafileDialog, "Enhanced Metafile Mapping", 219, 110, 8, false, kMetafile},
    {res::kPrintPenDialog, "Print Pensize", 218, 23, 8, false, kPrintPen},
    {res::kPopulationDialog, "Population Description", 374, 233, 9, true, kPopulation},
    {res::kImageSizeDialog, "Image Size", 218, 44, 8, false, kImageSize},
    {res::kAnimationDialog, "Turtle Animation", 218, 74, 8, false, kAnimation},
    {res::kQuestionDialog, "Zorvane", 380, 71, 8, false, kQuestion},
};

} // namespace

// A linear search where the first match wins, so ids must be unique within kDialogs. They may
// equal ids of other kinds: 134 finds the population dialog here and is also kEngineMenu.
const DialogTemplate* find_dialog(int id) {
    for (const DialogTemplate& dialog : kDialogs) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}
