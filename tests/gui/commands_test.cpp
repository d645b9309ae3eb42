// The population window's evolution commands through its menu and keys: the
// selection check, Evolve, Revert, the marks, Mutate and Evolve Five.

#include "command_fixture.h"
#include "evolve/fitness.h"
#include "interp/fitted_drawing.h"
#include "platform/painter_surface.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "resources/ids.h"
#include "tests/support/tree_builder.h"
#include "ui/editor_window.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// Drives the breeding commands by menu and by key, and compares program texts, cell pictures,
// marks and fitness from before and after. Each test starts with a fresh window in which no cell
// is selected. The window holds two population buffers: breeding fills the one not shown and swaps
// them, so a pointer taken from cur_pop() before Evolve names the parents, prev_pop(), after it.
// Texts and pictures are therefore saved as copies, while pointers serve to tell which buffer is
// which.
class EvolveCommandsTest : public CommandTest {
protected:
    // The base fixture has to be set up first; open_window() then sets window_, which the helpers
    // below and the tests use without a null check.
    void SetUp() override {
        CommandTest::SetUp();
        open_window();
    }

    // Returned by value: QImage shares its pixels until one side is written, so a saved vector
    // keeps the old pictures after the window redraws.
    std::vector<QImage> pictures() const { return window_->cell_pictures(); }
    std::vector<std::uint16_t> marks() const { return window_->marks(); }
};

// One command that needs a selected cell, with its key and the exact alert it must give when
// nothing is selected.
struct SelectionCase {
    int id;
    Qt::Key key; // Qt::Key_unknown: the command has no key
    const char* message;
};

// Eleven commands, seven of them with a key, so the test below makes 11 + 7 = 18 tries.
constexpr SelectionCase kSelectionCases[] = {
    {res::kCmdSaveTurtle, Qt::Key_S, "You must select a turtle to save."},
    {res::kCmdSaveTurtleEps, Qt::Key_unknown, "You must select a turtle to save."},
    {res::kCmdSaveTurtleMetafile, Qt::Key_unknown, "You must select a turtle to save."},
    {res::kCmdSaveTurtlePng, Qt::Key_unknown, "You must select a turtle to save."},
    {res::kCmdSaveTurtleSvg, Qt::Key_unknown, "You must select a turtle to save."},
    {res::kCmdLoadTurtle, Qt::Key_O, "You must select a turtle to load into."},
    {res::kCmdMutate, Qt::Key_M, "You must select a turtle to mutate."},
    {res::kCmdEditTurtle, Qt::Key_D, "You must select a turtle to copy."},
    {res::kCmdCopy, Qt::Key_C, "You must select a turtle to copy."},
    {res::kCmdPaste, Qt::Key_V, "You must select a turtle to paste onto."},
    {res::kCmdPrintTurtle, Qt::Key_P, "You must select a turtle to print."},
};

} // namespace

TEST_F(EvolveCommandsTest, CommandsOnTheSelectedLiferNeedOneAndSaySo) {
    const std::vector<std::string> before = program_texts(*window_->cur_pop());
    shown_dialogs.clear();
    std::size_t tries = 0; // each menu choice and key press: one alert and nothing else
    for (const SelectionCase& c : kSelectionCases) {
        // Cleared before each try, so that comparing with a one-element vector catches a missing
        // alert as well as a second one.
        alerts.clear();
        ASSERT_TRUE(choose(c.id)) << c.id;
        ++tries;
        EXPECT_EQ(alerts, std::vector<std::string>{c.message}) << "menu " << c.id;
        if (c.key != Qt::Key_unknown) {
            alerts.clear();
            press(window_, c.key);
            ++tries;
            EXPECT_EQ(alerts, std::vector<std::string>{c.message}) << "key " << c.id;
        }
    }
    EXPECT_TRUE(file_requests.empty()) << "no file dialog opens";
    // The parentheses build a vector of 18 equal ids, one alert box per try; braces would mean a
    // list of two elements.
    EXPECT_EQ(shown_dialogs, std::vector<int>(tries, res::kAlertDialog));
    EXPECT_EQ(program_texts(*window_->cur_pop()), before);
    EXPECT_EQ(window_->selected(), -1);
}

TEST_F(EvolveCommandsTest, RevertIsGreyedUntilAGenerationIsBredThenGoesBackAndForth) {
    const std::vector<std::string> first = program_texts(*window_->cur_pop());
    const std::vector<QImage> first_pictures = pictures();
    // choose() returns false for a greyed command. The key is tried separately, since it must be
    // refused too.
    EXPECT_FALSE(choose(res::kCmdRevert)) << "greyed before the first Evolve";
    press(window_, Qt::Key_R);
    EXPECT_EQ(program_texts(*window_->cur_pop()), first) << "and its key does nothing";

    click_cell(2);
    // Shift-click also moves the selection, which is why cell 3 and not cell 2 is the selected one
    // after Evolve.
    click_cell(3, true); // retired, and live again after Evolve
    press(window_, Qt::Key_E);
    const std::vector<std::string> second = program_texts(*window_->cur_pop());
    EXPECT_NE(second, first);
    EXPECT_EQ(window_->selected(), 3) << "the selection stays on its index";
    EXPECT_TRUE(menu_action(window_, res::kLogoMenu, res::kCmdRevert)->isEnabled());

    ASSERT_TRUE(choose(res::kCmdRevert));
    EXPECT_EQ(program_texts(*window_->cur_pop()), first);
    EXPECT_EQ(pictures(), first_pictures) << "the earlier pictures made anew";
    // Cell 3 was retired when this generation was left; coming back to it makes every mark live
    // and does not restore the old one.
    for (std::uint16_t mark : marks()) {
        EXPECT_TRUE(mark & kLiveMark);
    }
    // The second Revert swaps the same two buffers again, so it must bring back the bred
    // generation exactly and not breed another.
    press(window_, Qt::Key_R);
    EXPECT_EQ(program_texts(*window_->cur_pop()), second) << "Revert is its own inverse";
    EXPECT_FALSE(window_->busy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow is back";
}

TEST_F(EvolveCommandsTest, RetiredLifersBreedWithTheLowestFitnessAndEveryCellComesBackLive) {
    // Two retired by Shift-click: only they lose their fitness.
    const Population* first = window_->cur_pop();
    // The fitness values are copied because Evolve writes zeros into the parents' own records,
    // which first still points to.
    std::vector<double> measured;
    for (int i = 0; i < first->params.pop_size; ++i) {
        measured.push_back(first->lifers[i].fitness);
    }
    click_cell(4, true);
    click_cell(7, true);
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // Guards the loop below: only if the buffers were swapped does first hold the parents.
    ASSERT_EQ(window_->prev_pop(), first);
    for (int i = 0; i < first->params.pop_size; ++i) {
        EXPECT_EQ(first->lifers[i].fitness, (i == 4 || i == 7) ? 0.0 : measured[i]) << i;
    }

    // All retired: every raw fitness is 0, so every lifer weighs the same.
    press(window_, Qt::Key_K);
    for (std::uint16_t mark : marks()) {
        EXPECT_FALSE(mark & kLiveMark);
    }
    const Population* parents = window_->cur_pop();
    press(window_, Qt::Key_E);
    ASSERT_EQ(window_->prev_pop(), parents);
    for (int i = 0; i < parents->params.pop_size; ++i) {
        EXPECT_EQ(parents->lifers[i].fitness, 0.0) << i;
        // With all raw values equal there is no range to scale over; each lifer then gets 1.0, so
        // the sum equals the population size and each is equally likely to be picked.
        EXPECT_EQ(parents->lifers[i].scaled_fitness, 1.0) << i;
    }
    EXPECT_EQ(parents->fitness_sum, parents->params.pop_size);
    for (std::uint16_t mark : marks()) {
        EXPECT_TRUE(mark & kLiveMark);
    }

    ASSERT_TRUE(choose(res::kCmdAllRetire));
    press(window_, Qt::Key_L);
    for (std::uint16_t mark : marks()) {
        // The whole word is compared here, not just the live bit as above, so a leftover bit of
        // any other kind would fail.
        EXPECT_EQ(mark, kLiveMark);
    }
}

TEST_F(EvolveCommandsTest, MutateChangesOnlyTheSelectedCellAlsoWhenItReplacesTheRoot) {
    click_cell(5);
    click_cell(9, true);
    const std::vector<std::uint16_t> marks_before = marks();
    const std::vector<std::string> texts = program_texts(*window_->cur_pop());
    const std::vector<QImage> before = pictures();
    // Shift-click on cell 9 took the selection with it, so cell 5 must be selected again or Mutate
    // would change cell 9.
    click_cell(5);
    // A mutation may leave the text as it was, so it is repeated until something changes; 20 tries
    // bound the loop, and the assertion after it fails if none took effect.
    for (int tries = 0; tries < 20 && program_texts(*window_->cur_pop()) == texts; ++tries) {
        press(window_, Qt::Key_M);
    }
    const std::vector<std::string> after = program_texts(*window_->cur_pop());
    ASSERT_NE(after[5], texts[5]);
    for (int i = 0; i < window_->num_turtles(); ++i) {
        if (i != 5) {
            EXPECT_EQ(after[i], texts[i]) << i;
            EXPECT_EQ(window_->cell_pictures()[i], before[i]) << i;
        }
    }
    EXPECT_EQ(marks(), marks_before);
    // The reference stays good to the end of the test, as Mutate and set_program() work on the
    // lifer in place and no generation is bred.
    Lifer& lifer = window_->cur_pop()->lifers[5];
    // Starting from the old picture gives the right size and format; fill() detaches the copy, so
    // before[5] is not touched.
    QImage expected = before[5];
    TurtleResult drawn;
    {
        // The inner scope ends the painter before the image is compared. The surface is declared
        // after the painter it draws with, so it goes first.
        expected.fill(Qt::white);
        QPainter painter(&expected);
        PainterSurface surface(painter);
        drawn = draw_fitted(&surface, TurtleStart{}, lifer.program, kCellSize, kCellSize);
    }
    EXPECT_EQ(window_->cell_pictures()[5], expected) << "its picture is its new program's";
    EXPECT_EQ(lifer.fitness, evaluate_fitness(drawn.counters, window_->multipliers()));

    // A lone terminal: the only point there is to replace is the root.
    window_->set_program(tree(FWD_10));
    // Stops as soon as the tree has grown or its single node has another operator; either shows
    // that the root was replaced.
    for (int tries = 0;
         tries < 50 && count_nodes(lifer.program) == 1 && lifer.program->op == FWD_10; ++tries) {
        ASSERT_TRUE(choose(res::kCmdMutate));
    }
    std::string why;
    EXPECT_TRUE(check_tree(lifer.program, &lifer.program, &why)) << why;
    EXPECT_FALSE(count_nodes(lifer.program) == 1 && lifer.program->op == FWD_10);
}

TEST_F(EvolveCommandsTest, EvolveFiveDrawsTheCellsOnceAtTheEnd) {
    // Every picture made changes its image's key; one Evolve shows how much.
    const qint64 key_before = window_->cell_pictures()[0].cacheKey();
    press(window_, Qt::Key_E);
    // The distance the key moves stands for the images made by one drawing of the cells, and is
    // the measure for Evolve Five.
    const qint64 one_drawing = window_->cell_pictures()[0].cacheKey() - key_before;
    ASSERT_GT(one_drawing, 0);

    const Population* shown = window_->cur_pop();
    const qint64 key_five = window_->cell_pictures()[0].cacheKey();
    press(window_, Qt::Key_F);
    // Drawing each of the five generations would have moved the key further than a single Evolve
    // did.
    EXPECT_EQ(window_->cell_pictures()[0].cacheKey() - key_five, one_drawing);
    // After five generations in two buffers the shown one is the other buffer;
    // Revert goes back to the fourth new generation, not to the one shown before.
    EXPECT_NE(window_->cur_pop(), shown);
    const std::vector<std::string> fifth = program_texts(*window_->cur_pop());
    const std::vector<std::string> fourth = program_texts(*window_->prev_pop());
    EXPECT_NE(fourth, fifth);

    // The fourth generation's fitness came from measure runs: as a drawing's.
    for (int i = 0; i < window_->prev_pop()->params.pop_size; ++i) {
        // A null surface runs the program for its counters without drawing, which is all that the
        // fitness needs.
        const TurtleResult drawn =
            draw_fitted(nullptr, TurtleStart{}, window_->prev_pop()->lifers[i].program, 88, 88);
        EXPECT_EQ(window_->prev_pop()->lifers[i].fitness,
                  evaluate_fitness(drawn.counters, window_->multipliers()))
            << i;
    }
    // In a Qt menu text the tab parts the label from the shortcut shown at the right, so both are
    // checked in one string.
    EXPECT_EQ(menu_action(window_, res::kLogoMenu, res::kCmdEvolveFive)->text(),
              QStringLiteral("Evolve Five Generations\tCtl+F"));
}
