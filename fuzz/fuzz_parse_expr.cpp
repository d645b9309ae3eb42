// parse_expr on arbitrary bytes: no crash, no leak, and whatever it returns
// is a well-formed tree that nobody holds yet.

#include "fuzz/fuzz_text.h"
#include "programs/reader.h"
#include "programs/tree_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_error_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> text = fuzz_text(data, size);
    Tree root = parse_expr(text.data());
    std::string why;
    if (root && !check_tree(root, &why)) {
        property_failed("parse_expr built a malformed tree: " + why);
    }
    return 0;
}
