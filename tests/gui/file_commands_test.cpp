// The file and export commands of a population window, with their dialogs
// answered through the seams; every file they write is read back with the
// output layer's readers and the output tests' checks.

#include "command_fixture.h"
#include "interp/recording_surface.h"
#include "output/eps.h"
#include "output/pop_file.h"
#include "output/turtle_file.h"
#include "platform/fitted_picture.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "resources/ids.h"
#include "tests/output/emf_records.h"
#include "tests/output/output_support.h"
#include "tests/output/raster.h"
#include "tests/support/tree_builder.h"
#include "ui/image_export.h"
#include "ui/metafile_export.h"
#include "ui/remembered_choices.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>
#include <cstdlib>

namespace {

// A small picture in three colours that turns both ways.
Tree sample_program() {
    // After four passes the square is closed, and the fifth draws its first side again. RED_64
    // comes last in the pass, so that side is first drawn in the starting colour. The ten steps
    // with the pen up leave a gap that an export must not draw.
    return tree(BLOCK, {tree(REPEAT_5, {tree(FWD_50), tree(RIGHT_90), tree(RED_64)}), tree(LEFT_45),
                        tree(BLU_64), tree(FWD_100), tree(PEN_UP), tree(FWD_10), tree(PEN_DOWN),
                        tree(GRN_64), tree(FWD_50)});
}

// Gives each test a window whose selected cell 6 holds a known program, and an empty scratch
// folder, so the expected output can be worked out from the program alone.
class FileCommandsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        open_window();
        click_cell(6);
        window_->set_program(sample_program());
    }
    // Follows the selection, so it names another lifer after click_cell(). A cell must be
    // selected: with -1 the index would lie before the first lifer.
    const Tree& selected_program() const {
        return window_->cur_pop()->lifers[window_->selected()].program;
    }

    ScratchDir dir;
};

// The interpreter's calls for program at one unit per pixel, and its bounds.
std::vector<SurfaceCall> drawn_calls(const Tree& program, Rect* bounds, int pen_width = 0) {
    *bounds = run_turtle(nullptr, TurtleStart{}, program, RunMode::Measure).bounds;
    // The bounds come from a measuring run without a surface; the drawing run then records its
    // calls, with the pen width as the only change to the default start.
    TurtleStart start;
    start.pen_width = pen_width;
    RecordingSurface surface;
    run_turtle(&surface, start, program, RunMode::Draw);
    return surface.calls;
}

// read_file() gives plain chars; the EMF reader takes unsigned bytes, so that values above 127 are
// not negative.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    const std::string bytes = read_file(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(FileCommandsTest, SaveTurtleWritesAFileThatLoadTurtleReadsBackOntoAnotherCell) {
    // Given without an extension, while the file is read back as turtle.txt: the save command has
    // to add it.
    answer_files({dir.file("turtle")});
    press(window_, Qt::Key_S);
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_EQ(file_requests[0].kind, FileDialogRequest::Save);
    EXPECT_EQ(file_requests[0].filters[0].pattern, "*.TXT");
    EXPECT_TRUE(file_requests[0].overwrite_prompt);
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle expression.");
    RecordingReport report;
    Tree read = load_turtle_path(dir.file("turtle.txt"), report);
    EXPECT_TRUE(trees_equal(read, selected_program()));

    // Moves the selection, so selected_program() now means cell 1; the comparisons below therefore
    // name lifer 6 directly.
    click_cell(1);
    const QImage before = window_->cell_pictures()[1];
    answer_files({dir.file("turtle.txt")});
    file_requests.clear();
    ASSERT_TRUE(choose(res::kCmdLoadTurtle));
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_EQ(file_requests[0].kind, FileDialogRequest::Open);
    EXPECT_TRUE(file_requests[0].file_must_exist);
    const Lifer& lifer = window_->cur_pop()->lifers[1];
    EXPECT_TRUE(trees_equal(lifer.program, window_->cur_pop()->lifers[6].program));
    std::string why;
    EXPECT_TRUE(check_tree(lifer.program, &why)) << why;
    EXPECT_NE(window_->cell_pictures()[1], before) << "its picture is made anew";
    // Equal programs must give equal pictures, so cell 6 serves as the expected image.
    EXPECT_EQ(window_->cell_pictures()[1], window_->cell_pictures()[6]);

    // A file without a program, and a cancelled dialog, change nothing; the
    // file without one is named.
    write_file(dir.file("empty.txt"), "1\r\nno program here\r\n");
    alerts.clear();
    // The answers are used up in order: the first key press gets the file without a program, the
    // second an empty name, which stands for a cancelled dialog. Just the first may raise an
    // alert.
    answer_files({dir.file("empty.txt"), ""});
    press(window_, Qt::Key_O);
    press(window_, Qt::Key_O);
    EXPECT_TRUE(trees_equal(lifer.program, window_->cur_pop()->lifers[6].program));
    EXPECT_EQ(alerts, std::vector<std::string>{"The file '" + dir.file("empty.txt") +
                                               "' holds no turtle program."});
}

TEST_F(FileCommandsTest, SaveTurtleEpsWritesWhatGhostscriptDrawsAsTheInterpreterDoes) {
    answer_files({dir.file("picture")});
    ASSERT_TRUE(choose(res::kCmdSaveTurtleEps));
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_EQ(file_requests[0].filters.size(), 3u);
    EXPECT_FALSE(file_requests[0].overwrite_prompt);
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle PostScript.");
    const std::string eps = read_file(dir.file("picture.eps"));
    Rect bounds{};
    const std::vector<SurfaceCall> calls = drawn_calls(selected_program(), &bounds);
    // The bounds are in turtle units with +y up, as in PostScript, so top, the smaller y, is
    // written as the lower edge and no axis is flipped.
    const std::string box = "%%BoundingBox: " + std::to_string(bounds.left) + " " +
                            std::to_string(bounds.top) + " " + std::to_string(bounds.right) + " " +
                            std::to_string(bounds.bottom) + "\n";
    EXPECT_NE(eps.find(box), std::string::npos);
    EXPECT_NE(eps.find("/MAXSTEPS 10240 def"), std::string::npos);

    const std::string gs = find_on_path("gs");
    // The test fails without Ghostscript instead of skipping, so the comparison cannot drop out
    // unnoticed.
    ASSERT_FALSE(gs.empty()) << "Ghostscript (gs) is not on PATH";
    // Cropping to the bounding box at 72 dpi makes one PostScript point one pixel, which matches
    // the one unit per pixel of the recorded calls. Error output goes to a log that is shown if
    // the run fails.
    const std::string command = gs +
                                " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw "
                                "-sOutputFile=" +
                                dir.file("page.ppm") + " " + dir.file("picture.eps") + " 2>" +
                                dir.file("gs.log");
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.file("gs.log"));
    // The comparison returns a description of the first mismatch, so an empty string means that
    // the two images agree to within a pixel.
    EXPECT_EQ(compare_within_one_pixel(rasterise(calls, bounds), read_ppm(dir.file("page.ppm"))),
              "");
}

TEST_F(FileCommandsTest, SaveTurtleMetafileTakesTheMappingDialogsSettingsAndKeepsThem) {
    QString pen_shown;
    std::vector<int> checked;
    QStringList labels;
    // Records what the dialog shows before anything is changed in it. Used for both exports, so it
    // empties its lists first; otherwise the second would add to the first.
    const auto note_dialog = [&](ModalDialog& dialog) {
        pen_shown = dialog.text(res::kEditPenSize);
        checked.clear();
        labels.clear();
        // Relies on the radio buttons having consecutive ids, from the first mode to the last.
        for (int id = res::kRadioLowMetric; id <= res::kRadioText; ++id) {
            const auto* radio = static_cast<QRadioButton*>(dialog.control(id));
            labels << radio->text();
            if (radio->isChecked()) {
                checked.push_back(id);
            }
        }
    };
    answer([&](ModalDialog& dialog) {
        note_dialog(dialog);
        dialog.set_text(res::kEditPenSize, "3");
        dialog.press(res::kRadioHighEnglish);
        dialog.press(res::kCmdOk);
    });
    answer_files({dir.file("meta")});
    ASSERT_TRUE(choose(res::kCmdSaveTurtleMetafile));
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kMetafileDialog});
    EXPECT_EQ(pen_shown, QStringLiteral("1"));
    EXPECT_EQ(checked, std::vector<int>{res::kRadioLowMetric});
    // Each mode named with its unit.
    EXPECT_EQ(labels, QStringList({"Low Metric [ 0.1 mm ]", "High Metric [ 0.01 mm ]",
                                   "Low English [ 0.01 in ]", "High English [ 0.001 in ]",
                                   "Text [ unit = device pixel ]"}));
    // at() throws if no file dialog was opened, where [] would read past the end of the vector.
    EXPECT_FALSE(file_requests.at(0).overwrite_prompt);

    const EmfContent emf = read_emf(file_bytes(dir.file("meta.emf")));
    ASSERT_EQ(emf.error, "");
    EXPECT_EQ(emf.map_mode, 5);
    Rect bounds{};
    // The same interpreter run with pen width 3 gives the expected calls, so both the drawing and
    // the chosen pen are checked.
    EXPECT_EQ(emf.calls, drawn_calls(selected_program(), &bounds, 3));

    // The next export opens with what was confirmed; OK with an empty pen
    // field keeps the dialog open, and Dismiss then saves nothing.
    bool open_after_empty_ok = false;
    answer([&](ModalDialog& dialog) {
        note_dialog(dialog);
        dialog.set_text(res::kEditPenSize, "");
        dialog.press(res::kCmdOk);
        // Looked up right after OK, while the dialog's handler is still running: a refused OK must
        // not have hidden it.
        open_after_empty_ok = dialog.isVisible();
        dialog.press(res::kCmdCancel);
    });
    answer_files({dir.file("second.emf")});
    ASSERT_TRUE(choose(res::kCmdSaveTurtleMetafile));
    EXPECT_EQ(pen_shown, QStringLiteral("3"));
    EXPECT_EQ(checked, std::vector<int>{res::kRadioHighEnglish});
    EXPECT_TRUE(open_after_empty_ok);
    EXPECT_FALSE(file_exists(dir.file("second.emf")));
    // Dismiss keeps the file from being written but does not bring back the 3 that was remembered
    // before.
    EXPECT_EQ(remembered_choices().metafile.pen_size, "") << "the empty text was stored";

    // A cancelled file dialog shows no mapping dialog.
    shown_dialogs.clear();
    // An empty name cancels the file dialog. It is asked before the mapping dialog, so no dialog
    // of the program's own may follow.
    answer_files({""});
    ASSERT_TRUE(choose(res::kCmdSaveTurtleMetafile));
    EXPECT_TRUE(shown_dialogs.empty());
}

// An L in two colours: RED_64, FWD_10, RIGHT_90, GRN_32, FWD_10 measures
// [-2, -2, 12, 12]. Stretched over 300 x 200 that is 21.43 px per unit across
// and 14.29 down, with (0, 0) at (42.86, 171.43): the red leg runs along row
// 171 from x 43 to 257 and, the turtle's +y up, the red-and-green one climbs
// column 257 to row 29.
Tree two_colour_l() {
    return tree(BLOCK, {tree(RED_64), tree(FWD_10), tree(RIGHT_90), tree(GRN_32), tree(FWD_10)});
}

// Looks at the 5 x 5 pixels around the point, which allows for smoothed edges in the SVG. The
// point must lie at least 2 pixels inside the image, as there is no bounds check.
bool ink_near(const QImage& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if ((image.pixel(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FileCommandsTest, PngAndSvgExportsTakeARememberedSizeAndDrawTheTurtle) {
    window_->set_program(two_colour_l());
    const struct {
        int id;
        const char* name;
        const char* status;
    } formats[] = {{res::kCmdSaveTurtlePng, "picture.png", "Successfully saved turtle PNG."},
                   {res::kCmdSaveTurtleSvg, "picture.svg", "Successfully saved turtle SVG."}};
    // One text for each bad width tried below, in the same order. An empty field has a wording of
    // its own, and the number too large for 32 bits is refused like any other instead of wrapping.
    const std::vector<std::string> refusals = {
        "The width is empty: give 1 to 8192 pixels.",
        "The width \"0\" is not a whole number from 1 to 8192 pixels.",
        "The width \"99999999999\" is not a whole number from 1 to 8192 pixels.",
        "The width \"12a\" is not a whole number from 1 to 8192 pixels."};
    for (const auto& format : formats) {
        shown_dialogs.clear();
        alerts.clear();
        std::vector<bool> open_after;
        QString range;
        answer([&](ModalDialog& dialog) {
            for (const char* bad : {"", "0", "99999999999", "12a"}) {
                dialog.set_text(res::kEditImageWidth, bad);
                // The height is valid in each try, so a refusal can only be about the width.
                dialog.set_text(res::kEditImageHeight, "200");
                dialog.press(res::kCmdOk);
                open_after.push_back(dialog.isVisible());
            }
            range = dialog.text(res::kImageSizeRange);
            // The height of 200 from the last try is still in place, so only the width has to be
            // corrected before the dialog accepts 300 x 200.
            dialog.set_text(res::kEditImageWidth, "300");
            dialog.press(res::kCmdOk);
        });
        answer_files({dir.file("picture")});
        ASSERT_TRUE(choose(format.id));
        // One size dialog and four alerts: the refusals appear over the open dialog, which is not
        // shown anew after each.
        EXPECT_EQ(shown_dialogs,
                  std::vector<int>({res::kImageSizeDialog, res::kAlertDialog, res::kAlertDialog,
                                    res::kAlertDialog, res::kAlertDialog}));
        EXPECT_EQ(open_after, std::vector<bool>(4, true)) << format.name;
        EXPECT_EQ(alerts, refusals) << "each refusal says why";
        EXPECT_EQ(range, QStringLiteral("Sides: 1 to 8192 pixels."));
        EXPECT_STREQ(status_text(), format.status);
        EXPECT_EQ(remembered_choices().image_size, QSize(300, 200));
    }
    const QImage png(QString::fromStdString(dir.file("picture.png")));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              fitted_image(TurtleStart{}, selected_program(), QSize(300, 200)));
    ASSERT_EQ(png.size(), QSize(300, 200));
    const QRgb white = qRgb(255, 255, 255);
    // Leaves out the two end columns, 43 and 257, and checks the run between them. The white rows
    // above and below show a line one pixel thick.
    for (int x = 44; x <= 256; ++x) {
        EXPECT_EQ(png.pixel(x, 171), qRgb(64, 0, 0)) << x;
        EXPECT_EQ(png.pixel(x, 170), white) << x;
        EXPECT_EQ(png.pixel(x, 172), white) << x;
    }
    for (int y = 30; y <= 170; ++y) {
        // GRN_32 adds to the colour that RED_64 set, so the second leg is (64, 32, 0) and not pure
        // green.
        EXPECT_EQ(png.pixel(257, y), qRgb(64, 32, 0)) << y;
        EXPECT_EQ(png.pixel(256, y), white) << y;
        EXPECT_EQ(png.pixel(258, y), white) << y;
    }
    // Column 41 lies two before the start at 43, and row 27 two beyond the end at 29, so a line
    // drawn too long at either end is caught.
    EXPECT_EQ(png.pixel(41, 171), white) << "the path begins at column 43";
    EXPECT_EQ(png.pixel(257, 27), white) << "and ends at row 29";
    QSvgRenderer svg(QString::fromStdString(dir.file("picture.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 300, 200));
    // 300 / 96 x 25.4 = 79.375 mm.
    EXPECT_NE(read_file(dir.file("picture.svg")).find("width=\"79.375mm\""), std::string::npos)
        << "300 pixels at 96 dpi";
    QImage drawn(300, 200, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The painter must be finished before the image is read, hence the inner scope.
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    EXPECT_NE(first_ink(drawn), QPoint(-1, -1)) << "the SVG draws the turtle";
    // The SVG is drawn by another renderer, so it is checked by points with some tolerance instead
    // of by exact pixels: two on each leg of the L.
    for (const QPoint on :
         {QPoint(100, 171), QPoint(200, 171), QPoint(257, 60), QPoint(257, 140)}) {
        EXPECT_TRUE(ink_near(drawn, on.x(), on.y())) << "the L passes " << on.x() << "," << on.y();
    }
    // These lie where a mirrored L would run: row 29 if it were upside down, column 43 if left and
    // right were swapped. The last is the middle of the picture, which neither leg comes near.
    for (const QPoint off :
         {QPoint(100, 29), QPoint(200, 29), QPoint(43, 60), QPoint(43, 140), QPoint(150, 100)}) {
        EXPECT_FALSE(ink_near(drawn, off.x(), off.y()))
            << "nothing is drawn at " << off.x() << "," << off.y();
    }

    // The size dialog opens with the last size.
    QString shown;
    answer([&](ModalDialog& dialog) {
        shown = dialog.text(res::kEditImageWidth) + "x" + dialog.text(res::kEditImageHeight);
        dialog.press(res::kCmdCancel);
    });
    answer_files({dir.file("again.png")});
    ASSERT_TRUE(choose(res::kCmdSaveTurtlePng));
    EXPECT_EQ(shown, QStringLiteral("300x200"));
    EXPECT_FALSE(file_exists(dir.file("again.png")));
}

TEST_F(FileCommandsTest, SavePopulationWritesEveryLiferAndASecondWindowLoadsThemBack) {
    answer_files({dir.file("pop")});
    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_TRUE(file_requests[0].overwrite_prompt);
    EXPECT_EQ(file_requests[0].filters[0].pattern, "*.lpf");
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle population.");
    // Reads the file without the window first, so that an error in saving is not mistaken for one
    // in loading. The return value is the number of turtles read.
    PopulationPtr read = make_population(12);
    RecordingReport report;
    EXPECT_EQ(load_pop_file(dir.file("pop.lpf"), read.get(), report), 12);
    EXPECT_EQ(program_texts(*read), program_texts(*window_->cur_pop()));

    // open_window() points window_ at the new window, so the first one is kept here for the
    // comparison.
    PopulationWindow* first = window_;
    open_window();
    ASSERT_NE(window_, first);
    answer_files({dir.file("pop.lpf")});
    alerts.clear();
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    EXPECT_EQ(alerts, std::vector<std::string>{"Loaded 12 turtles."});
    // The wait cursor has to be gone before the message appears, or the user would be asked to
    // answer it under an hourglass.
    EXPECT_EQ(alerts_under_wait_cursor, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(program_texts(*window_->cur_pop()), program_texts(*first->cur_pop()));
    // No picture is stored for comparison: both windows draw the same programs, so their images
    // must match.
    EXPECT_EQ(window_->cell_pictures(), first->cell_pictures());
    EXPECT_FALSE(window_->busy());
}

TEST_F(FileCommandsTest, LoadPopulationCancelledStillRemakesThePicturesAndStatistics) {
    // Shift-click both retires cell 3 and selects it; the mark and the selection must survive the
    // cancelled load.
    click_cell(3, true);
    const std::vector<QImage> pictures = window_->cell_pictures();
    for (int i = 0; i < window_->cur_pop()->params.pop_size; ++i) {
        // A value outside the normal range of 0 to 1: any lifer left out of the new statistics
        // would still show -1.
        window_->cur_pop()->lifers[i].scaled_fitness = -1.0;
    }
    const std::vector<std::uint16_t> marks = window_->marks();
    // A new key with equal pixels proves that the pictures were drawn again, which comparing the
    // images alone could not show.
    const qint64 key = window_->cell_pictures()[0].cacheKey();
    answer_files({""});
    ASSERT_TRUE(choose(res::kCmdLoadPopulation));
    EXPECT_NE(window_->cell_pictures()[0].cacheKey(), key) << "pictures made anew";
    EXPECT_EQ(window_->cell_pictures(), pictures);
    // The statistics are made anew: the worst lifer scaled to 0, the best to 1.
    double lowest = 2.0, highest = -2.0;
    for (int i = 0; i < window_->cur_pop()->params.pop_size; ++i) {
        lowest = std::min(lowest, window_->cur_pop()->lifers[i].scaled_fitness);
        highest = std::max(highest, window_->cur_pop()->lifers[i].scaled_fitness);
    }
    EXPECT_EQ(lowest, 0.0);
    EXPECT_EQ(highest, 1.0);
    EXPECT_EQ(window_->marks(), marks);
    EXPECT_EQ(window_->selected(), 3);
    EXPECT_TRUE(alerts.empty());
}
