// The turtle file's text split into header and program: no crash, no leak, a
// well-formed tree, and the program saved as a turtle file reads back equal.

#include "fuzz/fuzz_text.h"
#include "fuzz/readable_tree.h"
#include "output/turtle_file.h"
#include "programs/tree_check.h"
#include "programs/writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_error_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text = fuzz_text(data, size);
    Tree program = split_turtle_text(text.data());
    std::string why;
    if (program && !check_tree(program, &why)) {
        property_failed("split_turtle_text built a malformed tree: " + why);
    }
    if (program && reads_back_whole(program)) {
        std::string saved = written_text([&](std::FILE* stream) {
            std::fprintf(stream, "%d\n", 1);
            write_expr(program, stream, "");
        });
        Tree loaded = split_turtle_text(saved.data());
        const bool equal = trees_equal(program, loaded);
        if (!equal) {
            property_failed("a saved turtle file does not load back:\n" + saved);
        }
    }
    return 0;
}
