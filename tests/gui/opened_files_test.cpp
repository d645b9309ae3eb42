// Files from outside, as the command line and a drop hand them over: a
// population file opens as a population window of its programs, any other
// file as a turtle program in an editor, and a file that gives neither says so.

#include "command_fixture.h"
#include "platform/command_window.h"
#include "tests/support/scratch_dir.h"
#include "ui/opened_files.h"
#include "ui/population_status_bar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// A program's one-line text with its spacing made plain.
std::string plain_text(const Tree& program) {
    // The writer may pad its text in ways these tests don't care about, so both ends are trimmed
    // and inner runs cut to one space: "  ( FWD_10  ) " becomes "( FWD_10 )".
    const std::string written = program_text(program);
    std::string plain;
    for (const char c : written) {
        // A space is kept only after a character that is not a space, which drops leading spaces
        // and all but the first of a run.
        if (c != ' ' || (!plain.empty() && plain.back() != ' ')) {
            plain += c;
        }
    }
    // The loop above can still leave a space at the end. For a text of spaces alone, plain is
    // already empty here.
    while (!plain.empty() && plain.back() == ' ') {
        plain.pop_back();
    }
    return plain;
}

class OpenedFilesTest : public CommandTest {
protected:
    // The file opener is shared by the whole program, so one set by a test is cleared before the
    // next test could inherit it.
    void TearDown() override {
        set_file_opener({});
        CommandTest::TearDown();
    }

    // A population file of n programs, program_line(i) for lifer i.
    std::string population_file(const std::string& name, int n) {
        // A first line holding 1, then one program to a line. With n of 0 only that first line is
        // written.
        std::string text = "1\n";
        for (int i = 0; i < n; ++i) {
            text += program_line(i) + "\n";
        }
        write_file(dir.file(name), text);
        return dir.file(name);
    }
    static std::string program_line(int i) {
        static const char* const turns[] = {"1", "2", "3", "5", "10", "15", "45", "90"};
        static const char* const steps[] = {"1", "2", "3", "5", "10", "50", "100"};
        // The turn changes with each i and the step with every eighth, so 56 programs differ
        // before one repeats. For i = 9 both indexes are 1, giving "( BLOCK ( RIGHT_2 ) ( FWD_2 )
        // )". The spacing is that of plain_text, so the two compare directly; i must not be
        // negative.
        return "( BLOCK ( RIGHT_" + std::string(turns[i % 8]) + " ) ( FWD_" + steps[i / 8 % 7] +
               " ) )";
    }

    ScratchDir dir;
};

TEST_F(OpenedFilesTest, APopulationFileOpensAsAWindowAndATurtleFileInAnEditor) {
    const std::string pop = population_file("run.lpf", 10);
    write_file(dir.file("square.txt"), "1\n( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )\n");
    open_files({pop, dir.file("square.txt")});
    settle();

    ASSERT_EQ(logo_windows().size(), 1u);
    PopulationWindow* window = logo_windows()[0];
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->num_turtles(), 10);
    // Ten programs fill ten lifers exactly, so each lifer can be checked against its line, in file
    // order.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(plain_text(window->cur_pop()->lifers[i].program), program_line(i))
            << "lifer " << i;
    }
    EXPECT_EQ(window->status_bar()->currentMessage().toStdString(), "Loaded 10 turtles.");
    // The file text is the bare name, without the scratch folder's path.
    EXPECT_EQ(window->status_bar()->file_text().toStdString(), "run.lpf");
    EXPECT_GT(window->cur_pop()->fitness_sum, 0.0) << "scored as it was read";

    const std::vector<EditorWindow*> editors = editor_windows();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_TRUE(editors[0]->isVisible());
    EXPECT_EQ(plain_text(editors[0]->program()), "( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(OpenedFilesTest, APopulationTakesAsManyLifersAsItsProgramsNeed) {
    // The size is at least 8 and even: 5 programs still take 8 lifers, and 9 are rounded up to 10.
    const struct {
        int programs;
        int lifers;
    } cases[] = {{1, 8}, {5, 8}, {8, 8}, {9, 10}, {10, 10}, {11, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(population_size_for(c.programs), c.lifers) << c.programs;
    }
    // The capital suffix must still be recognised as a population file, or an editor would open
    // instead.
    open_files({population_file("five.LPF", 5)});
    ASSERT_EQ(logo_windows().size(), 1u);
    PopulationWindow* window = logo_windows()[0];
    ASSERT_EQ(window->num_turtles(), 8);
    // Lifer 4 holds the last of the five programs; lifer 5 is the first the file has nothing for.
    EXPECT_EQ(plain_text(window->cur_pop()->lifers[4].program), program_line(4));
    EXPECT_TRUE(window->cur_pop()->lifers[5].program) << "the rest are grown";
}

TEST_F(OpenedFilesTest, AFileThatGivesNoProgramIsNamed) {
    write_file(dir.file("empty.lpf"), "1\nno program\n");
    write_file(dir.file("notes.txt"), "1\nno program here\n");
    open_files({dir.file("empty.lpf"), dir.file("notes.txt"), dir.file("missing.lpf"),
                dir.file("missing.txt")});
    EXPECT_TRUE(logo_windows().empty());
    EXPECT_TRUE(editor_windows().empty());
    // One alert for each file in the order given, so a failing file does not keep the later ones
    // from being tried.
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alerts[0], "The file '" + dir.file("empty.lpf") + "' holds no turtle programs.");
    EXPECT_EQ(alerts[1], "The file '" + dir.file("notes.txt") + "' holds no turtle program.");
    // For files that don't exist only the name in the alert is checked, not its wording.
    for (const std::size_t missing : {2u, 3u}) {
        EXPECT_NE(alerts[missing].find(missing == 2 ? "missing.lpf" : "missing.txt"),
                  std::string::npos)
            << alerts[missing];
    }
}

TEST_F(OpenedFilesTest, FilesDroppedOnAWindowOpenTheSameWay) {
    open_window();
    set_file_opener(open_files);
    write_file(dir.file("square.txt"), "1\n( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )\n");
    // The drag events keep just a pointer to this data, so it has to outlive them.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("square.txt"))),
                   QUrl::fromLocalFile(QString::fromStdString(population_file("run.lpf", 12)))});
    // The enter event goes first, as in a real drag. sendEvent returns after delivery, so the
    // answer can be read at once.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &drop);
    // Two windows are the one opened above and the dropped population's. The wait allows for files
    // being opened after the drop event has returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return logo_windows().size() == 2; }, kWindowPatienceMs));
    ASSERT_EQ(editor_windows().size(), 1u);
    EXPECT_EQ(plain_text(editor_windows()[0]->program()), "( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )");

    // A drag of anything but local files is not taken.
    QMimeData text;
    text.setText(QStringLiteral("( FWD_10 )"));
    QDragEnterEvent other(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // With the flag cleared first, an accepted event could only come from the window's own
    // handling.
    other.ignore();
    QCoreApplication::sendEvent(window_, &other);
    EXPECT_FALSE(other.isAccepted());
}

} // namespace
