/*
 * Captures what write_expr_line writes to a stream by giving it one that grows in memory.
 */
#include "cli/program_text.h"

#include "programs/error_log.h"
#include "programs/writer.h"

#include <cstdio>
#include <cstdlib>

std::string expr_line_text(const ExprNode* root) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        fatal_error("out of memory\n");
    }
    write_expr_line(root, stream);
    // Closing brings buffer and size up to date, so it precedes the copy.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
