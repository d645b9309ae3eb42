// Keep as Favourite and Save Gallery in the population window: the star in
// the cell's frame, the status texts, the session file and the site.

#include "platform/favourite_star.h"
#include "resources/ids.h"
#include "session_fixture.h"
#include "ui/history_window.h"
#include "ui/lineage_window.h"
#include "ui/population_view.h"
#include "ui/population_window.h"

#include <QImage>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace zorvane;

// Repaints at once, so that the image shows the state after the last command and not a pending
// one. The fixed format lets images be compared directly.
QImage client_image(PopulationWindow* window) {
    window->view()->viewport()->repaint();
    return window->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of the star's box that show its colour.
int star_pixels(const QImage& image, const QRect& cell) {
    // Counts yellowish pixels: strong red and green with little blue. The box comes from
    // favourite_star_rect(), so the count follows the star if its place changes. QRect's bottom()
    // and right() are the last row and column inside, hence the <= in both loops.
    int count = 0;
    const QRect star = favourite_star_rect(cell);
    for (int y = star.top(); y <= star.bottom(); ++y) {
        for (int x = star.left(); x <= star.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() > 100 && c.blue() < 100 ? 1 : 0;
        }
    }
    return count;
}

// Adds nothing to the session fixture; it only gives these tests a suite name of their own.
class FavouritesWindowTest : public SessionTest {};

TEST_F(FavouritesWindowTest, CtrlBKeepsTheSelectedTurtleWithAStarOutsideItsPictureAndLetsItGo) {
    open_window();
    // One Evolve makes this generation 1, so a status text or record that left the number at 0
    // would be noticed.
    ASSERT_TRUE(choose(res::kCmdEvolve));
    click_cell(7);
    const QRect cell = window_->cell_rect(7);
    // Taken after the click, so that the selection's frame is in both images and the star is the
    // only difference to look for.
    const QImage before = client_image(window_);
    const double fitness = window_->cur_pop()->lifers[7].fitness;
    // The baseline: no pixel of the unmarked cell may pass the colour test, or the counts below
    // would prove nothing.
    EXPECT_EQ(star_pixels(before, cell), 0);

    press(window_, Qt::Key_B);
    EXPECT_STREQ(status_text(), "Kept turtle 7 of generation 1 as a favourite.");
    const QImage kept = client_image(window_);
    EXPECT_GT(star_pixels(kept, cell), 10);
    const QRect picture = cell.adjusted(1, 1, -1, -1); // inside the frame on the cell's edge
    EXPECT_EQ(kept.copy(picture), before.copy(picture));
    // The neighbouring cell must stay without a star, so the mark belongs to the kept turtle
    // alone.
    EXPECT_EQ(star_pixels(kept, window_->cell_rect(6)), 0);
    EXPECT_EQ(window_->cur_pop()->lifers[7].fitness, fitness);
    // Reads the session file while the window is still open: the favourite must already be
    // written, not held back until closing.
    SessionFile file(only_session());
    const std::vector<FavouriteRecord> favourites = file.reader().favourites();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0].generation, 1);
    EXPECT_EQ(favourites[0].lifer, 7);
    EXPECT_EQ(*favourites[0].program, program_text(window_->cur_pop()->lifers[7].program));

    // The same command works as a switch: on a turtle already kept, it lets it go.
    ASSERT_TRUE(choose(res::kCmdKeepFavourite));
    EXPECT_STREQ(status_text(), "Let go of turtle 7 of generation 1.");
    EXPECT_EQ(star_pixels(client_image(window_), cell), 0);
    // Undo gives the star back.
    ASSERT_TRUE(choose(res::kCmdUndo));
    EXPECT_GT(star_pixels(client_image(window_), cell), 10);
}

TEST_F(FavouritesWindowTest, KeepingAskForASelectionFirst) {
    open_window();
    answer();
    ASSERT_TRUE(choose(res::kCmdKeepFavourite));
    EXPECT_EQ(alerts, std::vector<std::string>{"You must select a turtle to keep."});
    // The refusal must leave no trace in the session either, not just show its alert.
    SessionFile file(only_session());
    EXPECT_TRUE(file.reader().favourites().empty());
}

TEST_F(FavouritesWindowTest, SaveGalleryWritesTheSessionIntoTheChosenFolder) {
    open_window();
    // Nothing has been bred yet, so the favourite belongs to generation 0, the number the page and
    // link names below are built from.
    click_cell(3);
    press(window_, Qt::Key_B);
    const std::string folder = data_.file("gallery");
    // The folder must exist beforehand, as the request is for choosing a folder and not for naming
    // a new file.
    std::filesystem::create_directory(folder);
    answer_files({folder});
    ASSERT_TRUE(choose(res::kCmdSaveGallery));
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_EQ(file_requests[0].kind, FileDialogRequest::Folder);
    EXPECT_EQ(status_text(), "Saved the gallery in '" + folder + "'.");
    const std::string index = read_file(folder + "/index.html");
    // The index must link the favourite's image to its place on its generation's page.
    EXPECT_NE(index.find("href=\"generation-0.html#lifer-3\"><img"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder + "/generation-0.html"));
}

TEST_F(FavouritesWindowTest, HistoryListsTheFavouritesAndOpensEachInAnEditorThatTracesIt) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    click_cell(7);
    press(window_, Qt::Key_B);
    // Saved as text, because the next Evolve replaces the shown generation and this program must
    // be recognised later in the editor.
    const std::string kept = program_text(window_->cur_pop()->lifers[7].program);
    ASSERT_TRUE(choose(res::kCmdEvolve));
    click_cell(2);
    press(window_, Qt::Key_B);
    ASSERT_TRUE(choose(res::kCmdHistory));
    // The cast gives null if the window is missing or of another type, which the assertion catches
    // before the list is used.
    auto* history = qobject_cast<HistoryWindow*>(window_->history_window());
    ASSERT_NE(history, nullptr);
    QTreeWidget* list = history->favourites_list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Column 0 holds the generation and column 1 the lifer, listed in the order they were kept.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "7");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2");
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());

    // Letting one go reaches the list with the next write.
    ASSERT_TRUE(choose(res::kCmdKeepFavourite));
    EXPECT_EQ(list->topLevelItemCount(), 1);

    history->open_favourite(0);
    ASSERT_EQ(editor_windows().size(), 1u);
    EditorWindow* editor = editor_windows()[0];
    EXPECT_EQ(program_text(editor->program()), kept);
    QAction* lineage = menu_action(editor, res::kEngineMenu, res::kCmdLineage);
    ASSERT_NE(lineage, nullptr);
    // The menu is not opened here, so its commands are brought up to date by hand before their
    // state is read.
    editor->update_command_states();
    ASSERT_TRUE(lineage->isEnabled());
    lineage->trigger();
    ASSERT_EQ(lineage_windows().size(), 1u);
    // The first tile of the first row is the traced turtle itself; it must carry the favourite's
    // generation and number, not those of the generation now shown.
    const LineageWindow::Tile& traced = lineage_windows()[0]->rows().front().front();
    EXPECT_EQ(traced.generation, 1);
    EXPECT_EQ(traced.lifer, 7);
}

// An editor opened with Edit Turtle holds just a copy of the program, unlike one opened from the
// favourites list, so there is nothing to trace and Lineage stays greyed.
TEST_F(FavouritesWindowTest, AnEditorOfNoSessionLiferHasNoLineage) {
    open_window();
    click_cell(1);
    ASSERT_TRUE(choose(res::kCmdEditTurtle));
    ASSERT_EQ(editor_windows().size(), 1u);
    EditorWindow* editor = editor_windows()[0];
    editor->update_command_states();
    EXPECT_FALSE(menu_action(editor, res::kEngineMenu, res::kCmdLineage)->isEnabled());
}

} // namespace
