#pragma once
// A surface that keeps every call, so that tests (and anything that replays a
// picture) can see exactly what the interpreter drew.

#include "interp/surface.h"

#include <vector>

struct SurfaceCall {
    enum Kind { SelectPen, MoveTo, LineTo } kind;
    int a; // pen width, or x
    int b; // red, or y
    int c; // green
    int d; // blue
    bool operator==(const SurfaceCall&) const = default;
};

class RecordingSurface : public Surface {
public:
    void select_pen(int width, int red, int green, int blue) override {
        calls.push_back({SurfaceCall::SelectPen, width, red, green, blue});
    }
    void move_to(int x, int y) override { calls.push_back({SurfaceCall::MoveTo, x, y, 0, 0}); }
    void line_to(int x, int y) override { calls.push_back({SurfaceCall::LineTo, x, y, 0, 0}); }

    std::vector<SurfaceCall> calls;
};
