#pragma once
// The extension a save adds to a chosen name: only a path with no "." at all,
// directories included, gets one.

#include <string>

inline constexpr const char* kPopFileExtension = ".lpf";
inline constexpr const char* kTurtleFileExtension = ".txt";
inline constexpr const char* kEpsExtension = ".eps";
inline constexpr const char* kMetafileExtension = ".emf";

std::string with_default_extension(const std::string& path, const char* extension);
