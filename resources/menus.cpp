#include "resources/menus.h"

#include "resources/ids.h"

namespace {

constexpr MenuItem kSeparator{nullptr, 0, false};

constexpr MenuItem kMainFile[] = {
    {"&New Population...\tCtl+N", res::kCmdNewPopulation, false},
    {"&Open Session...", res::kCmdOpenSession, false},
    kSeparator,
    {"E&xit\tCtl+Q", res::kCmdExit, false},
};
constexpr MenuItem kMainHelp[] = {
    {"&About ...", res::kCmdAbout, false},
};
constexpr MenuPopup kMainPopups[] = {{"&File", kMainFile}, {"&Help", kMainHelp}};

constexpr MenuItem kLogoFile[] = {
    {"&New Population...\tCtrl+N", res::kCmdLogoNewPopulation, false},
    kSeparator,
    {"&Evolve Population\tCtl+E", res::kCmdEvolve, false},
    {"&Revert Population\tCtl+R", res::kCmdRevert, false},
    {"Evolve Five Generations\tCtl+F", res::kCmdEvolveFive, false},
    kSeparator,
    {"&All Turtles Retire\tCtl+K", res::kCmdAllRetire, false},
    {"All Turtles &Live\tCtl+L", res::kCmdAllLive, false},
    kSeparator,
    {"E&dit Turtle\tCtl+D", res::kCmdEditTurtle, false},
    {"&Mutate Turtle\tCtl+M", res::kCmdMutate, false},
    kSeparator,
    {"&Load Turtle...\tCtl+O", res::kCmdLoadTurtle, false},
    {"&Save Turtle...\tCtl+S", res::kCmdSaveTurtle, false},
    {"Save Turtle EPS...", res::kCmdSaveTurtleEps, false},
    {"Save Turtle Meta&file", res::kCmdSaveTurtleMetafile, false},
    {"Save Turtle PN&G...", res::kCmdSaveTurtlePng, false},
    {"Save Turtle S&VG...", res::kCmdSaveTurtleSvg, false},
    kSeparator,
    {"&Save Population...", res::kCmdSavePopulation, false},
    {"L&oad Population...", res::kCmdLoadPopulation, false},
    {"Save Timelapse...", res::kCmdSaveTimelapse, false},
    kSeparator,
    {"&History...\tCtrl+H", res::kCmdHistory, false},
    {"&Lineage...\tCtrl+G", res::kCmdLineage, false},
    {"Save Gallery...", res::kCmdSaveGallery, false},
    kSeparator,
    {"&Print Turtle\tCtl+P", res::kCmdPrintTurtle, false},
    kSeparator,
    {"&Close Window\tCtrl+W", res::kCmdCloseWindow, false},
};
constexpr MenuItem kLogoEdit[] = {
    {"&Undo\tCtrl+Z", res::kCmdUndo, false},
    {"&Redo\tCtrl+Shift+Z", res::kCmdRedo, false},
    kSeparator,
    {"Cut", res::kCmdCut, true},
    {"&Copy\tCtl+C", res::kCmdCopy, false},
    {"&Paste\tCtl+V", res::kCmdPaste, false},
    {"Delete", res::kCmdDelete, true},
    kSeparator,
    {"Keep as &Favourite\tCtrl+B", res::kCmdKeepFavourite, false},
};
constexpr MenuPopup kLogoPopups[] = {{"&File", kLogoFile}, {"Edit", kLogoEdit}};

constexpr MenuItem kEngineFile[] = {
    {"&Print Turtle...\tCtl+P", res::kCmdPrintTurtle, false},
    {"Save Turtle EPS...", res::kCmdSaveTurtleEps, false},
    {"Save Turtle &Animation...", res::kCmdSaveTurtleAnimation, false},
    kSeparator,
    {"&Lineage...\tCtrl+G", res::kCmdLineage, false},
    kSeparator,
    {"&Close\tCtl+W", res::kCmdClose, false},
};
constexpr MenuPopup kEnginePopups[] = {{"File", kEngineFile}};

constexpr MenuResource kMenus[] = {
    {res::kMainMenu, kMainPopups},
    {res::kLogoMenu, kLogoPopups},
    {res::kEngineMenu, kEnginePopups},
};

} // namespace

const MenuResource* find_menu(int id) {
    for (const MenuResource& menu : kMenus) {
        if (menu.id == id) {
            return &menu;
        }
    }
    return nullptr;
}
