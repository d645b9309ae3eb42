#pragma once
// Reading the tool's inputs as the window's Load commands read them. Every
// reader names the file and the reason in a one-line message when it fails.

#include "evolve/population.h"
#include "output/whole_file.h"
#include "programs/tree.h"

#include <cstdint>
#include <memory>
#include <string>

// Why the file cannot be read ("No such file or directory", "Is a
// directory", "not a regular file"...), or empty when it can.
std::string unreadable_reason(const std::string& path);

// The whole file, NUL-terminated; false after the message.
bool read_input_file(const std::string& path, WholeFile* file);

// The turtle file's program; null after the message.
Tree read_turtle_file(const std::string& path);

// A population as large as the file's program lines (the lines after the
// header that are not empty), or `most` lifers when that is fewer, filled as
// Load Population fills one: reading stops once every lifer has a program.
// *loaded gets the number of lifers that received one (those come first).
// Null after the message.
PopulationPtr read_population_file(const std::string& path, int* loaded, int most = INT32_MAX);
