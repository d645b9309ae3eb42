/*
 * Writes a turtle program as an Encapsulated PostScript file. save_eps_path measures the program
 * for its bounding box and has write_eps fill the file: header comments, prolog, the translated
 * program as the body of logoexpr, and the suffix that runs it. The translation is a recursion:
 * write_eps_expr picks the writer for a node, and the conditional and block writers come back to
 * it through write_child. The words written for nodes must be ones that kProlog defines or
 * PostScript knows.
 */
#include "output/eps.h"

#include "output/default_extension.h"
#include "output/eps_credits.h"
#include "output/safe_save.h"
#include "programs/ops.h"

namespace {

// The prolog's procedures. Every terminal counts its step before it acts, and
// the step that goes past MAXSTEPS stops the whole program (the suffix catches
// the stop), as the interpreter ends its run. The pen state only decides
// whether forward draws; the colour is always the three channels.
constexpr const char* kProlog[] = {
    "%",
    "% EPS function definitions",
    "%",
    "/STEPS 0 def",
    nullptr, // MAXSTEPS
    "/chksteps { STEPS MAXSTEPS gt { stop } if } def",
    "/incrstep { 1 STEPS add /STEPS exch def chksteps } def",
    "/forward { incrstep dup 0 PENUP 1 eq { rmoveto } { rlineto } ifelse 0 translate",
    "\tcurrentpoint",
    "\tstroke",
    "\tmoveto",
    "\t} bind def",
    "/right { incrstep rotate } bind def",
    "/left { incrstep neg rotate } bind def",
    "/penup { incrstep /PENUP 1 def } def",
    "/pendown { incrstep /PENUP 0 def } def",
    "/PENRED 0 def",
    "/PENGRN 0 def",
    "/PENBLU 0 def",
    "/setpen { PENRED 255.0 div PENGRN 255.0 div PENBLU 255.0 div setrgbcolor } def",
    "/addred { incrstep PENRED add 256 mod /PENRED exch def setpen } def",
    "/addgrn { incrstep PENGRN add 256 mod /PENGRN exch def setpen } def",
    "/addblu { incrstep PENBLU add 256 mod /PENBLU exch def setpen } def",
    "/ispenup { 1 PENUP eq } def",
    "/ispendown { 1 PENUP ne } def",
    "/dot { } def",
    "/Tsave { } def",
    "/Trestore { } def",
    "/pushmark { } def",
    "/popmark { } def",
    "/noop { } def",
    "%",
    "% End of EPS function definitions",
    "%",
    "",
    "%",
    "% Define the logo turtle's program in PostScript",
    "%",
    "/logoexpr {",
    "   0 0 moveto",
};

// The pen starts down without spending a step, and the mark clears whatever
// operands a stopped program leaves behind.
constexpr const char* kSuffix[] = {
    "} def",
    "",
    "%",
    "% End of logo turtle's program definition",
    "%",
    "",
    "%",
    "% Begin Suffix",
    "%",
    "",
    "0.1 setlinewidth",
    "/PENUP 0 def",
    "mark { logoexpr } stopped cleartomark",
    "stroke",
    "%",
    "% End of logo turtle EPS file",
    "%",
};

// The field width does the work: level 2 gives 6 blanks, level 0 none.
void indent(std::FILE* stream, int level) {
    std::fprintf(stream, "%*s", 3 * level, "");
}

// Writes one line, after the indent that write_eps_expr has made. A code with no table entry is
// treated as a Block and so reaches the default case, which means op is not null in the cases that
// read it.
void write_terminal(int code, std::FILE* stream) {
    static constexpr const char* kAddColour[] = {"addred", "addgrn", "addblu"};
    const OpEntry* op = op_entry(code);
    switch (op ? op->kind : OpKind::Block) {
    case OpKind::PenUp:
        std::fputs("penup\n", stream);
        break;
    case OpKind::PenDown:
        std::fputs("pendown\n", stream);
        break;
    case OpKind::Forward:
        // In the prolog, forward draws along the x axis and then moves the origin to the new
        // place, so a later turn rotates about the turtle itself.
        std::fprintf(stream, "%d forward\n", op->operand);
        break;
    case OpKind::Turn:
        // The sign becomes a direction: -90 is written as "90 left", 45 as "45 right" and 0 as "0
        // right".
        std::fprintf(stream, op->operand < 0 ? "%d left\n" : "%d right\n",
                     op->operand < 0 ? -op->operand : op->operand);
        break;
    case OpKind::Colour:
        // channel indexes the table directly, so it must be 0, 1 or 2.
        std::fprintf(stream, "%d %s\n", op->operand, kAddColour[op->channel]);
        break;
    default:
        // The interpreter counts a step for a terminal it does not know.
        std::fputs("incrstep\n", stream);
        break;
    }
}

bool is_conditional(int code) {
    const OpEntry* op = op_entry(code);
    return op && (op->kind == OpKind::IfPenUp || op->kind == OpKind::IfPenDown);
}

// A null child becomes noop, which, unlike incrstep, spends no step.
void write_child(const ExprNode* child, std::FILE* stream, int level) {
    if (child != nullptr) {
        write_eps_expr(child, stream, level);
    } else {
        indent(stream, level);
        std::fputs("noop\n", stream);
    }
}

// The interpreter runs neither branch of a conditional that lacks one, so a
// missing branch makes both noop.
void write_conditional(const ExprNode* node, std::FILE* stream, int level) {
    // The array is tested as well as the count, since both branches are indexed below. When the
    // conditional is whole, a null branch becomes noop on its own and the other is kept.
    const bool whole = node->num_children >= 2 && node->children != nullptr;
    // The entry is used without a null test, because write_eps_expr comes here only after
    // is_conditional has found it.
    std::fputs(op_entry(node->op)->kind == OpKind::IfPenUp ? "ispenup\n" : "ispendown\n", stream);
    indent(stream, level);
    std::fputs("{\n", stream);
    write_child(whole ? node->children[0] : nullptr, stream, level + 1);
    indent(stream, level);
    std::fputs("}\n", stream);
    indent(stream, level);
    std::fputs("{\n", stream);
    write_child(whole ? node->children[1] : nullptr, stream, level + 1);
    indent(stream, level);
    std::fputs("}\n", stream);
    indent(stream, level);
    // ifelse takes the boolean and the two procedures in the order written, so the first child
    // runs when the test holds.
    std::fputs("ifelse\n", stream);
}

// Takes every function that is not a conditional, codes without a table entry included. A Repeat
// of 4 comes out as 4, its children in braces, then repeat; the others put their children one
// after another between two blank lines. The node itself spends no step.
void write_block(const ExprNode* node, std::FILE* stream, int level) {
    const OpEntry* op = op_entry(node->op);
    const bool repeat = op && op->kind == OpKind::Repeat;
    if (repeat) {
        std::fprintf(stream, "%d\n", op->operand);
        indent(stream, level);
        std::fputs("{\n", stream);
    } else {
        std::fputc('\n', stream);
    }
    if (node->children != nullptr) {
        for (int i = 0; i < node->num_children; ++i) {
            write_child(node->children[i], stream, level + 1);
        }
    }
    indent(stream, level);
    if (repeat) {
        std::fputs("}\n", stream);
        indent(stream, level);
        std::fputs("repeat\n", stream);
    } else {
        std::fputc('\n', stream);
    }
}

} // namespace

// node must not be null; write_child and write_eps test for that before they call. A kind that is
// neither terminal nor function becomes noop.
void write_eps_expr(const ExprNode* node, std::FILE* stream, int level) {
    indent(stream, level);
    if (node->kind == TERMINAL) {
        write_terminal(node->op, stream);
    } else if (node->kind != FUNCTION) {
        std::fputs("noop\n", stream);
    } else if (is_conditional(node->op)) {
        write_conditional(node, stream, level);
    } else {
        write_block(node, stream, level);
    }
}

std::string eps_creation_date(std::time_t when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    // The day and month names come from the tables, so the locale does not change them, and the
    // remainders keep both lookups in range. %2d pads the day with a blank, which keeps the length
    // at 24 for a four-digit year.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_year + 1900);
    return text;
}

std::string eps_credit(std::string_view text, std::string_view contact) {
    std::string line(text);
    if (!contact.empty()) {
        line.append(" (").append(contact).append(")");
    }
    return line;
}

void write_eps(std::FILE* stream, const ExprNode* program, const Rect& bounds, std::int64_t limit,
               std::time_t when) {
    std::fputs("%!PS-Adobe-3.0 EPSF-3.0\n", stream);
    // fprintf turns each %% into one %, so four are needed for the two that open a header comment.
    // Lines written with fputs stand as they are.
    std::fprintf(stream, "%%%%BoundingBox: %d %d %d %d\n", bounds.left, bounds.top, bounds.right,
                 bounds.bottom);
    std::fprintf(
        stream, "%%%%Title: %s\n",
        eps_credit("Zorvane Turtle pictures bred by genetic programming", kEpsWebAddress).c_str());
    std::fprintf(stream, "%%%%Creator: %s\n",
                 eps_credit("The Zorvane developers", kEpsContactEmail).c_str());
    std::fprintf(stream, "%%%%CreationDate: %s\n\n", eps_creation_date(when).c_str());
    std::fputs("%%EndComments\n\n", stream);
    for (const char* line : kProlog) {
        // The null entry marks the place where the limit, known only at run time, goes into the
        // otherwise fixed prolog.
        if (line == nullptr) {
            std::fprintf(stream, "/MAXSTEPS %lld def\n", static_cast<long long>(limit));
        } else {
            std::fprintf(stream, "%s\n", line);
        }
    }
    // Without a program logoexpr holds only its 0 0 moveto, so the suffix still has a procedure to
    // run and draws nothing.
    if (program != nullptr) {
        write_eps_expr(program, stream, 1);
    }
    for (const char* line : kSuffix) {
        std::fprintf(stream, "%s\n", line);
    }
}

bool save_eps_path(const std::string& chosen_path, const TurtleStart& start,
                   const ExprNode* program, FileReport& report) {
    const std::string path = with_default_extension(chosen_path, kEpsExtension);
    // No surface is passed, as only the bounds are wanted. The file's limit comes from the same
    // start, so that the box and the picture belong to one run.
    const Rect bounds = run_turtle(nullptr, start, program, RunMode::Measure).bounds;
    const std::int64_t limit = start.max_steps;
    if (!save_text(
            path, [&](std::FILE* stream) { write_eps(stream, program, bounds, limit); }, report)) {
        return false;
    }
    report.status("Sucessfully saved turtle PostScript.");
    return true;
}
