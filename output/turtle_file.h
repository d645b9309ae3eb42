#pragma once
// The turtle file: a header line "1", then one program in the indented text
// form. The work of loading and saving once the file dialog has given a path.

#include "output/file_report.h"
#include "programs/tree.h"

#include <string>

// The program in a file's text (NUL-terminated, split in place): when the text
// holds a line break, the first line and the run of CR and LF after it are the
// header and are skipped; otherwise the whole text is the program. Null when
// it holds none (the reader logs why).
Tree split_turtle_text(char* text);

// The program in the file; null when the file could not
// be read (alerted with the reason) or holds no program (only logged).
Tree load_turtle_path(const std::string& path, FileReport& report);

// Saves to the chosen path (".txt" added when it holds no "."). On success the
// status line says "Sucessfully saved turtle expression."; on failure the
// alert names the file and the reason, and an existing file stays as it was.
bool save_turtle_path(const std::string& chosen_path, const Tree& program, FileReport& report);
