#include "programs/writer.h"

#include "programs/ops.h"

#include <cstdlib>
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
    void put(std::string& text, const ExprNode* node) const {
        const bool function = node->kind == FUNCTION;
        if (node->op >= 0 && node->op <= kLastOpCode) {
            text.append(function ? function_[node->op] : terminal_[node->op]);
            return;
        }
        text.append(" ( ").append(op_name(node->op)).append(function ? " " : " ) ");
    }

private:
    std::string function_[kLastOpCode + 1];
    std::string terminal_[kLastOpCode + 1];
};

// A growing NUL-terminated text that drops everything once an allocation fails.
class TextSink {
public:
    ~TextSink() { std::free(text_); }
    void put(const char* text, std::size_t length) {
        if (failed_ || !reserve(length_ + length + 1)) {
            return;
        }
        std::memcpy(text_ + length_, text, length);
        length_ += length;
        text_[length_] = '\0';
    }
    char* release() {
        if (failed_ || !reserve(1)) {
            return nullptr;
        }
        char* text = text_;
        text_ = nullptr;
        return text;
    }

private:
    bool reserve(std::size_t needed) {
        if (needed <= capacity_) {
            return true;
        }
        std::size_t capacity = capacity_ ? capacity_ : 256;
        while (capacity < needed) {
            capacity *= 2;
        }
        auto* grown = static_cast<char*>(std::realloc(text_, capacity));
        if (!grown) {
            failed_ = true;
            return false;
        }
        if (!text_) {
            grown[0] = '\0';
        }
        text_ = grown;
        capacity_ = capacity;
        return true;
    }

    char* text_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
};

template <class Sink> void put(Sink& sink, const char* text) {
    sink.put(text, std::strlen(text));
}

template <class Sink> void put_spaces(Sink& sink, std::size_t count) {
    static const char spaces[] = "                                                                ";
    constexpr std::size_t chunk = sizeof spaces - 1;
    for (; count > chunk; count -= chunk) {
        sink.put(spaces, chunk);
    }
    sink.put(spaces, count);
}

int child_count(const ExprNode* node) {
    return node->children ? node->num_children : 0;
}

// Pre-order with a function node's closing after its last child. enter and
// leave get the node and its depth; the stack lives on the heap, so depth is
// bounded by memory only.
template <class Enter, class Leave>
void walk_with_closings(const ExprNode* root, Enter enter, Leave leave) {
    struct Frame {
        const ExprNode* node;
        int next;
    };
    std::vector<Frame> stack;
    if (root) {
        enter(root, 0);
        stack.push_back({root, 0});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < child_count(top.node)) {
            const ExprNode* child = top.node->children[top.next++];
            if (child) {
                int depth = static_cast<int>(stack.size());
                enter(child, depth);
                stack.push_back({child, 0});
            }
            continue;
        }
        const ExprNode* node = top.node;
        stack.pop_back();
        leave(node, static_cast<int>(stack.size()));
    }
}

template <class Sink>
void write_indented(const ExprNode* root, Sink& sink, int step, const char* prefix) {
    auto start_line = [&](int depth) {
        put(sink, prefix);
        put_spaces(sink, static_cast<std::size_t>(depth) * static_cast<std::size_t>(step));
    };
    walk_with_closings(
        root,
        [&](const ExprNode* node, int depth) {
            start_line(depth);
            put(sink, "( ");
            put(sink, op_name(node->op));
            put(sink, node->kind == FUNCTION ? "\n" : " )\n");
        },
        [&](const ExprNode* node, int depth) {
            if (node->kind == FUNCTION) {
                start_line(depth);
                put(sink, ")\n");
            }
        });
}

template <class Sink> void write_line(const ExprNode* root, Sink& sink) {
    walk_with_closings(
        root,
        [&](const ExprNode* node, int) {
            put(sink, " ( ");
            put(sink, op_name(node->op));
            put(sink, node->kind == FUNCTION ? " " : " ) ");
        },
        [&](const ExprNode* node, int) {
            if (node->kind == FUNCTION) {
                put(sink, " ) ");
            }
        });
}

} // namespace

char* expr_to_text(const ExprNode* root) {
    TextSink sink;
    write_indented(root, sink, 3, "");
    return sink.release();
}

void write_expr(const ExprNode* root, std::FILE* stream, const char* prefix) {
    StreamSink sink(stream);
    write_indented(root, sink, 4, prefix ? prefix : "");
}

void write_expr_line(const ExprNode* root, std::FILE* stream) {
    StreamSink sink(stream);
    write_line(root, sink);
}

std::string expr_line_text(const ExprNode* root) {
    // What write_line puts for each node, one append each: the journal writes
    // every lifer's text at every Evolve.
    static const LineTokens tokens;
    std::string text;
    text.reserve(256);
    walk_with_closings(
        root, [&](const ExprNode* node, int) { tokens.put(text, node); },
        [&](const ExprNode* node, int) {
            if (node->kind == FUNCTION) {
                text.append(" ) ", 3);
            }
        });
    return text;
}
