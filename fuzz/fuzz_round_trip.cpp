// Whatever parse_expr returns, each writer's text reads back as an equal tree
// (for the trees that can, see readable_tree.h).

#include "fuzz/fuzz_text.h"
#include "fuzz/readable_tree.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"

namespace {

void expect_reads_back(const ExprNode* tree, const std::string& text, const char* writer) {
    ExprTree back = parse_expr(text.c_str());
    const bool equal = trees_equal(tree, back.get());
    if (!equal) {
        property_failed(std::string(writer) + " text does not read back:\n" + text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_error_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> input = fuzz_text(data, size);
    ExprTree tree = parse_expr(input.data());
    if (!tree || !reads_back_whole(tree.get())) {
        return 0;
    }

    char* clipboard = expr_to_text(tree.get());
    if (!clipboard) {
        property_failed("expr_to_text gave null");
    }
    expect_reads_back(tree.get(), clipboard, "expr_to_text");
    std::free(clipboard);

    expect_reads_back(tree.get(),
                      written_text([&](std::FILE* s) { write_expr(tree.get(), s, nullptr); }),
                      "write_expr");
    expect_reads_back(tree.get(),
                      written_text([&](std::FILE* s) { write_expr(tree.get(), s, " \t "); }),
                      "write_expr with a blank prefix");
    expect_reads_back(tree.get(),
                      written_text([&](std::FILE* s) { write_expr_line(tree.get(), s); }),
                      "write_expr_line");

    return 0;
}
