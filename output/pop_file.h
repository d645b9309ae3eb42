#pragma once
// The population file: a header line "1", then one line per lifer holding its
// program in the one-line text form (an empty line for a lifer without one).
// These are the work of loading and saving once the file dialog has given a
// path; the dialog-driven commands call them.

#include "evolve/population.h"
#include "output/file_report.h"

#include <cstdio>
#include <string>

// Reads the file and gives its programs, in file order, to the lifers from
// index 0 on; lines that hold no program are skipped and use up no lifer, and
// a lifer keeps its program unless a new tree takes its place. Alerts
// "Loaded %d turtles." (or the reason the file could not be read) and returns
// the number of lifers filled, or -1 when the file could not be read.
int load_pop_file(const std::string& path, Population* population, FileReport& report);

// Splits a file's text in place at its line breaks (CR, LF, or any run of
// them) and loads the program lines; *end must be a NUL.
int load_pop_text(char* text, char* end, Population* population);

// Writes the header and every lifer's line.
void write_pop(std::FILE* stream, const Population& population);

// Saves to the chosen path (".lpf" added when it holds no "."). On success the
// status line says "Sucessfully saved turtle population."; on failure the
// alert names the file and the reason, and an existing file stays as it was.
bool save_pop_file(const std::string& chosen_path, const Population& population,
                   FileReport& report);
