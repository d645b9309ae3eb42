#pragma once
// The format of an output file follows its name's extension, in any case.

#include <string>

enum class OutputFormat { Png, Svg, Eps, Emf, Txt, Lpf, Unknown };

OutputFormat output_format(const std::string& path);
