/*
 * Converts a population to and from text with one program per line. Loading reads the whole file
 * into memory, cuts it into lines in place and parses them into successive lifers. Saving hands
 * write_pop to save_text as a callback; it renders runs of lifers in parallel, then writes them
 * out in index order, so the lines follow lifer order whichever thread finishes first.
 */
#include "output/pop_file.h"

#include "output/default_extension.h"
#include "output/safe_save.h"
#include "output/text_format.h"
#include "output/whole_file.h"
#include "parallel/parallel_for.h"
#include "programs/error_log.h"
#include "programs/memory_stream.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

// A run of breaks is consumed as one, so empty lines vanish: lifers saved as A, none, B load back
// as A and B in lifers 0 and 1. Once pop_size lifers are filled, the remaining lines are ignored.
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
        // Reached only when the text begins with a line break, since the skip at the bottom of the
        // loop starts every later line on another character.
        if (scan == line) {
            error_logf("LOAD POP: improper file at %d: [16]'%.16s' ptr x%lX save x%lX\n",
                       static_cast<int>(scan - line), line,
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(scan)),
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(line)));
            break;
        }
        char* next = scan;
        // The first break character becomes the NUL that ends this line for parse_expr; a last
        // line without a break relies on the NUL at end.
        if (next < end) {
            *next++ = '\0';
        }
        // The first line is dropped whatever it says.
        if (header_pending) {
            header_pending = false;
        } else {
            // Matters when pop_size is 0 or less, where no lifer may be touched; otherwise the
            // check after ++count stops the loop first.
            if (count >= population->params.pop_size) {
                break;
            }
            if (Tree tree = parse_expr(line)) {
                Lifer& lifer = population->lifers[count];
                lifer.program = std::move(tree);
                assert_tree(lifer.program);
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

namespace {

// Lifers first to last, each program's line and a line break.
void write_lifers(std::FILE* stream, const Population& population, int first, int end) {
    for (int i = first; i < end; ++i) {
        if (const Tree& program = population.lifers[i].program) {
            write_expr_line(program, stream);
        }
        std::fputc('\n', stream);
    }
}

// Lifers a run at a time, so that a large population's text is made on
// several threads; a run whose memory stream cannot be opened keeps an empty
// text and is written straight to the file instead.
constexpr int kLifersPerRun = 64;

struct RunText {
    bool made = false;
    std::string text;
};

} // namespace

void write_pop(std::FILE* stream, const Population& population) {
    std::fprintf(stream, "%d\n", 1);
    const int lifers = std::max(population.params.pop_size, 0);
    // Rounds up: 130 lifers make 3 runs, the last holding lifers 128 and 129.
    const int runs = (lifers + kLifersPerRun - 1) / kLifersPerRun;
    std::vector<RunText> texts(static_cast<std::size_t>(runs));
    // Below 512 lifers this allows one thread; the callback then makes no text and the loop after
    // it writes every run directly.
    const int threads = std::min(hardware_threads(), 1 + lifers / 512);
    parallel_for(runs, threads, [&](int r, int) {
        if (threads <= 1) {
            return;
        }
        MemoryStream memory;
        if (!memory.get()) {
            return;
        }
        write_lifers(memory.get(), population, r * kLifersPerRun,
                     std::min(lifers, (r + 1) * kLifersPerRun));
        // Each run fills only its own slot, so the threads need no lock.
        RunText& run = texts[static_cast<std::size_t>(r)];
        run.made = memory.close() == 0;
        if (run.made) {
            run.text.assign(memory.text());
        }
    });
    for (int r = 0; r < runs; ++r) {
        const RunText& run = texts[static_cast<std::size_t>(r)];
        if (run.made) {
            std::fwrite(run.text.data(), 1, run.text.size(), stream);
        } else {
            write_lifers(stream, population, r * kLifersPerRun,
                         std::min(lifers, (r + 1) * kLifersPerRun));
        }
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
