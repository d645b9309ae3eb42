#include "output/pop_file.h"

#include "output/default_extension.h"
#include "output/safe_save.h"
#include "output/text_format.h"
#include "output/whole_file.h"
#include "programs/error_log.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"

#include <cstdint>
#include <utility>

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

int load_pop_text(char* text, char* end, Population* population) {
    int count = 0;
    if (text == end || *text == '\0') {
        return count;
    }
    bool header_pending = true;
    char* line = text;
    for (;;) {
        char* scan = line;
        while (scan < end && !is_line_break(*scan)) {
            ++scan;
        }
        if (scan == line) {
            error_logf("LOAD POP: improper file at %d: [16]'%.16s' ptr x%lX save x%lX\n",
                       static_cast<int>(scan - line), line,
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(scan)),
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(line)));
            break;
        }
        char* next = scan;
        if (next < end) {
            *next++ = '\0';
        }
        if (header_pending) {
            header_pending = false;
        } else {
            if (count >= population->params.pop_size) {
                break;
            }
            if (ExprTree tree = parse_expr(line)) {
                Lifer& lifer = population->lifers[count];
                set_lifer_program(&lifer, std::move(tree));
                assert_tree(lifer.program, &lifer.program);
                if (++count >= population->params.pop_size) {
                    break;
                }
            }
        }
        while (next < end && is_line_break(*next)) {
            ++next;
        }
        if (next >= end) {
            break;
        }
        line = next;
    }
    return count;
}

int load_pop_file(const std::string& path, Population* population, FileReport& report) {
    WholeFile file;
    std::string message;
    if (!read_whole_file(path, &file, &message)) {
        report.alert(message);
        return -1;
    }
    const int count = load_pop_text(file.data.get(), file.data.get() + file.size, population);
    report.alert(format_text("Loaded %d turtles.", count));
    return count;
}

void write_pop(std::FILE* stream, const Population& population) {
    std::fprintf(stream, "%d\n", 1);
    for (int i = 0; i < population.params.pop_size; ++i) {
        if (const ExprNode* program = population.lifers[i].program) {
            write_expr_line(program, stream);
        }
        std::fputc('\n', stream);
    }
}

bool save_pop_file(const std::string& chosen_path, const Population& population,
                   FileReport& report) {
    const std::string path = with_default_extension(chosen_path, kPopFileExtension);
    if (!save_text(
            path, [&](std::FILE* stream) { write_pop(stream, population); }, report)) {
        return false;
    }
    report.status("Sucessfully saved turtle population.");
    return true;
}
