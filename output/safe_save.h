#pragma once
// Saving without ever losing the previous file: the bytes go to a temporary
// file in the target's folder, every write, the flush to disk and the close are
// checked, and only then is the temporary renamed over the target. On any
// failure the temporary is removed, the target is left as it was, and the
// user gets the alert "Could not save '<path>': <reason>." with the system's
// reason.

#include "output/file_report.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

bool save_bytes(const std::string& path, const void* data, std::size_t size, FileReport& report);

// Collects what write puts on its stream (writers that ignore errors are
// fine: nothing reaches the disk until it is all in memory), then saves it.
bool save_text(const std::string& path, const std::function<void(std::FILE*)>& write,
               FileReport& report);

// The alert of a failed save.
std::string save_failure_text(const std::string& path, int error_number);
