#pragma once
// Files given from outside: named on the command line or dropped on one of
// the windows. A population file (".lpf") opens as a population window of
// its programs, any other file as a turtle program in an editor. A file that
// cannot be read, or holds no program, is alerted by name.

#include <string>
#include <vector>

class QWidget;

namespace zorvane {

void open_file(const std::string& path);
void open_files(const std::vector<std::string>& paths);

// Opens the files named on the command line once main's event loop runs,
// and from then on the files dropped on any window.
void take_files_from_outside(QWidget* main);

// The lifers of a window opened from a file of that many programs: the
// programs from lifer 0 on, the count made even and at least the fewest a
// population has; lifers past the file's programs keep grown ones.
int population_size_for(int programs);

} // namespace zorvane
