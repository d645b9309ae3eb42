// Print Turtle through the pen width dialog and the print dialog's seam, to
// a PDF file that pdfinfo and pdftoppm read back.

#include "command_fixture.h"
#include "platform/printer.h"
#include "programs/ops.h"
#include "resources/ids.h"
#include "tests/output/output_support.h"
#include "tests/output/raster.h"
#include "tests/support/ink_box.h"
#include "tests/support/tree_builder.h"
#include "ui/editor_window.h"
#include "ui/print_turtle.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace {

// Ink of a rendered page as a box, in pixels: any pixel not light in every channel.
InkBox page_ink(const Image& image) {
    return ink_box(image.width, image.height, 0, [&](int x, int y) {
        const Rgb p = image.at(x, y);
        return !(p.r > 128 && p.g > 128 && p.b > 128);
    });
}

constexpr int kRenderDpi = 100;

class PrintTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        pdftoppm_ = find_on_path("pdftoppm");
        pdfinfo_ = find_on_path("pdfinfo");
        ASSERT_FALSE(pdftoppm_.empty() || pdfinfo_.empty()) << "poppler-utils are not on PATH";
        open_window();
        click_cell(6);
    }

    // The print dialog sends the job to pdf; what the printer was is kept.
    void print_to_pdf() {
        set_print_dialog_answerer([this](QPrinter& printer) {
            ++print_dialogs_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf()));
            resolution_ = printer.resolution();
            paint_ = printer.pageLayout().paintRectPixels(resolution_);
            size_ = printable_size(printer);
            return true;
        });
    }
    // Answers the pen dialog with text.
    void pen_width(const char* text) {
        answer([text](ModalDialog& dialog) {
            dialog.set_text(res::kEditPenSize, QString::fromLatin1(text));
            dialog.press(res::kCmdOk);
        });
    }
    std::string pdf() const { return dir_.file("print.pdf"); }
    Image rendered() {
        const std::string command = pdftoppm_ + " -r " + std::to_string(kRenderDpi) +
                                    " -singlefile " + pdf() + " " + dir_.file("page") + " 2>" +
                                    dir_.file("log");
        EXPECT_EQ(std::system(command.c_str()), 0) << read_file(dir_.file("log"));
        return read_ppm(dir_.file("page.ppm"));
    }
    std::string info() {
        const std::string command = pdfinfo_ + " " + pdf() + " >" + dir_.file("info");
        EXPECT_EQ(std::system(command.c_str()), 0);
        return read_file(dir_.file("info"));
    }
    // A point of the printable area (printer pixels) on the rendered page.
    double page_x(double x) const { return (paint_.left() + x) * kRenderDpi / resolution_; }
    double page_y(double y) const { return (paint_.top() + y) * kRenderDpi / resolution_; }

    ScratchDir dir_;
    std::string pdftoppm_, pdfinfo_;
    int print_dialogs_ = 0;
    int resolution_ = 0;
    QRect paint_;
    PrintableSize size_{};
};

} // namespace

TEST_F(PrintTest, OnePageWithThePictureFittedByItsTighterDirectionFromTheAreasCorner) {
    const struct {
        const char* name;
        Tree (*program)();
        Rect path; // the turtle's path: least and greatest x and y
    } cases[] = {
        {"FWD_10", [] { return tree(FWD_10); }, {0, 0, 10, 0}},
        {"twice as wide as tall",
         [] {
             return tree(BLOCK, {tree(FWD_100), tree(LEFT_90), tree(FWD_50), tree(LEFT_90),
                                 tree(FWD_100), tree(LEFT_90), tree(FWD_50)});
         },
         {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        window_->set_program(c.program());
        print_to_pdf();
        pen_width("50");
        press(window_, Qt::Key_P);
        ASSERT_TRUE(file_exists(pdf())) << c.name;
        const std::string about = info();
        EXPECT_NE(about.find("Pages:           1\n"), std::string::npos) << about;
        EXPECT_NE(about.find("Zorvane Print"), std::string::npos) << about;

        // Bounds are the path grown by 2; one scale, the tighter one.
        const Rect b{c.path.left - 2, c.path.top - 2, c.path.right + 2, c.path.bottom + 2};
        const double s = std::min(size_.width / double(b.right - b.left),
                                  size_.height / double(b.bottom - b.top));
        EXPECT_DOUBLE_EQ(s, size_.width / double(b.right - b.left)) << "a portrait page";
        // 50 printer pixels of pen with round caps reach 25 beyond each end.
        const double pen = 25.0 * kRenderDpi / resolution_;
        const InkBox ink = page_ink(rendered());
        EXPECT_NEAR(ink.left, page_x((c.path.left - b.left) * s) - pen, 2) << c.name;
        EXPECT_NEAR(ink.right, page_x((c.path.right - b.left) * s) + pen, 2) << c.name;
        EXPECT_NEAR(ink.top, page_y((b.bottom - c.path.bottom) * s) - pen, 2) << c.name;
        EXPECT_NEAR(ink.bottom, page_y((b.bottom - c.path.top) * s) + pen, 2) << c.name;
        std::remove(pdf().c_str());
    }
}

TEST_F(PrintTest, ThePenDialogKeepsItsTextAndDismissingEitherDialogPrintsNothing) {
    // Dismissed pen dialog: no print dialog.
    QString shown;
    bool focus_in_field = false;
    answer([&](ModalDialog& dialog) {
        shown = dialog.text(res::kEditPenSize);
        focus_in_field = dialog.focusWidget() == dialog.control(res::kEditPenSize);
        dialog.press(res::kCmdCancel);
    });
    print_to_pdf();
    ASSERT_TRUE(choose(res::kCmdPrintTurtle));
    EXPECT_EQ(shown, QStringLiteral("0"));
    EXPECT_TRUE(focus_in_field);
    EXPECT_EQ(print_dialogs_, 0);

    // OK with an empty field stays open; "7" is kept for the next time.
    bool open_after_empty = false;
    answer([&](ModalDialog& dialog) {
        dialog.set_text(res::kEditPenSize, "");
        dialog.press(res::kCmdOk);
        open_after_empty = dialog.isVisible();
        dialog.set_text(res::kEditPenSize, "7");
        dialog.press(res::kCmdOk);
    });
    set_print_dialog_answerer([this](QPrinter&) {
        ++print_dialogs_;
        return false;
    });
    ASSERT_TRUE(choose(res::kCmdPrintTurtle));
    EXPECT_TRUE(open_after_empty);
    EXPECT_EQ(print_dialogs_, 1);
    EXPECT_FALSE(file_exists(pdf()));
    EXPECT_TRUE(alerts.empty()) << "a cancelled print says nothing";

    answer([&](ModalDialog& dialog) {
        shown = dialog.text(res::kEditPenSize);
        dialog.press(res::kCmdCancel);
    });
    ASSERT_TRUE(choose(res::kCmdPrintTurtle));
    EXPECT_EQ(shown, QStringLiteral("7"));
}

TEST_F(PrintTest, TheEditorPrintsAtItsOwnStepLimit) {
    // East 50, then north 100: at 50 steps only the eastward line is printed.
    window_->set_program(tree(
        BLOCK, {tree(REPEAT_50, {tree(FWD_1)}), tree(LEFT_90), tree(REPEAT_100, {tree(FWD_1)})}));
    press(window_, Qt::Key_D);
    ASSERT_EQ(editor_windows().size(), 1u);
    EditorWindow* editor = editor_windows()[0];
    editor->step_edit()->setText(QStringLiteral("50"));
    ASSERT_TRUE(editor->send_command(res::kEngineRedraw));
    print_to_pdf();
    pen_width("50");
    press(editor, Qt::Key_P);
    const InkBox line = page_ink(rendered());
    const double pen = 50.0 * kRenderDpi / resolution_;
    EXPECT_LE(line.bottom - line.top, pen + 2) << "one horizontal line";
    EXPECT_NEAR(line.right - line.left, size_.width * 50.0 / 54 * kRenderDpi / resolution_ + pen,
                3);

    // The population window prints the whole program at 10240 steps.
    std::remove(pdf().c_str());
    pen_width("50");
    press(window_, Qt::Key_P);
    const InkBox whole = page_ink(rendered());
    EXPECT_GT(whole.bottom - whole.top, 10 * pen);
}

// Qt's own dialog, as people see it: Print to PDF proposes the current folder,
// as the file dialogs do, and not the home folder.
TEST_F(PrintTest, PrintToPdfProposesTheDocumentInTheCurrentFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.path())));
    QString proposed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                proposed = file->text();
            }
            dialog->reject();
        }
    });
    poll.start(20);
    set_print_dialog_answerer({});
    pen_width("1");
    ASSERT_TRUE(choose(res::kCmdPrintTurtle));
    poll.stop();
    QDir::setCurrent(before);
    EXPECT_EQ(proposed.toStdString(), dir_.file("Zorvane Print.pdf"));
}
