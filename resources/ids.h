#pragma once
// Resource and command ids. Menus, command rows, dialogs and handlers all name
// these; the numbers are the program's own and appear in no other place.

namespace res {

// Menus, accelerator table, icons
inline constexpr int kMainMenu = 109;
inline constexpr int kLogoMenu = 110;
inline constexpr int kEngineMenu = 134;
inline constexpr int kAcceleratorTable = 109;
inline constexpr int kIconAbout = 107;
inline constexpr int kIconSmall = 108;
inline constexpr int kIconLarge = 109;

// Dialogs
inline constexpr int kAboutDialog = 103;
inline constexpr int kAlertDialog = 130;
inline constexpr int kMetafileDialog = 131;
inline constexpr int kPrintPenDialog = 133;
inline constexpr int kPopulationDialog = 134;
inline constexpr int kImageSizeDialog = 135; // the size of a PNG or SVG export
inline constexpr int kQuestionDialog = 136;  // a question answered Yes or No

// String table
inline constexpr int kStrMainTitle = 110;
inline constexpr int kStrMainClass = 111;
inline constexpr int kStrLogoClass = 112;
inline constexpr int kStrLogoTitle = 113;
inline constexpr int kStrEngineClass = 114;
inline constexpr int kStrEngineTitle = 115;

// Commands
inline constexpr int kCmdOk = 1;     // IDOK: also every dialog's default button
inline constexpr int kCmdCancel = 2; // IDCANCEL: Escape, the close box, "Dismiss"
inline constexpr int kCmdYes = 6;
inline constexpr int kCmdNo = 7;
inline constexpr int kCmdAbout = 104;
inline constexpr int kCmdExit = 105;
inline constexpr int kCmdEvolve = 32771;
inline constexpr int kCmdAllRetire = 32772;
inline constexpr int kCmdAllLive = 32773;
inline constexpr int kCmdNewPopulation = 32774;
inline constexpr int kCmdCut = 32775;
inline constexpr int kCmdCopy = 32776;
inline constexpr int kCmdPaste = 32777;
inline constexpr int kCmdPrintTurtle = 32778;
inline constexpr int kCmdSavePopulation = 32779;
inline constexpr int kCmdLoadPopulation = 32780;
inline constexpr int kCmdDelete = 32781;
inline constexpr int kCmdSaveTurtle = 32784;
inline constexpr int kCmdSaveTurtleEps = 32785;
inline constexpr int kCmdSaveTurtleMetafile = 32786;
inline constexpr int kCmdLoadTurtle = 32787;
inline constexpr int kCmdRevert = 32788;
inline constexpr int kCmdMutate = 32789;
inline constexpr int kCmdClose = 32790;
inline constexpr int kCmdEditTurtle = 32791;
inline constexpr int kCmdEvolveFive = 32792;
inline constexpr int kCmdSaveTurtlePng = 32793;
inline constexpr int kCmdSaveTurtleSvg = 32794;
// The population window's own New Population and Close Window items.
inline constexpr int kCmdLogoNewPopulation = 32795;
inline constexpr int kCmdCloseWindow = 32796;
// The breeding session: its history, a lifer's lineage, a session reopened.
inline constexpr int kCmdHistory = 32810;
inline constexpr int kCmdLineage = 32811;
inline constexpr int kCmdOpenSession = 32812;
inline constexpr int kCmdUndo = 32813;
inline constexpr int kCmdRedo = 32814;
// Moving pictures: a turtle drawing itself, a session's line as a timelapse.
inline constexpr int kCmdSaveTurtleAnimation = 32820;
inline constexpr int kCmdSaveTimelapse = 32821;
inline constexpr int kAnimationDialog = 32822; // the size and duration of an animation
// Favourites and the gallery.
inline constexpr int kCmdKeepFavourite = 32830;
inline constexpr int kCmdSaveGallery = 32831;

// Controls of the message alert (130) and the question (136)
inline constexpr int kAlertText = 1004;

// Controls of the population settings dialog (134)
inline constexpr int kEditChildren = 1006;
inline constexpr int kEditDepth = 1007;
inline constexpr int kEditTurtles = 1009;
inline constexpr int kSliderForward = 1016;
inline constexpr int kSliderRepetitions = 1017;
inline constexpr int kSliderRepeats = 1018;
inline constexpr int kSliderColors = 1019;
inline constexpr int kSliderLoops = 1020;
inline constexpr int kSliderTurns = 1021;
inline constexpr int kSliderCrossover = 1022;
inline constexpr int kSliderMutation = 1023;
inline constexpr int kSliderFuncNode = 1024;
inline constexpr int kSliderColor = 1025;
inline constexpr int kSpinTurtles = 1026;
inline constexpr int kSpinChildren = 1027;
inline constexpr int kSpinDepth = 1028;

// Controls of the metafile (131) and print pen (133) dialogs
inline constexpr int kEditPenSize = 1011;
inline constexpr int kRadioLowMetric = 1012;
inline constexpr int kRadioHighMetric = 1013;
inline constexpr int kRadioLowEnglish = 1014;
inline constexpr int kRadioHighEnglish = 1015;
inline constexpr int kRadioText = 1016;

// Controls of the image size dialog (135)
inline constexpr int kEditImageWidth = 1030;
inline constexpr int kEditImageHeight = 1031;
inline constexpr int kImageSizeRange = 1032; // the sizes it takes

// Controls of the animation dialog (32822), with the image size's fields
inline constexpr int kEditAnimationDuration = 32823;
inline constexpr int kAnimationRange = 32824; // the sizes and durations it takes

// Controls of the turtle editor window
inline constexpr int kEngineRedraw = 1961;
inline constexpr int kEngineStepEdit = 1962;
inline constexpr int kEngineStepSlider = 1963;

} // namespace res
