#pragma once
// The Qt side of a turtle editor: a CommandWindow with menu 134 whose client
// is an EngineCanvas holding the step field, the "Redraw..." button and the
// step slider in its control band. The window owns the EngineWindow record.

#include "platform/command_window.h"
#include "ui/engine_window.h"

#include <QWidget>

class QPushButton;

class EngineCanvas : public QWidget {
    Q_OBJECT
public:
    EngineCanvas(EngineWindow* record, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    EngineWindow* record_;
};

class EngineWindowView : public CommandWindow {
    Q_OBJECT
public:
    explicit EngineWindowView(EngineWindow* record);
    ~EngineWindowView() override;

    EngineWindow* record() const { return record_; }
    EngineCanvas* canvas() const { return canvas_; }
    QPushButton* redraw_button() const { return redraw_; }

protected:
    bool on_command(int id) override;

private:
    EngineWindow* record_;
    EngineCanvas* canvas_;
    QPushButton* redraw_;
};
