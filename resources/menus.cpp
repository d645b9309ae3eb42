/*
 * Builds the menu tables at compile time and finds one by id at run time. Lists of command ids
 * become arrays of MenuItem through menu_items, the arrays are gathered into popups, and the
 * popups into kMenus, which find_menu searches. Popups and menus hold spans, which own nothing, so
 * the arrays behind them are constants at namespace scope that last as long as the program. The
 * pointers find_menu gives out therefore stay valid throughout.
 */
#include "resources/menus.h"

#include "resources/commands.h"

#include <array>
#include <cstddef>

namespace {

// A separator in a menu's list of command ids.
constexpr int kSeparator = 0;

// The items of a popup of menu menu_id, from its command ids in order; a
// command without its row does not compile.
template <std::size_t N>
consteval std::array<MenuItem, N> menu_items(int menu_id, const int (&ids)[N]) {
    std::array<MenuItem, N> items{};
    for (std::size_t i = 0; i < N; ++i) {
        // Tested before the lookup, so that 0 is never searched for as a command. In kMainFileIds
        // the third id is 0: items[2] becomes the separator and Exit still lands in items[3].
        if (ids[i] == kSeparator) {
            items[i] = {nullptr, 0, false};
            continue;
        }
        const int row = find_command_row(menu_id, ids[i]);
        // A throw reached during constant evaluation is an error of compilation, so a negative row
        // stops the build here and is never used as an index.
        if (row < 0) {
            throw "a menu item without a command row";
        }
        items[i] = {kCommandRows[row].text, kCommandRows[row].id, kCommandRows[row].grayed};
    }
    return items;
}

constexpr int kMainFileIds[] = {res::kCmdNewPopulation, res::kCmdOpenSession, kSeparator,
                                res::kCmdExit};
constexpr int kMainHelpIds[] = {res::kCmdAbout};
constexpr auto kMainFile = menu_items(res::kMainMenu, kMainFileIds);
constexpr auto kMainHelp = menu_items(res::kMainMenu, kMainHelpIds);
constexpr MenuPopup kMainPopups[] = {{"&File", kMainFile}, {"&Help", kMainHelp}};

constexpr int kLogoFileIds[] = {
    res::kCmdLogoNewPopulation,
    kSeparator,
    res::kCmdEvolve,
    res::kCmdRevert,
    res::kCmdEvolveFive,
    kSeparator,
    res::kCmdAllRetire,
    res::kCmdAllLive,
    kSeparator,
    res::kCmdEditTurtle,
    res::kCmdMutate,
    kSeparator,
    res::kCmdLoadTurtle,
    res::kCmdSaveTurtle,
    res::kCmdSaveTurtleEps,
    res::kCmdSaveTurtleMetafile,
    res::kCmdSaveTurtlePng,
    res::kCmdSaveTurtleSvg,
    kSeparator,
    res::kCmdSavePopulation,
    res::kCmdLoadPopulation,
    res::kCmdSaveTimelapse,
    kSeparator,
    res::kCmdHistory,
    res::kCmdLineage,
    res::kCmdSaveGallery,
    kSeparator,
    res::kCmdPrintTurtle,
    kSeparator,
    res::kCmdCloseWindow,
};
constexpr int kLogoEditIds[] = {
    res::kCmdUndo,  res::kCmdRedo,   kSeparator, res::kCmdCut,           res::kCmdCopy,
    res::kCmdPaste, res::kCmdDelete, kSeparator, res::kCmdKeepFavourite,
};
constexpr auto kLogoFile = menu_items(res::kLogoMenu, kLogoFileIds);
constexpr auto kLogoEdit = menu_items(res::kLogoMenu, kLogoEditIds);
constexpr MenuPopup kLogoPopups[] = {{"&File", kLogoFile}, {"Edit", kLogoEdit}};

constexpr int kEngineFileIds[] = {
    res::kCmdPrintTurtle, res::kCmdSaveTurtleEps, res::kCmdSaveTurtleAnimation,
    kSeparator,           res::kCmdLineage,       kSeparator,
    res::kCmdClose,
};
constexpr auto kEngineFile = menu_items(res::kEngineMenu, kEngineFileIds);
constexpr MenuPopup kEnginePopups[] = {{"File", kEngineFile}};

constexpr MenuResource kMenus[] = {
    {res::kMainMenu, kMainPopups},
    {res::kLogoMenu, kLogoPopups},
    {res::kEngineMenu, kEnginePopups},
};

} // namespace

// The result points into kMenus itself, so the caller must not free it. Should two menus share an
// id, the first would win.
const MenuResource* find_menu(int id) {
    for (const MenuResource& menu : kMenus) {
        if (menu.id == id) {
            return &menu;
        }
    }
    return nullptr;
}
