/*
 * Turns a program tree into text, indented or all on one line. A single walk reports each node
 * that is not an empty slot when it opens and again when it closes, and the layouts differ only in
 * what they write then. Sinks let the same layout code fill a stdio stream or a string.
 * expr_line_text takes its own path with ready-made tokens, and its text must stay equal to
 * write_line's.
 */
#include "programs/writer.h"

#include "programs/ops.h"

#include <cstring>
#include <vector>

namespace {

class StreamSink {
public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void put(const char* text, std::size_t length) { std::fwrite(text, 1, length, stream_); }

private:
    std::FILE* stream_;
};

// " ( NAME " opening a function node and " ( NAME ) " for a terminal, made
// once for every operation code.
class LineTokens {
public:
    LineTokens() {
        for (int code = 0; code <= kLastOpCode; ++code) {
            const std::string name = op_name(code);
            function_[code] = " ( " + name + " ";
            terminal_[code] = " ( " + name + " ) ";
        }
    }
    void put(std::string& text, const TreeNode& node) const {
        const bool function = node.kind == FUNCTION;
        // op is a signed byte and can be negative. A code outside 0 to kLastOpCode has no token,
        // so it is spelled out through op_name in the same shape.
        if (node.op >= 0 && node.op <= kLastOpCode) {
            text.append(function ? function_[node.op] : terminal_[node.op]);
            return;
        }
        text.append(" ( ").append(op_name(node.op)).append(function ? " " : " ) ");
    }

private:
    std::string function_[kLastOpCode + 1];
    std::string terminal_[kLastOpCode + 1];
};

class StringSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    void put(const char* text, std::size_t length) { text_.append(text, length); }

private:
    std::string& text_;
};

template <class Sink> void put(Sink& sink, const char* text) {
    sink.put(text, std::strlen(text));
}

template <class Sink> void put_spaces(Sink& sink, std::size_t count) {
    static const char spaces[] = "                                                                ";
    constexpr std::size_t chunk = sizeof spaces - 1;
    // With > rather than >=, a count equal to chunk is left to the last put; a count of 0 puts
    // zero characters.
    for (; count > chunk; count -= chunk) {
        sink.put(spaces, chunk);
    }
    sink.put(spaces, count);
}

// Prefix order with a function node's closing after its last child. enter
// and leave get the node and its depth; the ends of the open nodes live on
// the heap, so depth is bounded by memory only.
template <class Enter, class Leave>
void walk_with_closings(const Tree& tree, Enter enter, Leave leave) {
    // Terminals are pushed too, so leave is called for them as well and must check the kind. With
    // a function node of size 3 over two terminals, node 1 closes before node 2 opens; at the end
    // node 2 closes, then node 0.
    std::vector<int> open;
    const auto close_before = [&](int at) {
        while (!open.empty() && tree.end(open.back()) <= at) {
            const int done = open.back();
            // Popping before leave gives the node the depth it had in enter, which ran before the
            // push.
            open.pop_back();
            leave(tree[done], static_cast<int>(open.size()));
        }
    };
    for (int at = 0; at < tree.size(); ++at) {
        close_before(at);
        if (tree[at].kind == EMPTY_SLOT) {
            continue;
        }
        enter(tree[at], static_cast<int>(open.size()));
        open.push_back(at);
    }
    // Subtrees that reach the last element have no later node to close them.
    close_before(tree.size());
}

// With step 3 and an empty prefix, F over terminals A and B becomes four lines: ( F, then ( A )
// and ( B ) after three spaces each, then ) alone.
template <class Sink>
void write_indented(const Tree& tree, Sink& sink, int step, const char* prefix) {
    auto start_line = [&](int depth) {
        put(sink, prefix);
        put_spaces(sink, static_cast<std::size_t>(depth) * static_cast<std::size_t>(step));
    };
    walk_with_closings(
        tree,
        [&](const TreeNode& node, int depth) {
            start_line(depth);
            put(sink, "( ");
            put(sink, op_name(node.op));
            put(sink, node.kind == FUNCTION ? "\n" : " )\n");
        },
        [&](const TreeNode& node, int depth) {
            if (node.kind == FUNCTION) {
                start_line(depth);
                put(sink, ")\n");
            }
        });
}

template <class Sink> void write_line(const Tree& tree, Sink& sink) {
    walk_with_closings(
        tree,
        [&](const TreeNode& node, int) {
            put(sink, " ( ");
            put(sink, op_name(node.op));
            put(sink, node.kind == FUNCTION ? " " : " ) ");
        },
        [&](const TreeNode& node, int) {
            if (node.kind == FUNCTION) {
                put(sink, " ) ");
            }
        });
}

} // namespace

std::string expr_to_text(const Tree& tree) {
    std::string text;
    StringSink sink(text);
    write_indented(tree, sink, 3, "");
    return text;
}

// put measures prefix with strlen, so null has to become an empty string first.
void write_expr(const Tree& tree, std::FILE* stream, const char* prefix) {
    StreamSink sink(stream);
    write_indented(tree, sink, 4, prefix ? prefix : "");
}

void write_expr_line(const Tree& tree, std::FILE* stream) {
    StreamSink sink(stream);
    write_line(tree, sink);
}

// The tokens are built on the first call and only read afterwards.
std::string expr_line_text(const Tree& tree) {
    // What write_line puts for each node, one append each: the journal writes
    // every lifer's text at every Evolve.
    static const LineTokens tokens;
    std::string text;
    text.reserve(256);
    walk_with_closings(
        tree, [&](const TreeNode& node, int) { tokens.put(text, node); },
        [&](const TreeNode& node, int) {
            if (node.kind == FUNCTION) {
                text.append(" ) ", 3);
            }
        });
    return text;
}
