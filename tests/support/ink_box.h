#pragma once
// Where a picture holds ink: the first and last rows and columns with an
// inked pixel, for tests that check a drawing's place and size.

#include <algorithm>

// -1 throughout when no pixel holds ink.
struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Rows from top_row to height - 1 of a width x height picture;
// inked(x, y) says whether that pixel holds ink.
template <typename Inked> InkBox ink_box(int width, int height, int top_row, Inked inked) {
    InkBox box;
    for (int y = top_row; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inked(x, y)) {
                continue;
            }
            box.top = box.top < 0 ? y : box.top;
            box.bottom = y;
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
        }
    }
    return box;
}
