#pragma once
// The settings of a new population as the settings dialog and the
// command-line tool take them: three integer texts and ten slider values,
// turned into a PopParams in one place so that both agree to the last bit.

#include "evolve/population.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Ranges of what the texts become. Larger numbers are clamped: no grid of more
// turtles is usable, num_children is 16 bits wide, and growing a tree recurses
// once per level, so deeper trees would risk its stack.
inline constexpr std::int32_t kMinTurtles = 8;
inline constexpr std::int32_t kMaxTurtles = 10000;
inline constexpr std::int32_t kMaxChildren = 63;
inline constexpr std::int32_t kMinDepth = 1;
inline constexpr std::int32_t kMaxDepth = 1000;

// Slider positions run from 0 to 100.
inline constexpr int kSliderMax = 100;

// What the dialog remembers: the texts as typed, the sliders' values in
// single precision as the sliders store them.
struct PopSettings {
    std::string turtles;
    std::string children;
    std::string depth;
    float pcross;
    float pmutate;
    float pfnode;
    float pcolor;
    float fwdmult;
    float turnmult;
    float loopmult;
    float clrmult;
    float rptmult;
    float repmult;
};

// "48", "4", "9"; 0.8, 0.2, 0.75, 0.1; 0.5, 0.3, 0.2, 0.1, 0.1, 0.05.
PopSettings default_pop_settings();

// A decimal integer as the dialog reads its fields: leading white space is
// skipped, an optional sign taken, then digits up to the first other
// character; no digits (or null) reads as 0. Saturates at the 32-bit limits.
std::int32_t read_setting_integer(const char* text);

// Even, in [kMinTurtles, kMaxTurtles]: an odd count is raised by one.
std::int32_t turtles_from_text(const char* text);
// At most kMaxChildren; values below 2 are kept (growing treats them as 2).
std::int32_t max_child_from_text(const char* text);
// In [kMinDepth, kMaxDepth]: a depth below 1 would grow no trees.
std::int32_t max_depth_from_text(const char* text);

// position / 100 in single precision (80 gives 0.800000011920929 once
// widened); positions outside 0..100 are clamped.
float slider_value(int position);
// Where a remembered value puts its slider: value x 100 truncated, so a value
// just below its two decimals (0.29f) shows one position lower (28).
int slider_position(float value);

PopParams pop_params_from(const PopSettings& settings);
PopParams default_pop_params();

// What the ranges above changed of the typed turtle count, children and
// depth, in the user's words ("Max Depth below 1 was raised to 1."; a count
// that is no number reads as 0); empty when nothing was.
std::string adjusted_settings_note(const PopSettings& settings);

// The twelve lines a new population logs (the turtle count is not among them).
void write_pop_params_log(std::FILE* stream, const PopParams& params);
