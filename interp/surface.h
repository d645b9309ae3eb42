#pragma once
// What the interpreter draws on. Every picture of the system (cells, zoom and
// editor views, PNG, SVG, printer, metafile, tests) is one of these.

class Surface {
public:
    virtual ~Surface() = default;
    // width 0 is the thinnest line the surface can draw; channels are 0..255
    virtual void select_pen(int width, int red, int green, int blue) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
};
