// Whatever parse_expr returns, each writer's text reads back as an equal tree
// (for the trees that can, see readable_tree.h).

#include "fuzz/fuzz_text.h"
#include "fuzz/readable_tree.h"
#include "programs/reader.h"
#include "programs/tree_check.h"
#include "programs/writer.h"

namespace {

// Parses the text again and compares the result with the tree it was written from. On a mismatch
// the message carries the writer's name and its whole text, as the fuzz input alone does not show
// what was written.
void expect_reads_back(const Tree& tree, const std::string& text, const char* writer) {
    Tree back = parse_expr(text.c_str());
    const bool equal = trees_equal(tree, back);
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
    Tree tree = parse_expr(input.data());
    // Rejected input and trees with an overfull node end the run without a finding.
    if (!tree || !reads_back_whole(tree)) {
        return 0;
    }

    expect_reads_back(tree, expr_to_text(tree), "expr_to_text");

    // The same tree goes through write_expr with a null prefix and then with one of blanks, so the
    // reader has to cope with both layouts.
    expect_reads_back(tree, written_text([&](std::FILE* s) { write_expr(tree, s, nullptr); }),
                      "write_expr");
    expect_reads_back(tree, written_text([&](std::FILE* s) { write_expr(tree, s, " \t "); }),
                      "write_expr with a blank prefix");
    expect_reads_back(tree, written_text([&](std::FILE* s) { write_expr_line(tree, s); }),
                      "write_expr_line");

    return 0;
}
