/*
 * Maps the text after a path's last dot to a format through a small table, ignoring case.
 */
#include "cli/output_format.h"

#include <algorithm>
#include <cctype>

OutputFormat output_format(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "out.d/picture" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return OutputFormat::Unknown;
    }
    std::string extension = path.substr(dot + 1);
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Entry {
        const char* extension;
        OutputFormat format;
    };
    static const Entry kFormats[] = {{"png", OutputFormat::Png}, {"svg", OutputFormat::Svg},
                                     {"eps", OutputFormat::Eps}, {"emf", OutputFormat::Emf},
                                     {"txt", OutputFormat::Txt}, {"lpf", OutputFormat::Lpf}};
    for (const Entry& entry : kFormats) {
        if (extension == entry.extension) {
            return entry.format;
        }
    }
    return OutputFormat::Unknown;
}
