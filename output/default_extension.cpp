/*
 * Completes a save path by appending extension, which must bring its own dot.
 */
#include "output/default_extension.h"

std::string with_default_extension(const std::string& path, const char* extension) {
    if (path.find('.') != std::string::npos) {
        return path;
    }
    return path + extension;
}
