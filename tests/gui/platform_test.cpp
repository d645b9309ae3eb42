// The platform layer on its own: dialog units, templates, file filters,
// cursors, the tick count and the status line.

#include "gui_fixture.h"
#include "platform/cursor.h"
#include "platform/dialog_units.h"
#include "platform/file_dialog.h"
#include "platform/icons.h"
#include "platform/name_only_icon_provider.h"
#include "platform/qt_messages.h"
#include "platform/status_line.h"
#include "platform/tick.h"
#include "programs/error_log.h"
#include "resources/icons.h"
#include "resources/ids.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>

TEST(DialogUnitsTest, UnitsAreQuartersOfTheWidthAndEighthsOfTheHeightRounded) {
    // A base of 7 by 15 makes x = units * 7 / 4 and y = units * 15 / 8. Halves round away from
    // zero: 230 across is 402.5 and becomes 403, while -4 down is -7.5 and becomes -8.
    const DialogUnits units{7, 15};
    const struct {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {4, 7, 8},       {8, 14, 15}, {1, 2, 2},
                 {2, 4, 4}, {230, 403, 431}, {-4, -7, -8}};
    for (const auto& c : cases) {
        EXPECT_EQ(units.x(c.units), c.x) << c.units;
        EXPECT_EQ(units.y(c.units), c.y) << c.units;
    }
    // Width and height are scaled like x and y: 8 wide is 14 pixels and 16 high is 30.
    EXPECT_EQ(units.rect(4, 8, 8, 16), QRect(7, 15, 14, 30));
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheFontsLetters) {
    QFont font = dialog_font(9);
    const QFontMetrics metrics(font);
    const DialogUnits units = dialog_units_for(font);
    EXPECT_EQ(units.base_y, metrics.height());
    // The horizontal base is the average advance of the 52 letters. A tolerance of one pixel
    // leaves room for rounding.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_NEAR(units.base_x, letters / 52.0, 1.0);
}

class TemplateDialogTest : public GuiTest {};

TEST_F(TemplateDialogTest, EveryDialogIsBuiltFromItsTemplate) {
    for (const int id : {res::kAboutDialog, res::kAlertDialog, res::kMetafileDialog,
                         res::kPrintPenDialog, res::kPopulationDialog, res::kImageSizeDialog}) {
        const DialogTemplate* layout = find_dialog(id);
        ASSERT_NE(layout, nullptr) << id;
        // Ending the dialog with whatever command arrives makes the pressed button's id the result
        // of run_dialog.
        struct Closer : DialogHandler {
            void command(ModalDialog& dialog, int command) override { dialog.end(command); }
        } handler;
        // The answerer must be in place before run_dialog, as it acts while the dialog is up. A
        // failed ASSERT leaves only this lambda, so OK is then not pressed and the result check
        // below fails as well.
        answer_dialogs([&](ModalDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), layout->title);
            // Units are taken from the dialog's own font, so the expected pixels hold whatever
            // font the machine supplies.
            const DialogUnits units = dialog_units_for(dialog.font());
            EXPECT_EQ(dialog.size(), QSize(units.x(layout->width), units.y(layout->height)));
            for (const DialogControl& control : layout->controls) {
                // A control without an id can't be looked up, so it is passed over.
                if (control.id == kNoControlId) {
                    continue;
                }
                QWidget* widget = dialog.control(control.id);
                ASSERT_NE(widget, nullptr) << id << ":" << control.id;
                // Static controls have to exist, but their geometry is not compared.
                if (control.kind != ControlClass::Static) {
                    EXPECT_EQ(widget->geometry(),
                              units.rect(control.x, control.y, control.width, control.height))
                        << id << ":" << control.id;
                }
            }
            dialog.press(res::kCmdOk);
        });
        EXPECT_EQ(run_dialog(nullptr, id, handler), res::kCmdOk) << id;
    }
    struct Unused : DialogHandler {
        void command(ModalDialog&, int) override {}
    } unused;
    // An id with no template gives -1, which differs from the commands a dialog ends with.
    EXPECT_EQ(run_dialog(nullptr, 999, unused), -1);
}

TEST_F(TemplateDialogTest, ADialogLeftOpenByItsAnswererIsClosedWithCancel) {
    // Neither this handler nor the answerer ends the dialog, so the Cancel result has to come from
    // run_dialog's own clean-up; without it the modal loop would wait for a person.
    struct Stubborn : DialogHandler {
        void command(ModalDialog&, int) override {}
    } handler;
    answer_dialogs([](ModalDialog&) {});
    EXPECT_EQ(run_dialog(nullptr, res::kPrintPenDialog, handler), res::kCmdCancel);
}

TEST(FileFilterTest, PatternsMatchRegardlessOfCase) {
    // Each letter becomes a bracket of its lower and upper case; dots and stars stay as they are.
    EXPECT_EQ(case_insensitive_pattern("*.TXT"), QStringLiteral("*.[tT][xX][tT]"));
    EXPECT_EQ(case_insensitive_pattern("*.*"), QStringLiteral("*.*"));
    // Semicolons between patterns become spaces, the separator Qt expects inside a name filter.
    EXPECT_EQ(case_insensitive_pattern("*.lpf;*.ZVT"),
              QStringLiteral("*.[lL][pP][fF] *.[zZ][vV][tT]"));
    const std::vector<FileFilter> filters = {{"Turtle Files", "*.ZVT"}, {"All Files", "*.*"}};
    EXPECT_EQ(name_filters(filters),
              QStringList({"Turtle Files (*.[zZ][vV][tT])", "All Files (*.*)"}));

    // Qt's own wildcard matching, as its file dialog uses it.
    QTemporaryDir dir;
    // The last two names must not match: one has another suffix and the other has no dot before
    // its txt.
    for (const char* name : {"a.txt", "B.TXT", "c.TxT", "d.lpf", "etxt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList found =
        QDir(dir.path())
            .entryList(case_insensitive_pattern("*.TXT").split(QLatin1Char(' ')), QDir::Files,
                       QDir::Name);
    // Sorting by name is case-sensitive here, which puts the capital B before the small a.
    EXPECT_EQ(found, QStringList({"B.TXT", "a.txt", "c.TxT"}));
}

TEST(FileDialogTest, AnAnswererGetsTheRequestInsteadOfAPerson) {
    FileDialogRequest seen;
    set_file_dialog_answerer([&](const FileDialogRequest& request) {
        seen = request;
        return std::string("/tmp/chosen.txt");
    });
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.filters = {{"Text Files", "*.TXT"}};
    EXPECT_EQ(run_file_dialog(request), "/tmp/chosen.txt");
    EXPECT_EQ(seen.kind, FileDialogRequest::Save);
    ASSERT_EQ(seen.filters.size(), 1u);
    EXPECT_EQ(seen.filters[0].pattern, "*.TXT");
    // An empty path is how a cancelled dialog is reported.
    set_file_dialog_answerer([](const FileDialogRequest&) { return std::string(); });
    EXPECT_EQ(run_file_dialog(request), "") << "cancelled";
    // An answerer stays set after the test ends, so it is cleared for the tests that follow. The
    // first one also held a reference to the local variable seen.
    set_file_dialog_answerer({});
}

TEST(CursorTest, TheWaitCursorLastsAsLongAsItsGuard) {
    // A cursor left over from an earlier test would make the checks below meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    show_arrow_cursor(); // with no wait cursor up: nothing to undo
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TickTest, TheTickCountsMillisecondsAndSeedsLieInTheirRange) {
    // The upper bound is the time the steady clock saw around both reads, so
    // that a slow machine cannot fail it.
    const auto start = std::chrono::steady_clock::now();
    const std::uint32_t before = tick_count();
    QThread::msleep(30);
    // Unsigned subtraction gives the right difference even if the counter wraps between the two
    // reads.
    const std::uint32_t elapsed = tick_count() - before;
    const auto around =
        std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(elapsed, 30u);
    // Whole ticks can exceed the real time: reads at 0.9 and 31.1 ms differ by 31 ticks over 30.2
    // ms. Hence the rounding up, with one tick more to spare.
    EXPECT_LE(elapsed, static_cast<std::uint32_t>(around.count()) + 1);
    const double seed = tick_seed();
    EXPECT_GE(seed, 0.0);
    // The greatest seed is about 0.9995, so 1 itself is out of range.
    EXPECT_LE(seed, 2047.0 / 2048.0);
}

TEST(StatusLineTest, TextIsKeptUpTo255BytesAndNullOnlyRepaints) {
    // The text belongs to the program and not to a widget: it is set and read back here before any
    // StatusLine exists.
    SetStatusText("Sucessfully saved turtle population.");
    SetStatusText(nullptr);
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle population.");
    const std::string long_text(300, 's');
    SetStatusText(long_text.c_str());
    // Of 300 bytes the first 255 remain; a longer text is cut, not refused.
    EXPECT_EQ(std::string(status_text()), long_text.substr(0, 255));

    StatusLine line;
    // The widget is never shown, so it needs a size before grab can draw it into an image.
    line.resize(480, 40);
    SetStatusText("Ready.");
    const QImage image = line.grab().toImage();
    // Finds the first dark pixel, going row by row from the top; (-1, -1) means that nothing was
    // drawn.
    const QPoint ink = [&] {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    ASSERT_NE(ink, QPoint(-1, -1)) << "the text is drawn";
    // Just that first pixel is tested, which catches text starting above the status rectangle.
    EXPECT_TRUE(StatusRect(line.rect()).contains(ink));
}

TEST(IconTest, IconsAreSquareImagesOfPaletteColours) {
    for (const int id : {res::kIconAbout, res::kIconSmall, res::kIconLarge}) {
        const IconResource* icon = find_icon(id);
        ASSERT_NE(icon, nullptr) << id;
        for (const IconImage& image : icon->images) {
            for (int y = 0; y < image.size; ++y) {
                // The row's length is asserted before its pixels are read, so the inner loop can't
                // run past the end of the string.
                ASSERT_EQ(std::strlen(image.rows[y]), static_cast<std::size_t>(image.size));
                for (int x = 0; x < image.size; ++x) {
                    const char pixel = image.rows[y][x];
                    // A dot is allowed beside the palette characters; for any other character a
                    // negative index means it has no colour.
                    EXPECT_TRUE(pixel == '.' || icon_pixel_index(pixel) >= 0) << id;
                }
            }
        }
    }
    EXPECT_EQ(icon_at_size(res::kIconLarge, 32).size(), QSize(32, 32));
    // qRgb carries full alpha, so this corner has to be opaque black and not merely empty.
    EXPECT_EQ(icon_at_size(res::kIconLarge, 16).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(icon_at_size(4242, 32).isNull());
}

TEST(QtMessagesTest, EachMessageIsOneLineOfTheErrorLogStartingWithQt) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    // The log is set before the handler that writes to it, and below the two are undone in
    // reverse, so no Qt message can reach a closed file.
    set_error_log(log);
    const QtMessageHandler previous = log_qt_messages();
    // Each line-break character turns into one space, so "\n" leaves one space and "\r\n" leaves
    // two.
    qWarning("QStandardPaths: wrong permissions\non the runtime folder");
    qCritical("second\r\nmessage");
    qInstallMessageHandler(previous);
    set_error_log(nullptr);

    // C requires a repositioning between writing to a stream and reading from it.
    std::rewind(log);
    std::string logged;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log)) {
        logged += static_cast<char>(c);
    }
    std::fclose(log);
    EXPECT_EQ(logged, "Qt: QStandardPaths: wrong permissions on the runtime folder\n"
                      "Qt: second  message\n");
}

// Qt's provider reads a file without a telling name to guess its type; ours
// goes by the name and the file's status alone.
TEST(NameOnlyIconsTest, TypesComeFromTheNameAndNeverFromTheContents) {
    QTemporaryDir dir;
    // The name has no suffix, so nothing but the contents could give the type away.
    const QString postscript = dir.filePath(QStringLiteral("kmsg"));
    {
        // The inner scope closes the file, which puts its bytes on disk before a provider looks at
        // it.
        QFile file(postscript);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0\n");
    }
    const QMimeDatabase types;
    // Type descriptions may be translated, so the expected texts come from the same database and
    // are not spelled out.
    const QString sniffed =
        types.mimeTypeForName(QStringLiteral("application/postscript")).comment();
    // This is the control: if Qt's provider didn't recognise the contents, the next check would
    // prove nothing.
    ASSERT_EQ(QFileIconProvider().type(QFileInfo(postscript)), sniffed) << "Qt's provider reads it";

    const NameOnlyIconProvider& provider = *name_only_icon_provider();
    EXPECT_EQ(provider.type(QFileInfo(postscript)),
              types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment());
    const QString text = dir.filePath(QStringLiteral("turtle.txt"));
    // The same PostScript bytes under a .txt name must count as plain text.
    QFile(postscript).copy(text);
    EXPECT_EQ(provider.type(QFileInfo(text)),
              types.mimeTypeForName(QStringLiteral("text/plain")).comment());

    // A FIFO with no writer would block any read; its status names it.
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    // The .txt name would suggest plain text, so this also shows that the file's status goes
    // before its name.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(provider.type(QFileInfo(pipe)),
              types.mimeTypeForName(QStringLiteral("inode/fifo")).comment());
    EXPECT_FALSE(provider.icon(QFileInfo(pipe)).isNull());
    // For a folder the answer is the same as that of Qt's provider.
    EXPECT_EQ(provider.type(QFileInfo(dir.path())),
              QFileIconProvider().type(QFileInfo(dir.path())));
}
