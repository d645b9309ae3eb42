/*
 * Checks how the texts and slider positions of the settings dialog turn into PopParams. Typed text
 * is read as an integer and then brought into the range of its own setting, while a slider
 * position becomes a float that is later widened to double. The first tests take these conversions
 * one at a time, and later ones run them together through pop_params_from. The last two compare
 * the written log and the note that tells the user which values were changed.
 */
#include "evolve/settings.h"
#include "evolve_fixtures.h"
#include "tests/support/default_settings_log.h"
#include "tests/support/written_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

struct TextCase {
    const char* text;
    std::int32_t expected;
};

TEST(Settings, ReadsIntegersAsTheDialogDoes) {
    // White space and then one sign may come before the digits, and reading stops at the first
    // other character, so "12 34" gives 12 and "- 5" gives 0. Numbers too large for 32 bits stop
    // at the nearer limit instead of wrapping.
    const TextCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"+", 0},
        {"-", 0},
        {"42", 42},
        {"  42", 42},
        {"\t\n 7", 7},
        {"-17", -17},
        {"+10", 10},
        {"12x", 12},
        {"12 34", 12},
        {"- 5", 0},
        {"007", 7},
        {"2147483647", kIntMax},
        {"2147483648", kIntMax},
        {"-2147483648", kIntMin},
        {"-2147483649", kIntMin},
        {"99999999999999999999999999999", kIntMax},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(read_setting_integer(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(read_setting_integer(nullptr), 0);
}

TEST(Settings, TurtleCountIsEvenAndAtLeastEight) {
    // An odd count goes up to the next even one, so 9 gives 10 and 9999 gives 10000, and the
    // result stays within 8 and 10000. Text without a number reads as 0 and so ends at 8.
    const TextCase cases[] = {
        {"48", 48},         {"47", 48},       {"7", 8},         {"8", 8},
        {"9", 10},          {"-3", 8},        {"abc", 8},       {"", 8},
        {"9999", 10000},    {"10000", 10000}, {"10001", 10000}, {"2147483647", 10000},
        {"-2147483648", 8},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(turtles_from_text(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Settings, DepthIsRaisedToOneAndChildrenKeptBelowTwo) {
    const TextCase depths[] = {{"9", 9}, {"1", 1},       {"0", 1},       {"-5", 1},
                               {"", 1},  {"1000", 1000}, {"1001", 1000}, {"2147483648", 1000}};
    for (const TextCase& c : depths) {
        EXPECT_EQ(max_depth_from_text(c.text), c.expected) << "depth \"" << c.text << '"';
    }
    // Below 2 is kept as typed: growing treats it as 2, and the log shows it.
    const TextCase children[] = {{"4", 4},   {"1", 1},   {"0", 0},           {"-3", -3},
                                 {"63", 63}, {"64", 63}, {"99999999999", 63}};
    for (const TextCase& c : children) {
        EXPECT_EQ(max_child_from_text(c.text), c.expected) << "children \"" << c.text << '"';
    }
}

TEST(Settings, SliderValuesAreSinglePrecisionHundredths) {
    // 0.8 has no exact binary form, and the float nearest to it widens to 0.800000011920929. A
    // value computed in double would be 0.8 and fail both checks.
    EXPECT_EQ(static_cast<double>(slider_value(80)), 0.800000011920929);
    EXPECT_NE(static_cast<double>(slider_value(80)), 0.8);
    EXPECT_EQ(slider_value(0), 0.0f);
    EXPECT_EQ(slider_value(100), 1.0f);
    EXPECT_EQ(slider_value(-5), 0.0f);
    EXPECT_EQ(slider_value(250), 1.0f);
    for (int position = 0; position <= kSliderMax; ++position) {
        EXPECT_EQ(slider_value(position), static_cast<float>(position) / 100.0f) << position;
    }
}

TEST(Settings, SliderPositionTruncatesTheRememberedValue) {
    const struct {
        float value;
        // 0.29f is slightly less than 0.29, so a hundred times it is about 28.9999992, which
        // truncates to 28. The product must not be rounded to float first, since that would make
        // it 29.
        int position;
    } cases[] = {{0.4f, 40}, {0.29f, 28}, {0.8f, 80}, {0.0f, 0}, {1.0f, 100}, {0.05f, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(slider_position(c.value), c.position) << c.value;
    }
}

TEST(Settings, DefaultsBecomeTheDialogsPopParams) {
    const PopParams p = default_pop_params();
    EXPECT_EQ(p.pop_size, 48);
    EXPECT_EQ(p.max_depth, 9);
    EXPECT_EQ(p.max_child, 4);
    const FitnessMultipliers& m = p.multipliers;
    const struct {
        const char* name;
        double actual;
        // Kept as a float so that the comparison widens it just as the parameter must have been
        // widened; a double literal such as 0.8 would not match.
        float value;
    } widened[] = {
        {"pcross", p.pcross, 0.8f},     {"pmutate", p.pmutate, 0.2f},
        {"pfnode", p.pfnode, 0.75f},    {"pcolor", p.pcolor, 0.1f},
        {"fwdmult", m.fwdmult, 0.5f},   {"turnmult", m.turnmult, 0.3f},
        {"loopmult", m.loopmult, 0.2f}, {"clrmult", m.clrmult, 0.1f},
        {"rptmult", m.rptmult, 0.1f},   {"repmult", m.repmult, 0.05f},
    };
    for (const auto& w : widened) {
        EXPECT_EQ(w.actual, static_cast<double>(w.value)) << w.name;
    }
    EXPECT_EQ(p.pcross, 0.800000011920929);
}

TEST(Settings, TextsAndSlidersBecomePopParams) {
    PopSettings settings = default_pop_settings();
    // Reads as 13, stopping at the space before the word, and then goes up to the even 14.
    settings.turtles = " 13 turtles";
    settings.children = "1";
    settings.depth = "-2";
    settings.pcross = slider_value(35);
    settings.repmult = slider_value(0);
    const PopParams p = pop_params_from(settings);
    EXPECT_EQ(p.pop_size, 14);
    EXPECT_EQ(p.max_child, 1);
    EXPECT_EQ(p.max_depth, 1);
    EXPECT_EQ(p.pcross, static_cast<double>(0.35f));
    EXPECT_EQ(p.multipliers.repmult, 0.0);
    // Not set above, so it must still carry the default.
    EXPECT_EQ(p.pmutate, static_cast<double>(0.2f));
}

TEST(Settings, LogsTheTwelveLines) {
    const std::string text =
        written_text([](std::FILE* stream) { write_pop_params_log(stream, default_pop_params()); });
    EXPECT_EQ(text, kDefaultSettingsLog);
}

} // namespace

TEST(Settings, TheNoteNamesEveryValueTheRangesChanged) {
    struct NoteCase {
        const char* turtles;
        const char* depth;
        const char* note;
    };
    // An odd count within the range gets its own wording, while 6 and "abc" (read as 0) are
    // reported as below 8. When two settings change, the turtle sentence comes first and a space
    // joins the two.
    const NoteCase cases[] = {
        {"48", "9", ""},
        {"10000", "1000", ""},
        {"48", "0", "Max Depth below 1 was raised to 1."},
        {"48", "1001", "Max Depth above 1000 was lowered to 1000."},
        {"20000", "-5",
         "# Turtles above 10000 was lowered to 10000. Max Depth below 1 was raised to 1."},
        {"abc", "9", "# Turtles below 8 was raised to 8."},
        {"6", "9", "# Turtles below 8 was raised to 8."},
        {"47", "9", "# Turtles 47 was raised to 48, an even number."},
        {"8", "9", ""},
    };
    for (const NoteCase& c : cases) {
        PopSettings settings = default_pop_settings();
        settings.turtles = c.turtles;
        settings.depth = c.depth;
        EXPECT_EQ(adjusted_settings_note(settings), c.note) << c.turtles << " " << c.depth;
    }
    PopSettings settings = default_pop_settings();
    settings.children = "64";
    EXPECT_EQ(adjusted_settings_note(settings), "Max Children above 63 was lowered to 63.");
    settings.children = "63";
    EXPECT_EQ(adjusted_settings_note(settings), "");
}
