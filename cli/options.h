#pragma once
// Option values shared by several commands.

#include "cli/args.h"
#include "evolve/population.h"
#include "interp/turtle.h"

#include <string>

// The largest step limit: what the windows' 32-bit limit field holds.
inline constexpr std::int64_t kMaxStepLimit = 2147483647;

// --max-steps N, a whole number in [0, kMaxStepLimit]; the windows' 10240
// when absent.
bool max_steps_option(const ParsedArgs& args, std::int64_t* steps, std::string* problem);

// A picture's size: --size WxH, each from 1 to kMaxPictureSize pixels;
// left as it is when absent.
inline constexpr int kDefaultPictureSize = 512;
inline constexpr int kMaxPictureSize = 16384;
bool size_option(const ParsedArgs& args, int* width, int* height, std::string* problem);

// A probability or multiplier as the settings dialog holds it: a number in
// [0, 1], kept in single precision.
bool unit_fraction(const std::string& text, float* value);

// --multipliers F,T,L,C,R,P (forward, turns, loops, colours, repeats,
// repetitions); the settings dialog's defaults when absent.
bool multipliers_option(const ParsedArgs& args, FitnessMultipliers* multipliers,
                        std::string* problem);
