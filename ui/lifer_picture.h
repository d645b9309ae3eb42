#pragma once
// A lifer's cell picture from its program as a session keeps it (one-line
// text), drawn as the population grid draws it: for the windows that show
// generations read back from a session.

#include <QImage>
#include <string>

namespace zorvane {

// 88 x 88; a white cell for an empty text or one that does not read.
QImage cell_picture_of(const std::string& program_text);

} // namespace zorvane
