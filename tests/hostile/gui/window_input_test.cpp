// What a population window is handed from outside: paths from the file
// dialog that are no readable file, clipboard contents of any size and kind,
// and settings too large to grow. Each ends in a clear alert or a defined
// result, and every lifer keeps a program.

#include "evolve/growth_limit.h"
#include "resources/ids.h"
#include "tests/gui/command_fixture.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_builder.h"
#include "ui/editor_window.h"
#include "ui/main_window.h"
#include "ui/remembered_choices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kNoProgram =
    "Could not parse expression on Clipboard. It does not appear to be a valid Zorvane program.";

// Every test starts with cell 5 clicked, so a paste lands in lifer 5 and the tests look for the
// pasted program there. Clicking another cell here means changing the lifers[5] checks too.
class WindowInput : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        open_window();
        click_cell(5);
    }
    const Population& pop() const { return *window_->cur_pop(); }
    // Puts data on the clipboard; the clipboard owns it.
    static void put_on_clipboard(QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
    }
    static QMimeData* text_data(const std::string& bytes) {
        auto* data = new QMimeData;
        // The length is passed along so that a zero byte inside the text reaches the clipboard;
        // without it QByteArray would stop at the first one.
        data->setData("text/plain", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return data;
    }
};

TEST_F(WindowInput, LoadCommandsRefuseADirectoryAFifoAndAnUnreadableFile) {
    ScratchDir dir;
    const std::string folder = dir.file("folder.lpf");
    const std::string fifo = dir.file("pipe.lpf");
    const std::string locked = write_scratch(dir, "locked.lpf", "1\n ( FWD_1 ) \n");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // When the tests run as root, the user switched to below does not own the scratch folder, so
    // the folder must let others in. Were it closed to them, the lookup would fail on the folder
    // before any of the three paths got its own check.
    ASSERT_EQ(chmod(dir.file("").c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::vector<std::string> before = program_texts(pop());

    // Comes after the files are made and their modes set, as those steps need the rights of the
    // folder's owner.
    AsUnprivilegedUser unprivileged;
    // Nothing writes to the FIFO, so a command that opened it for blocking reads would never come
    // back on its own.
    EXPECT_TRUE(returns_promptly(fifo, [&] {
        for (int command : {res::kCmdLoadPopulation, res::kCmdLoadTurtle}) {
            answer_files({folder, fifo, locked});
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(choose(command));
            }
        }
    }));
    const std::string not_regular = "' is not a regular file.";
    const std::vector<std::string> refused = {"Error, '" + folder + not_regular,
                                              "Error, '" + fifo + not_regular,
                                              "Error 13 fopen-ing '" + locked + "'."};
    std::vector<std::string> expected = refused;
    // Both commands must refuse alike: two rounds of three alerts, six in all, in the order the
    // paths were given.
    expected.insert(expected.end(), refused.begin(), refused.end());
    EXPECT_EQ(alerts, expected);
    EXPECT_EQ(program_texts(pop()), before);
    EXPECT_EQ(lifer_fault(pop()), "");
}

TEST_F(WindowInput, PasteOfFiftyMegabytesReadsTheProgramOrSaysThereIsNone) {
    LogCapture log;
    // 50 << 20 is 52428800 spaces, placed between BLOCK and its child so that the reader has to
    // cross them all to find ( FWD_5 ).
    const std::string fifty_megabytes(50 << 20, ' ');
    put_on_clipboard(text_data("( BLOCK" + fifty_megabytes + "( FWD_5 ) )"));
    EXPECT_TRUE(choose(res::kCmdPaste));
    EXPECT_EQ(tree_shape(pop().lifers[5].program), "BLOCK(FWD_5)");
    EXPECT_EQ(alerts, std::vector<std::string>{});

    const std::vector<std::string> before = program_texts(pop());
    put_on_clipboard(text_data(std::string(50 << 20, 'x')));
    EXPECT_TRUE(choose(res::kCmdPaste));
    EXPECT_EQ(alerts, std::vector<std::string>{kNoProgram});
    EXPECT_EQ(program_texts(pop()), before);
    // This is the whole log of both pastes: the long but valid program adds no line, and the run
    // of x's adds a single one that quotes none of them.
    EXPECT_EQ(log.text(), "ERROR: PARSE EXPR has no opening paren!\n");
}

TEST_F(WindowInput, PasteOfBinaryDataTakesOnlyWhatReadsAsAProgram) {
    LogCapture log;
    const std::vector<std::string> before = program_texts(pop());
    auto* image_only = new QMimeData;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image_only->setImageData(image);
    put_on_clipboard(image_only);
    EXPECT_TRUE(choose(res::kCmdPaste));
    EXPECT_EQ(alerts, std::vector<std::string>{}) << "no text: Paste does nothing";
    EXPECT_EQ(program_texts(pop()), before);

    // Bytes 255 down to 1, with '(' (40) turned into a space, give 255 bytes in which no program
    // can begin. Zero is kept for the last paste.
    std::string every_byte;
    for (int b = 255; b >= 1; --b) {
        every_byte += b == '(' ? ' ' : static_cast<char>(b);
    }
    put_on_clipboard(text_data(every_byte));
    EXPECT_TRUE(choose(res::kCmdPaste));
    EXPECT_EQ(alerts, std::vector<std::string>{kNoProgram});
    EXPECT_EQ(program_texts(pop()), before);

    // The program sits behind the noise and is followed by a zero byte and the same noise again.
    // The zero byte needs std::string(1, '\0'), since appending the literal "\0" would add
    // nothing.
    put_on_clipboard(text_data(every_byte + "( PEN_UP )" + std::string(1, '\0') + every_byte));
    EXPECT_TRUE(choose(res::kCmdPaste));
    EXPECT_EQ(tree_shape(pop().lifers[5].program), "PEN_UP");
    EXPECT_EQ(lifer_fault(pop()), "");
}

TEST_F(WindowInput, SettingsTooLargeToGrowAreRefusedInTheDialog) {
    bool open_after_ok = false;
    // Acts on the dialog while it is open: OK must leave it standing with 30 typed, and Cancel
    // then closes it so that new_population_command can return.
    answer([&](ModalDialog& dialog) {
        auto* children = qobject_cast<QLineEdit*>(dialog.control(res::kEditChildren));
        children->clear();
        QTest::keyClicks(children, "30");
        dialog.press(res::kCmdOk);
        open_after_ok = dialog.isVisible();
        dialog.press(res::kCmdCancel);
    });
    const std::size_t windows = logo_windows().size();
    new_population_command();
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(alerts, std::vector<std::string>{
                          grown_size_problem(pop_params_from(remembered_choices().population))});
    // Two empty texts would also pass the comparison above, so the alert must be shown to say
    // something.
    EXPECT_NE(alerts.at(0), "");
    EXPECT_EQ(logo_windows().size(), windows) << "no population was grown";
}

TEST_F(WindowInput, AnOverLargeStepLimitIsHeldAtTheMostWithAMessage) {
    EditorWindow* editor = EditorWindow::create(Tree(pop().lifers[5].program));
    ASSERT_NE(editor, nullptr);
    // The limit itself must pass without a message and one more must not. The last two values no
    // longer fit in 32 and 64 bits, so an overflowing conversion must still end at 1024000 and not
    // wrap to a small or negative limit.
    for (const char* typed : {"1024000", "1024001", "99999999999", "99999999999999999999999"}) {
        // Alerts gather over the whole test; without this, a round would also see the messages of
        // the rounds before it.
        alerts.clear();
        editor->step_edit()->setText(QString::fromLatin1(typed));
        editor->redraw();
        EXPECT_EQ(editor->step_limit(), kMaxEditorSteps) << typed;
        EXPECT_EQ(editor->step_edit()->text(), QStringLiteral("1024000")) << typed;
        const bool too_large = std::string(typed) != "1024000";
        EXPECT_EQ(alerts, too_large ? std::vector<std::string>{"Step limits run from 0 to 1024000; "
                                                               "the turtle takes at most 1024000 "
                                                               "steps."}
                                    : std::vector<std::string>{})
            << typed;
    }
    delete editor;
}

} // namespace
