// zorvane-cli lineage: where a lifer of a session came from, generation by
// generation back to the first.

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/json_object.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "journal/session_ancestry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Checks the arguments, opens the session, then prints one JSON line per lifer while an
// AncestryWalk steps back through the generations. run_lineage settles the usage questions before
// it opens the session, so a mistyped option costs no reading. print_lineage takes one generation
// at a time from the walk and writes it before asking for the next, with lineage_line turning each
// record into text. Failures leave by two routes: a false result stands for standard output, a
// SessionError for the session file.
const char kHelp[] = "Usage: zorvane-cli lineage RUN.zvs --generation G --lifer I\n"
                     "\n"
                     "Prints lifer I (from 0) of generation G and all its ancestors as JSON\n"
                     "Lines: first the lifer, then each earlier generation's ancestors (in the\n"
                     "state their children were bred from) in lifer order, back to the first\n"
                     "generation through the parents each one inherits from. Each line holds\n"
                     "generation, lifer, parents (the indices of parent a and b in the\n"
                     "generation before, as drawn; empty for a fresh, pasted or loaded program),\n"
                     "inherits (the parents its program is made of: both for a crossed child,\n"
                     "parent a for a copy, none for a fresh, pasted or loaded program),\n"
                     "crossed, mutated, edit (mutate, paste, load or null), fitness (raw) and\n"
                     "program.\n";

const OptionSpec kOptions[] = {kGenerationOption, {"--lifer"}};

std::string lineage_line(const StateRecord& state, int index) {
    const LiferRecord& lifer = state.lifers[static_cast<std::size_t>(index)];
    const Parentage& p = lifer.parentage;
    std::vector<std::int64_t> parents;
    // parent_a alone decides whether parents were drawn: when it is negative, parent_b is not
    // looked at and the array stays empty. Indices 3 and 7 give [3,7].
    if (p.parent_a >= 0) {
        parents.push_back(p.parent_a);
        parents.push_back(p.parent_b);
    }
    JsonObject json;
    json.add_integer("generation", state.generation);
    json.add_integer("lifer", index);
    json.add_integers("parents", parents);
    // The indices are widened from int because add_integers takes 64-bit values only.
    const std::vector<int> inherited = inherited_parents(p);
    json.add_integers("inherits", std::vector<std::int64_t>(inherited.begin(), inherited.end()));
    json.add_bool("crossed", p.crossed);
    json.add_bool("mutated", p.mutated);
    // A null name still adds the key, so every line has the same keys in the same order.
    if (const char* edit = lifer_edit_name(p.origin)) {
        json.add_string("edit", edit);
    } else {
        json.add_null("edit");
    }
    json.add_real("fitness", lifer.fitness);
    // A named string, not a literal, lets the conditional below yield a reference, so a long
    // program text is not copied just to be quoted.
    static const std::string none;
    json.add_string("program", lifer.program ? *lifer.program : none);
    return json.text() + "\n";
}

// Writes the lines of the lifer and its ancestors a generation at a time,
// each as soon as it is read; throws SessionError, and returns false when
// standard output fails.
bool print_lineage(SessionReader& reader, int generation, int index) {
    AncestryWalk walk(reader, generation, index, Texts::All);
    while (const std::optional<AncestorGeneration> ancestors = walk.next()) {
        std::string lines;
        for (const int i : ancestors->lifers) {
            lines += lineage_line(ancestors->state, i);
        }
        // The flush brings a write failure to light here, while errno still tells the reason, and
        // ends the walk before more generations are read for nothing.
        if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int run_lineage(int argc, char** argv) {
    ParsedArgs args;
    // A value is the exit code of a command that is already finished; only an empty result leads
    // on.
    if (const auto done = parse_command_args("lineage", kHelp, argc, argv, kOptions, &args)) {
        return *done;
    }
    std::optional<int> generation;
    std::string problem;
    if (!generation_option(args, &generation, &problem)) {
        return usage_error("lineage", problem);
    }
    std::int64_t lifer = 0;
    const auto lifer_text = args.get("--lifer");
    // The upper bound keeps the later cast to int from changing the index.
    if (!lifer_text || !parse_integer(*lifer_text, 0, INT32_MAX, &lifer)) {
        return usage_error("lineage",
                           "--lifer takes a lifer's index from 0" +
                               (lifer_text ? ", not '" + *lifer_text + "'" : std::string()));
    }
    // generation_option accepts a missing option and leaves the value empty, but a lineage has no
    // default generation to start from.
    if (!generation) {
        return usage_error("lineage", "--generation G names the lifer's generation");
    }
    if (const auto wrong = one_session_argument("lineage", args)) {
        return *wrong;
    }
    const auto session = open_session_input(args.positionals[0]);
    if (!session) {
        return kExitBadInput;
    }
    try {
        if (!print_lineage(session->reader(), *generation, static_cast<int>(lifer))) {
            return input_error("standard output", std::strerror(errno));
        }
    } catch (const SessionError& error) {
        // Lines written before the error stay on standard output, so the exit code is what tells a
        // cut lineage from a whole one.
        return input_error(session->path(), error.what());
    }
    return kExitOk;
}
