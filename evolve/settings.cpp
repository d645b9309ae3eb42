/*
 * Turns typed texts and slider values into the parameters of a population. Each text goes through
 * one saturating integer reader and then through its own range rule, while the slider values are
 * passed on unchanged. The note for the user reads the same texts again and repeats the range
 * tests on the raw numbers, so a change to a range rule must be made in both places.
 */
#include "evolve/settings.h"

#include <algorithm>
#include <limits>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

PopSettings default_pop_settings() {
    // Filled by position, so the order must stay that of the fields in PopSettings.
    return {"48", "4", "9", 0.8f, 0.2f, 0.75f, 0.1f, 0.5f, 0.3f, 0.2f, 0.1f, 0.1f, 0.05f};
}

std::int32_t read_setting_integer(const char* text) {
    if (!text) {
        return 0;
    }
    while (is_blank(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // Magnitude up to one past INT32_MAX, so that INT32_MIN is reachable.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Capping after every digit keeps the product far inside 64 bits however long the text is.
        magnitude = std::min(magnitude * 10 + (*text - '0'), limit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The cap is one too high for a positive number: "2147483648" reaches it and comes out as
    // 2147483647, while "-2147483648" fits as it is.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t turtles_from_text(const char* text) {
    // The upper limit is applied before the rounding and is itself even, so raising an odd count
    // cannot pass it: 9999 becomes 10000. A negative odd count has remainder -1 and is raised too,
    // then lifted to the minimum.
    std::int32_t count = std::min(read_setting_integer(text), kMaxTurtles);
    if (count % 2 != 0) {
        ++count;
    }
    return std::max(count, kMinTurtles);
}

std::int32_t max_child_from_text(const char* text) {
    return std::min(read_setting_integer(text), kMaxChildren);
}

std::int32_t max_depth_from_text(const char* text) {
    return std::clamp(read_setting_integer(text), kMinDepth, kMaxDepth);
}

float slider_value(int position) {
    return static_cast<float>(std::clamp(position, 0, kSliderMax)) / static_cast<float>(kSliderMax);
}

int slider_position(float value) {
    // The product is formed in double precision because in single precision 0.29f x 100 would
    // round up to 29 and hide the shortfall.
    return static_cast<int>(static_cast<double>(value) * kSliderMax);
}

PopParams pop_params_from(const PopSettings& s) {
    PopParams params{};
    params.pop_size = turtles_from_text(s.turtles.c_str());
    params.max_depth = max_depth_from_text(s.depth.c_str());
    params.max_child = max_child_from_text(s.children.c_str());
    params.pcross = s.pcross;
    params.pmutate = s.pmutate;
    params.pfnode = s.pfnode;
    params.pcolor = s.pcolor;
    // These too go in by position, and swapping two of them would still compile.
    params.multipliers = {s.fwdmult, s.turnmult, s.loopmult, s.clrmult, s.rptmult, s.repmult};
    return params;
}

// Sentences are joined by single spaces, in the order turtles, children, depth.
std::string adjusted_settings_note(const PopSettings& s) {
    std::string note;
    const auto say = [&note](const char* field, bool raised, std::int32_t limit) {
        const std::string n = std::to_string(limit);
        note += note.empty() ? "" : " ";
        note += std::string(field) + (raised ? " below " : " above ") + n + " was " +
                (raised ? "raised" : "lowered") + " to " + n + ".";
    };
    const std::int32_t turtles = read_setting_integer(s.turtles.c_str());
    // The limits are tested before oddness, so each count gets at most one sentence: 10001 is only
    // reported as lowered to 10000, 7 as raised to 8, and 9 as raised to 10.
    if (turtles > kMaxTurtles) {
        say("# Turtles", false, kMaxTurtles);
    } else if (turtles < kMinTurtles) {
        say("# Turtles", true, kMinTurtles);
    } else if (turtles % 2 != 0) {
        note += note.empty() ? "" : " ";
        note += "# Turtles " + std::to_string(turtles) + " was raised to " +
                std::to_string(turtles + 1) + ", an even number.";
    }
    // There is no test for small values, since max_child_from_text leaves them as typed.
    if (read_setting_integer(s.children.c_str()) > kMaxChildren) {
        say("Max Children", false, kMaxChildren);
    }
    const std::int32_t depth = read_setting_integer(s.depth.c_str());
    if (depth < kMinDepth) {
        say("Max Depth", true, kMinDepth);
    } else if (depth > kMaxDepth) {
        say("Max Depth", false, kMaxDepth);
    }
    return note;
}

PopParams default_pop_params() {
    return pop_params_from(default_pop_settings());
}

void write_pop_params_log(std::FILE* stream, const PopParams& p) {
    const FitnessMultipliers& m = p.multipliers;
    std::fprintf(stream, "PCROSS    = %lf\n", p.pcross);
    std::fprintf(stream, "PCOLOR    = %lf\n", p.pcolor);
    std::fprintf(stream, "PMUTATE   = %lf\n", p.pmutate);
    std::fprintf(stream, "PFNODE    = %lf\n", p.pfnode);
    std::fprintf(stream, "MAX_CHILD = %d\n", p.max_child);
    std::fprintf(stream, "MAX_DEPTH = %d\n", p.max_depth);
    std::fprintf(stream, "FWDMULT   = %lf\n", m.fwdmult);
    std::fprintf(stream, "TURNMULT   = %lf\n", m.turnmult);
    std::fprintf(stream, "LOOPMULT   = %lf\n", m.loopmult);
    std::fprintf(stream, "CLRMULT   = %lf\n", m.clrmult);
    std::fprintf(stream, "RPTMULT   = %lf\n", m.rptmult);
    std::fprintf(stream, "REPMULT   = %lf\n", m.repmult);
}
