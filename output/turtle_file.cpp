/*
 * Loading reads the whole file into a buffer and parses it there, past the header; saving
 * completes the path, then lets save_text call back for the header and the program.
 */
#include "output/turtle_file.h"

#include "output/default_extension.h"
#include "output/safe_save.h"
#include "output/whole_file.h"
#include "programs/reader.h"
#include "programs/writer.h"

#include <cstdio>

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

Tree split_turtle_text(char* text) {
    char* scan = text;
    while (*scan != '\0' && !is_line_break(*scan)) {
        ++scan;
    }
    if (*scan == '\0') {
        return parse_expr(text);
    }
    // Blanks the whole run, so CR LF and blank lines go too: "1\r\n\nX" is parsed from X. The
    // closing NUL is no line break and stops the loop.
    while (is_line_break(*scan)) {
        *scan++ = '\0';
    }
    return parse_expr(scan);
}

Tree load_turtle_path(const std::string& path, FileReport& report) {
    WholeFile file;
    std::string message;
    if (!read_whole_file(path, &file, &message)) {
        report.alert(message);
        return {};
    }
    // The parse ends before file frees its buffer on return.
    return split_turtle_text(file.data.get());
}

bool save_turtle_path(const std::string& chosen_path, const Tree& program, FileReport& report) {
    const std::string path = with_default_extension(chosen_path, kTurtleFileExtension);
    const auto write = [&](std::FILE* stream) {
        std::fprintf(stream, "%d\n", 1);
        write_expr(program, stream, "");
    };
    if (!save_text(path, write, report)) {
        return false;
    }
    report.status("Sucessfully saved turtle expression.");
    return true;
}
