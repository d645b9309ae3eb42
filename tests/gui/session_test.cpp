// The population window's session file: every command in it as the window
// shows it, Revert, Load Population, closing, a file that cannot be written,
// Continue From Here, Open Session and the offer to reopen at start.

#include "journal/journal_text.h"
#include "journal/session_journal.h"
#include "resources/ids.h"
#include "session/session_lock.h"
#include "session_fixture.h"
#include "tests/support/sqlite_shell.h"
#include "ui/opened_files.h"
#include "ui/population_status_bar.h"
#include "ui/session_commands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Only the kLiveMark bit of each mark counts here; whatever else a mark carries is masked off. The
// result has one entry per mark, in the window's order.
std::vector<bool> live_marks(const PopulationWindow& window) {
    std::vector<bool> live;
    for (const std::uint16_t mark : window.marks()) {
        live.push_back((mark & kLiveMark) != 0);
    }
    return live;
}

// The record keeps live as a field of its own, so no mask is needed. Both overloads give one bool
// per turtle, which lets a window and a stored state be compared index by index.
std::vector<bool> live_marks(const StateRecord& state) {
    std::vector<bool> live;
    for (const LiferRecord& lifer : state.lifers) {
        live.push_back(lifer.live);
    }
    return live;
}

// What a window shows that its session must give back.
struct Shown {
    std::vector<std::string> programs;
    std::vector<bool> live;
    int selection;
    int generation;
    // The defaulted comparison goes member by member, so a difference in programs, live marks,
    // selection or generation is enough to make two values unequal.
    bool operator==(const Shown&) const = default;
};

// Both makers of Shown fill it by position: programs, live marks, selection, generation. A new or
// moved field has to be changed in the struct and in both of them, or the two int members could
// swap without a compile error.
Shown shown_by(const PopulationWindow& window) {
    return {program_texts(*window.cur_pop()), live_marks(window), window.selected(),
            window.generation()};
}

Shown shown_in(const StateRecord& state) {
    return {state_texts(state), live_marks(state), state.selection, state.generation};
}

// Gives one entry per generation in the file, holding the number it was bred from, or nullopt
// where there is none. A first generation followed by two Evolves reads {nullopt, 0, 1}, so the
// length also counts the generations.
std::vector<std::optional<int>> parents_of(const std::string& path) {
    SessionFile file(path);
    std::vector<std::optional<int>> parents;
    for (const GenerationRecord& g : file.reader().generations()) {
        parents.push_back(g.parent);
    }
    return parents;
}

// Opens the file afresh on each call, so the answer is what is on disk at that moment and not what
// a window believes.
bool closed_cleanly(const std::string& path) {
    SessionFile file(path);
    return file.reader().closed_cleanly();
}

// A session file's bytes as a crash leaves them: the file and its WAL.
void copy_as_crashed(const std::string& from, const std::string& to) {
    // SQLite may still hold committed changes in the WAL and not yet in the main file, so the main
    // file alone could miss the last commands. The WAL copy must carry the new name plus "-wal",
    // since that is how SQLite finds it. copy_file throws if the target exists, so each copy needs
    // a fresh name.
    fs::copy_file(from, to);
    if (fs::exists(from + "-wal")) {
        fs::copy_file(from + "-wal", to + "-wal");
    }
}

} // namespace

TEST_F(SessionTest, EveryCommandIsWrittenAsTheWindowShowsIt) {
    open_window();
    const std::string path = only_session();
    // regex_match has to cover the whole file name: a date, a space, a time down to the second and
    // the extension.
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.zvs)")))
        << path;
    EXPECT_EQ(shown_in(latest_state(path)), shown_by(*window_));
    // The file is marked as closed only when its window goes, so an open session reads as not
    // closed cleanly.
    EXPECT_FALSE(closed_cleanly(path));

    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolveFive));
    EXPECT_EQ(window_->generation(), 6);
    // One Evolve and one Evolve Five make generations 1 to 6. With generation 0, which has no
    // parent, that is seven entries, each later one bred from the number before it.
    EXPECT_EQ(parents_of(path), (std::vector<std::optional<int>>{std::nullopt, 0, 1, 2, 3, 4, 5}));
    click_cell(2);
    ASSERT_TRUE(choose(res::kCmdMutate));
    StateRecord state = latest_state(path);
    EXPECT_EQ(state.event, JournalEvent::MutateTurtle);
    // Index 2 is the cell clicked before Mutate: the record's lifers stand in the same order as
    // the window's cells.
    EXPECT_EQ(state.lifers[2].parentage.origin, LiferOrigin::Mutated);
    EXPECT_EQ(shown_in(state), shown_by(*window_));

    click_cell(5, true);
    ASSERT_TRUE(choose(res::kCmdAllRetire));
    // This click comes after All Retire and is no journal event of its own: the newest state still
    // names AllRetire, yet its selection is already 7.
    click_cell(7);
    state = latest_state(path);
    EXPECT_EQ(state.event, JournalEvent::AllRetire);
    EXPECT_EQ(shown_in(state), shown_by(*window_));
    EXPECT_EQ(state.selection, 7);

    // Deleting the window is what closes the session here. The pointer is cleared at once so that
    // nothing later touches the deleted window.
    delete window_;
    window_ = nullptr;
    EXPECT_TRUE(closed_cleanly(path));
}

TEST_F(SessionTest, RevertSwapsWithTheOtherBufferAndTheSessionFollows) {
    open_window();
    const std::string path = only_session();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // Programs are copied out as text, because the buffers behind cur_pop() change with the
    // commands that follow.
    const std::vector<std::string> first = program_texts(*window_->cur_pop());
    ASSERT_TRUE(choose(res::kCmdEvolve));
    const std::vector<std::string> second = program_texts(*window_->cur_pop());
    // Generation 2 is shown and generation 1 is in the other buffer. The first Revert shows 1, the
    // second shows 2 again, so two Reverts in a row cancel out.
    ASSERT_TRUE(choose(res::kCmdRevert));
    EXPECT_EQ(program_texts(*window_->cur_pop()), first);
    EXPECT_EQ(window_->generation(), 1);
    EXPECT_EQ(latest_state(path).event, JournalEvent::Revert);
    EXPECT_EQ(shown_in(latest_state(path)), shown_by(*window_));
    ASSERT_TRUE(choose(res::kCmdRevert));
    EXPECT_EQ(program_texts(*window_->cur_pop()), second);
    EXPECT_EQ(window_->generation(), 2);
    // Going back and forth makes no generation.
    EXPECT_EQ(parents_of(path).size(), 3u);
}

TEST_F(SessionTest, LoadPopulationStartsASessionFromTheFileAsLoaded) {
    open_window();
    const std::string first = only_session();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    const std::string saved = data_.file("saved.lpf");
    answer_files({saved});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    // Taken at generation 1, as saved. The Evolve that follows moves the window on to generation
    // 2, so a load that kept the window's current programs would not match this list.
    const std::vector<std::string> programs = program_texts(*window_->cur_pop());
    ASSERT_TRUE(choose(res::kCmdEvolve));

    answer_files({""}); // cancelled: the same session goes on
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    EXPECT_EQ(session_files(), std::vector<std::string>{first});
    answer_files({saved});
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    const std::vector<std::string> files = session_files();
    ASSERT_EQ(files.size(), 2u);
    // The list is sorted by name, which need not tell the old file from the new one, so the second
    // session is whichever path is not the first.
    const std::string second = files[0] == first ? files[1] : files[0];
    // Loading ends the old session properly and leaves the new one open, so exactly one of the two
    // files reads as closed.
    EXPECT_TRUE(closed_cleanly(first));
    EXPECT_FALSE(closed_cleanly(second));
    EXPECT_EQ(window_->session_path(), second);
    // The loaded population is a first generation with no parent, even though it was saved as
    // generation 1 of the other session.
    EXPECT_EQ(parents_of(second), std::vector<std::optional<int>>{std::nullopt});
    const StateRecord loaded = latest_state(second);
    EXPECT_EQ(loaded.event, JournalEvent::Created);
    EXPECT_EQ(state_texts(loaded), programs);
    // Generations 0, 1 and 2 are still there: the load adds nothing to the session it leaves.
    EXPECT_EQ(parents_of(first).size(), 3u);
}

TEST_F(SessionTest, AFailedWriteAlertsOnceAndBreedingGoesOn) {
    // A file where the folder should be: no session can be made, even by root.
    write_file(data_.file("zorvane"), "in the way");
    open_window();
    // Opening the window already tries to write, so the alert is there before any command is
    // chosen.
    ASSERT_EQ(alerts.size(), 1u);
    const std::string path = window_->session_path();
    // rfind with position 0 matches only at the start, which makes this a prefix test. The reason
    // in the middle comes from the failure itself and is left unchecked; the fixed ending is
    // tested separately.
    EXPECT_EQ(alerts[0].rfind("Could not write the session journal '" + path + "': ", 0), 0u)
        << alerts[0];
    EXPECT_TRUE(
        alerts[0].ends_with(". Breeding goes on; use Save Population to keep this generation."));
    const std::vector<std::string> before = program_texts(*window_->cur_pop());
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    EXPECT_NE(program_texts(*window_->cur_pop()), before);
    // Two more commands ran while the folder was still blocked, and neither raised a second alert.
    EXPECT_EQ(alerts.size(), 1u);

    // With the obstacle gone, the next Evolve writes what was waiting as well as itself. The file
    // then holds generation 0, the two bred while blocked, and generation 3, giving parents
    // {nullopt, 0, 1, 2} under the path chosen at the start.
    fs::remove(data_.file("zorvane"));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(session_files(), std::vector<std::string>{path});
    EXPECT_EQ(parents_of(path), (std::vector<std::optional<int>>{std::nullopt, 0, 1, 2}));
    EXPECT_EQ(shown_in(latest_state(path)), shown_by(*window_));
}

TEST_F(SessionTest, ContinueFromAnEarlierGenerationBreedsABranch) {
    open_window();
    const std::string path = only_session();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(choose(res::kCmdEvolve));
    }
    const std::vector<std::string> third = program_texts(*window_->cur_pop());
    // Generations 0 to 3 exist now. Going back to 1 shows that generation as its newest state in
    // the file has it, and removes none of the later ones.
    ASSERT_TRUE(window_->continue_from(1));
    EXPECT_EQ(window_->generation(), 1);
    EXPECT_EQ(program_texts(*window_->cur_pop()),
              state_texts(SessionFile(path).reader().newest_state(1)));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // Numbers are not reused: 2 and 3 are taken, so the child of generation 1 becomes 4. Its entry
    // in the parents list is 1, which is what marks the branch.
    EXPECT_EQ(window_->generation(), 4);
    EXPECT_EQ(parents_of(path), (std::vector<std::optional<int>>{std::nullopt, 0, 1, 2, 1}));
    // Revert goes back to the generation bred from.
    ASSERT_TRUE(choose(res::kCmdRevert));
    EXPECT_EQ(window_->generation(), 1);
    // There is no generation 9, so the call returns false and raises the one alert of this test.
    EXPECT_FALSE(window_->continue_from(9));
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(SessionTest, OpenSessionRefusesWhatIsNoSessionWithItsReason) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    const std::string real = only_session();
    // The window goes first, so the file is finished and no longer in use when its bytes are read.
    delete window_;
    window_ = nullptr;
    std::string damaged = read_file(real);
    // Half of a real session still begins like one, so it must be refused as damaged and not as a
    // file of another kind.
    damaged.resize(damaged.size() / 2);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // the start of the reason
    };
    // The first two cases have no session content at all and share one reason. The third reason
    // stops at the opening bracket, because the detail after it depends on where the cut fell.
    const Case cases[] = {
        {"text.zvs", "generation,parent\n0,\n", "not a Zorvane session file."},
        {"empty.zvs", "", "not a Zorvane session file."},
        {"half.zvs", damaged, "the file is damaged ("},
    };
    for (const Case& c : cases) {
        const std::string path = data_.file(c.name);
        write_file(path, c.bytes);
        // Both lists gather across the loop and are emptied for each file, so the counts of one
        // below belong to this case alone.
        alerts.clear();
        file_requests.clear();
        answer_files({path});
        open_session_command(nullptr);
        ASSERT_EQ(file_requests.size(), 1u);
        // The file dialog has to start in the sessions folder, although the test files lie outside
        // it.
        EXPECT_EQ(file_requests[0].folder, sessions_folder_path());
        ASSERT_EQ(alerts.size(), 1u) << c.name;
        EXPECT_EQ(alerts[0].rfind("Could not open the session '" + path + "': " + c.reason, 0), 0u)
            << alerts[0];
        EXPECT_TRUE(logo_windows().empty()) << c.name;
        // A refused file keeps its bytes: opening must not repair, convert or mark it.
        EXPECT_EQ(read_file(path), c.bytes) << c.name;
    }
}

TEST_F(SessionTest, OpenSessionShowsTheStateLastWritten) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // These clicks follow the last Evolve, so the comparison after reopening also covers changes
    // that make no new generation.
    click_cell(3, true);
    click_cell(9);
    const Shown before = shown_by(*window_);
    const std::vector<QImage> pictures = window_->cell_pictures();
    const std::string path = window_->session_path();
    // Open already: that window comes up, no second one.
    answer_files({path});
    open_session_command(nullptr);
    // The count stays at one because the session's path is matched with the window that already
    // has it.
    EXPECT_EQ(logo_windows().size(), 1u);
    delete window_;
    window_ = nullptr;

    answer_files({path});
    open_session_command(nullptr);
    ASSERT_EQ(logo_windows().size(), 1u);
    window_ = logo_windows().front();
    EXPECT_EQ(shown_by(*window_), before);
    // The pictures are compared as well as the texts, so the reopened window must also draw its
    // cells exactly as before.
    EXPECT_EQ(window_->cell_pictures(), pictures);
    // The delete above closed this session; opening it again takes that mark back, so a crash from
    // here on would be noticed.
    EXPECT_FALSE(closed_cleanly(path));
    // The new window never bred generation 1 itself, so Revert has to fetch it from the file.
    ASSERT_TRUE(choose(res::kCmdRevert));
    EXPECT_EQ(window_->generation(), 1);
    EXPECT_TRUE(alerts.empty());
}

// A reopened session reads the generation Revert goes back to only when
// Revert comes; a text of it that does not read back is said then.
TEST_F(SessionTest, ARevertThatCannotReadItsGenerationSaysWhyAndChangesNothing) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    const std::string path = window_->session_path();
    delete window_;
    window_ = nullptr;
    // A program of generation 1 that nothing of generation 2 holds or rests on.
    const auto newest = [](int generation) {
        // Builds a subquery for the program ids in the newest state of a generation, the newest
        // being the one with the highest state id.
        return "(SELECT program FROM lifer WHERE state = (SELECT max(id) FROM state WHERE "
               "generation = " +
               std::to_string(generation) + "))";
    };
    // Picks a program that generation 1 uses and generation 2 does not. Programs named as base or
    // donor by others are left out too, since damage there could spread to generation 2 and stop
    // the file from opening at all.
    std::string id = sqlite_shell(
        path, "SELECT id FROM program WHERE id IN " + newest(1) + " AND id NOT IN " + newest(2) +
                  " AND id NOT IN (SELECT base FROM program WHERE base IS NOT NULL) AND id NOT IN "
                  "(SELECT donor FROM program WHERE donor IS NOT NULL) LIMIT 1;");
    // Cuts the newline that ends the shell's output. If there is nothing but newlines,
    // find_last_not_of gives npos, npos + 1 is 0, and the whole string is erased, which the ASSERT
    // below catches.
    id.erase(id.find_last_not_of('\n') + 1);
    ASSERT_FALSE(id.empty());
    // Only the stored hash changes, by one, so the program's text no longer agrees with it when it
    // is read back.
    sqlite_shell(path, "UPDATE program SET hash = hash + 1 WHERE id = " + id + ";");

    answer_files({path});
    open_session_command(nullptr);
    ASSERT_EQ(logo_windows().size(), 1u);
    window_ = logo_windows().front();
    // Opening reads generation 2 without touching the damaged program, so no alert may come before
    // Revert.
    EXPECT_TRUE(alerts.empty());
    const Shown before = shown_by(*window_);
    choose(res::kCmdRevert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].rfind("Could not read the session '" + path +
                                  "': generation 1: the file is damaged (program " + id + ":",
                              0),
              0u)
        << alerts[0];
    // The failed Revert leaves the window on generation 2 with programs, live marks and selection
    // as they were.
    EXPECT_EQ(window_->generation(), 2);
    EXPECT_EQ(shown_by(*window_), before);
}

TEST_F(SessionTest, AtStartTheSessionsNotClosedAreOfferedOnce) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    click_cell(4);
    ASSERT_TRUE(choose(res::kCmdMutate));
    click_cell(6, true);
    const Shown before = shown_by(*window_);
    std::vector<std::string> questions;
    bool yes = false;
    // The handler holds yes by reference, so changing it later changes the answer without setting
    // a new handler. Each question's text is kept to count how often the user was asked.
    answer([&](ModalDialog& dialog) {
        ASSERT_EQ(dialog.id(), res::kQuestionDialog);
        questions.push_back(dialog.text(res::kAlertText).toStdString());
        dialog.press(yes ? res::kCmdYes : res::kCmdNo);
    });
    // An open window's session is its own.
    offer_recovery(nullptr);
    EXPECT_TRUE(questions.empty());

    // The copy must be made while the window is open. It then lacks the mark of a clean close,
    // while the original gets one from the delete below, so only one session is left to offer.
    const std::string crashed = sessions_folder_path() + "/crashed.zvs";
    copy_as_crashed(window_->session_path(), crashed);
    delete window_;
    window_ = nullptr;
    offer_recovery(nullptr);
    ASSERT_EQ(questions, std::vector<std::string>{
                             "Zorvane did not close 1 population windows normally. Reopen them?"});
    EXPECT_TRUE(logo_windows().empty());
    // Answering No leaves the copy unmarked, which is why the next call asks about it again.
    EXPECT_FALSE(closed_cleanly(crashed));

    yes = true;
    offer_recovery(nullptr);
    EXPECT_EQ(questions.size(), 2u);
    ASSERT_EQ(logo_windows().size(), 1u);
    window_ = logo_windows().front();
    EXPECT_EQ(window_->session_path(), crashed);
    // The comparison includes the click made after Mutate, so the recovered state is the last one
    // written and not just the last command's.
    EXPECT_EQ(shown_by(*window_), before);
    // Reopened, it is open again: not offered a second time.
    offer_recovery(nullptr);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SessionTest, ANameTakenByAnotherRunGivesWayToAFreeOne) {
    // The name comes from the current second, so two runs starting within that second would choose
    // the same path.
    const std::string chosen = new_session_path(sessions_folder(), std::time(nullptr));
    // Another run of the program made a window in the same second.
    fs::create_directories(fs::path(chosen).parent_path());
    write_file(chosen, "another run's session");
    // The session is given the taken path on purpose. It has to find a free name by itself,
    // without an alert and without writing over the other file.
    BreedingSession session(SessionSettings{params_of_size(8), std::nullopt}, process_random(),
                            BreedingSession::NewFile{chosen, true});
    session.start_as_is();
    EXPECT_TRUE(alerts.empty());
    EXPECT_NE(session.path(), chosen);
    EXPECT_EQ(read_file(chosen), "another run's session");
    // session_files() returns sorted paths, so the expected pair is sorted too; which name comes
    // first does not matter.
    std::vector<std::string> both{chosen, session.path()};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(session_files(), both);
    EXPECT_EQ(parents_of(session.path()), std::vector<std::optional<int>>{std::nullopt});
}

TEST_F(SessionTest, ASessionAnotherRunHoldsIsNotOpened) {
    open_window();
    const std::string path = window_->session_path();
    // The window has to go before the lock is taken, so that the lock below stands for another
    // program and not for this test's own window.
    delete window_;
    window_ = nullptr;
    // Held until the end of the test, so it covers the attempt to open the file and the final
    // read.
    const SessionLock other_run(path);
    ASSERT_TRUE(other_run.held());
    const std::string before = read_file(path);
    answer_files({path});
    open_session_command(nullptr);
    EXPECT_EQ(alerts, std::vector<std::string>{"Could not open the session '" + path +
                                               "': another Zorvane program is writing it."});
    EXPECT_TRUE(logo_windows().empty());
    EXPECT_EQ(read_file(path), before);
}

namespace {

std::vector<QImage> cell_images(const PopulationWindow& window) {
    return window.cell_pictures();
}

} // namespace

TEST_F(SessionTest, CtrlZAndCtrlShiftZStepThroughThreeEvolvesToIdenticalGrids) {
    open_window();
    // choose gives false when the command cannot be chosen, which is how the tests read a greyed
    // menu item.
    EXPECT_FALSE(choose(res::kCmdUndo)) << "greyed: nothing to undo";
    EXPECT_FALSE(choose(res::kCmdRedo));
    // Pictures and state are both kept: the pictures show that the grid is drawn the same, and the
    // state also covers selection and generation number.
    const std::vector<QImage> first = cell_images(*window_);
    const Shown first_shown = shown_by(*window_);
    for (int k = 0; k < 3; ++k) {
        press(window_, Qt::Key_E);
    }
    ASSERT_EQ(window_->generation(), 3);
    const std::vector<QImage> last = cell_images(*window_);
    const Shown last_shown = shown_by(*window_);
    for (int k = 0; k < 3; ++k) {
        press(window_, Qt::Key_Z);
        // From generation 3 the undos lead to 2 - k, that is 2, 1 and 0 for k = 0, 1 and 2.
        EXPECT_STREQ(status_text(),
                     ("Undid Evolve: back to generation " + std::to_string(2 - k) + ".").c_str());
    }
    EXPECT_EQ(cell_images(*window_), first);
    EXPECT_EQ(shown_by(*window_), first_shown);
    // Three Evolves make three steps, so after three undos the start is reached and Undo is greyed
    // again.
    EXPECT_FALSE(choose(res::kCmdUndo));
    for (int k = 0; k < 3; ++k) {
        press(window_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_STREQ(status_text(), "Redid Evolve: on to generation 3.");
    EXPECT_EQ(cell_images(*window_), last);
    EXPECT_EQ(shown_by(*window_), last_shown);
    EXPECT_FALSE(choose(res::kCmdRedo));
    // What the file says is what the window shows.
    EXPECT_EQ(shown_in(latest_state(window_->session_path())), last_shown);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SessionTest, AnUnwrittenSessionSaysSoAndClosingAsksBeforeLeavingIt) {
    // A file where the folder should be: no session can be made, even by root.
    write_file(data_.file("zorvane"), "in the way");
    open_window();
    const std::string path = window_->session_path();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    // Creating the population counts as a command too: with the two Evolves that makes three
    // waiting.
    EXPECT_EQ(window_->status_bar()->unsaved_text().toStdString(),
              "Session not saved: 3 commands waiting");

    std::vector<std::string> questions;
    bool yes = false;
    answer([&](ModalDialog& dialog) {
        questions.push_back(dialog.text(res::kAlertText).toStdString());
        dialog.press(yes ? res::kCmdYes : res::kCmdNo);
    });
    // close() gives false when the question is answered No, and the window stays with its
    // unwritten commands.
    EXPECT_FALSE(window_->close());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("The session '" + path + "' could not be written: ", 0), 0u)
        << questions[0];
    EXPECT_TRUE(questions[0].ends_with(". Close anyway?"));
    ASSERT_EQ(logo_windows().size(), 1u) << "No keeps the window";

    // Once the folder can be made, closing first writes what was waiting. The question is then not
    // needed, so the count stays at one and the file ends up complete and marked as closed.
    fs::remove(data_.file("zorvane"));
    ASSERT_TRUE(window_->close()); // written now: nothing to ask
    window_ = nullptr;
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(closed_cleanly(path));
    EXPECT_EQ(parents_of(path), (std::vector<std::optional<int>>{std::nullopt, 0, 1}));
}

TEST_F(SessionTest, RecoveredWindowsCascadeAndEachNamesItsSessionAndItsFile) {
    open_window();
    const std::string saved = data_.file("small.lpf");
    answer_files({saved});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    // The status bar shows just the file's name without its folder. It is checked here so that the
    // same text after recovery is known to come from the session.
    ASSERT_EQ(window_->status_bar()->file_text().toStdString(), "small.lpf");
    const std::string folder = sessions_folder_path();
    const std::vector<std::string> crashed{folder + "/a.zvs", folder + "/b.zvs", folder + "/c.zvs"};
    for (const std::string& path : crashed) {
        copy_as_crashed(window_->session_path(), path);
    }
    // The original is removed so that only the three copies can be offered.
    fs::remove(window_->session_path());
    delete window_;
    window_ = nullptr;
    answer([](ModalDialog& dialog) { dialog.press(res::kCmdYes); });
    offer_recovery(nullptr);
    std::vector<PopulationWindow*> windows = logo_windows();
    ASSERT_EQ(windows.size(), 3u);
    // Qt promises no useful order for its windows, so they are sorted by session path to line up
    // with crashed, which is already in that order.
    std::sort(windows.begin(), windows.end(), [](PopulationWindow* a, PopulationWindow* b) {
        return a->session_path() < b->session_path();
    });
    const QRect work_area = QGuiApplication::primaryScreen()->availableGeometry();
    for (std::size_t k = 0; k < windows.size(); ++k) {
        PopulationWindow& window = *windows[k];
        const std::string name = fs::path(crashed[k]).stem().string();
        EXPECT_EQ(window.session_path(), crashed[k]);
        EXPECT_EQ(window.windowTitle().toStdString(), name + " \u2014 Zorvane Logo Window");
        EXPECT_EQ(window.status_bar()->session_text().toStdString(), name);
        EXPECT_EQ(window.status_bar()->session_tool_tip().toStdString(), crashed[k]);
        EXPECT_EQ(window.status_bar()->file_text().toStdString(), "small.lpf") << "kept";
        // The k-th session by path must stand at the k-th cascade place, so the windows are placed
        // in the order of their names.
        EXPECT_EQ(window.frameGeometry(), PopulationWindow::cascade_placement(static_cast<int>(k)));
        EXPECT_TRUE(work_area.contains(window.frameGeometry())) << k;
    }
    // The step is measured from the first two windows, not written down as a number. It must be
    // the same to the right and downward, and again between the second and third.
    const int step = windows[1]->frameGeometry().top() - windows[0]->frameGeometry().top();
    EXPECT_GT(step, 0);
    EXPECT_EQ(windows[1]->frameGeometry().left() - windows[0]->frameGeometry().left(), step);
    EXPECT_EQ(windows[2]->frameGeometry().topLeft() - windows[1]->frameGeometry().topLeft(),
              QPoint(step, step));
    // window_ was cleared earlier and none of these is stored in it, so the test deletes them
    // itself.
    for (PopulationWindow* window : windows) {
        delete window;
    }
}

TEST_F(SessionTest, UndoAndRedoCrossALoadPopulationBetweenItsTwoSessions) {
    open_window();
    ASSERT_TRUE(choose(res::kCmdEvolve));
    const std::string saved = data_.file("saved.lpf");
    // Two answers are queued: the first goes to Save Population, the second to Load Population
    // further down.
    answer_files({saved, saved});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    click_cell(2, true);
    const std::string first = window_->session_path();
    // Includes the click on cell 2, so undoing the load must bring back more than the generation.
    const Shown before_load = shown_by(*window_);
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    const std::string loaded = window_->session_path();
    ASSERT_NE(loaded, first);
    const Shown after_load = shown_by(*window_);

    ASSERT_TRUE(choose(res::kCmdUndo));
    EXPECT_STREQ(status_text(), "Undid Load Population: back to generation 2.");
    // Undoing the load moves the window back to the first session's file, and the loaded session
    // is closed as it is left.
    EXPECT_EQ(window_->session_path(), first);
    EXPECT_EQ(shown_by(*window_), before_load);
    EXPECT_TRUE(closed_cleanly(loaded));
    ASSERT_TRUE(choose(res::kCmdUndo)); // on back through the first session
    // Still generation 2: this undo takes back the click on cell 2, which is a step of its own but
    // makes no generation.
    EXPECT_EQ(window_->generation(), 2);
    // The first Redo repeats that click, the second the load, which moves the window to the loaded
    // session again.
    ASSERT_TRUE(choose(res::kCmdRedo));
    ASSERT_TRUE(choose(res::kCmdRedo));
    EXPECT_EQ(window_->session_path(), loaded);
    EXPECT_EQ(shown_by(*window_), after_load);
    EXPECT_FALSE(choose(res::kCmdRedo));
    EXPECT_EQ(alerts, std::vector<std::string>{"Loaded 12 turtles."})
        << "the load's own, and no other";
}

// Opening a population file used to write two sessions: one of the random
// population grown first, which nobody saw, and one of the file as loaded.
TEST_F(SessionTest, APopulationFileOpenedWritesOneSessionOfItAsLoaded) {
    static const char* const steps[] = {"1", "2", "3", "5", "10", "50", "100"};
    std::string text = "1\n"; // the file's version, then a program a line
    // Ten programs from seven step sizes: i % 7 starts over at index 7, so the last three repeat
    // 1, 2 and 3.
    for (int i = 0; i < 10; ++i) {
        text += std::string("( FWD_") + steps[i % 7] + " )\n";
    }
    const std::string pop = data_.file("run.lpf");
    write_file(pop, text);
    open_files({pop});
    ASSERT_EQ(logo_windows().size(), 1u);
    window_ = logo_windows().front();
    const std::vector<std::string> files = session_files();
    // A second file here would mean that a population was written before the one from the file
    // took its place.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], window_->session_path());
    EXPECT_EQ(parents_of(files[0]), std::vector<std::optional<int>>{std::nullopt});
    const StateRecord loaded = latest_state(files[0]);
    EXPECT_EQ(loaded.event, JournalEvent::Created);
    EXPECT_EQ(state_texts(loaded), program_texts(*window_->cur_pop()));
    // Checks each stored program for the one command used in the file, so a program without it
    // cannot have come from there.
    for (const std::string& program : state_texts(loaded)) {
        EXPECT_NE(program.find("( FWD_"), std::string::npos) << "from the file: " << program;
    }
}
