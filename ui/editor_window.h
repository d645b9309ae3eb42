#pragma once
// The turtle editor, with menu 134: one program shown large, fitted below a
// control band, within a step limit the user sets with the step field and
// "Redraw..." or with the step slider, which redraws as it moves. The window
// owns its own copy of the program, so nothing done to a population later
// reaches it.
//
// Step limits run from 0 to kMaxEditorSteps. The field takes digits only and
// is read without overflow: a longer number is held at kMaxEditorSteps, an
// empty field is 0. The slider spans 0 to the steps the whole program takes
// (at most kMaxEditorSteps), through a StepScale; a limit at or beyond that
// draws the whole program and puts the slider at its end.

#include "interp/turtle.h"
#include "programs/expr_node.h"
#include "ui/command_table.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QSlider;

namespace zorvane {

inline constexpr std::int32_t kMaxEditorSteps = 10240 * 100;
inline constexpr int kEditorBandHeight = 38;
inline constexpr int kEditorDrawTop = 40;

// How the step slider's travel maps to step limits. A program of up to
// twice the default limit gets a position per step. A longer one gets twice
// the default limit's positions: the first half a step each up to the default
// limit, the second growing by one factor a position (and at least a step)
// up to the program's steps. So the default sits mid-travel however long the
// program runs, and each doubling beyond it gets a like share of the rest;
// the step field still takes every limit between two positions.
class StepScale {
public:
    explicit StepScale(std::int32_t program_steps);

    int positions() const { return positions_; } // the slider's maximum
    std::int32_t steps_at(int position) const;
    // The last position whose steps do not pass steps.
    int position_of(std::int32_t steps) const;

private:
    bool geometric() const { return steps_ > positions_; }

    std::int32_t steps_;
    int positions_;
};

class EditorWindow;

// The editor's client: the control band and the picture below it.
class EditorCanvas : public QWidget {
    Q_OBJECT
public:
    EditorCanvas(EditorWindow& editor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    EditorWindow& editor_;
};

class EditorWindow : public CommandTableWindow<EditorWindow> {
    Q_OBJECT
public:
    // Opens (not yet shown) an editor that takes program over, or reports why
    // it could not and returns null. It deletes itself on
    // close.
    static EditorWindow* create(ExprTree program);
    ~EditorWindow() override;

    // What the step field's text asks for.
    static std::int32_t steps_from_text(const char* text);
    // The steps the whole program takes, at most kMaxEditorSteps.
    static std::int32_t program_steps(const ExprNode* program);

    const ExprNode* program() const { return program_.get(); } // null only for one made without
    std::int32_t step_limit() const { return static_cast<std::int32_t>(start_.max_steps); }
    QLineEdit* step_edit() const { return step_edit_; }
    QSlider* step_slider() const { return step_slider_; }
    const StepScale& step_scale() const { return step_scale_; }
    QPushButton* redraw_button() const { return redraw_; }
    EditorCanvas* canvas() const { return canvas_; }

    // The session lifer the program is, when it is one: Lineage (Ctrl+G)
    // then traces it.
    struct SessionLifer {
        std::string path;
        int generation;
        int lifer;
    };
    void set_session_lifer(SessionLifer lifer) { session_lifer_ = std::move(lifer); }
    bool has_session_lifer() const { return session_lifer_.has_value(); }

    // "Redraw...": the limit from the field, shown by the slider too.
    void redraw();
    // A slider move: the limit from the slider, shown by the field too.
    void slide(int position);

    // Every command the window takes, by id; Lineage only for a lifer of a
    // session.
    static std::span<const CommandBinding<EditorWindow>> commands();

private:
    friend class EditorCanvas;

    explicit EditorWindow(ExprTree program);
    // The band's frame and the picture below it, on a client of the given size.
    void paint(QPaintDevice* device, const QRect& area);
    // Places the slider in what the band leaves right of the button.
    void place_slider(int client_width);
    // False, after alerting message over the window, when it has no program.
    bool check_program(const char* message);
    // Prints, or saves as EPS or as the turtle drawing itself, from start_;
    // without a program, alerts instead.
    void print();
    void save_eps();
    void save_animation();
    void show_lineage();

    ExprTree program_;
    TurtleStart start_; // every picture's, printed or saved too: its max_steps is the step limit
    StepScale step_scale_;
    EditorCanvas* canvas_;
    QPushButton* redraw_;
    QLineEdit* step_edit_;
    QSlider* step_slider_;
    std::optional<SessionLifer> session_lifer_;
};

} // namespace zorvane
