/*
 * Tests the small text rules around saving: when a chosen path gets a default extension, and how
 * metafile settings turn map codes and pen widths typed as text into values, including input that
 * makes no sense.
 */
#include "output/default_extension.h"
#include "output/metafile_settings.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ExtensionCase {
    std::string chosen;
    const char* extension;
    std::string saved;
};

TEST(DefaultExtension, AddedOnlyWhenThePathHoldsNoDot) {
    // A dot anywhere in the path stops the extension, even one in a folder name as in
    // /home/u.v/pop, or a dot at the very end.
    const ExtensionCase cases[] = {
        {"/home/u/pop", kPopFileExtension, "/home/u/pop.lpf"},
        {"/home/u/turtle", kTurtleFileExtension, "/home/u/turtle.txt"},
        {"/home/u/picture", kEpsExtension, "/home/u/picture.eps"},
        {"/home/u/picture", kMetafileExtension, "/home/u/picture.emf"},
        {"/home/u/pop.old", kPopFileExtension, "/home/u/pop.old"},
        {"/home/u.v/pop", kPopFileExtension, "/home/u.v/pop"},
        {"pop.", kPopFileExtension, "pop."},
        {"pop", kPopFileExtension, "pop.lpf"},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(with_default_extension(c.chosen, c.extension), c.saved) << c.chosen;
    }
}

TEST(MetafileSettings, MapCodesAndPenText) {
    EXPECT_EQ(map_mode_for_code("LM"), MapMode::LoMetric);
    EXPECT_EQ(map_mode_for_code("HM"), MapMode::HiMetric);
    EXPECT_EQ(map_mode_for_code("LE"), MapMode::LoEnglish);
    EXPECT_EQ(map_mode_for_code("HE"), MapMode::HiEnglish);
    EXPECT_EQ(map_mode_for_code("TX"), MapMode::Text);
    // Case does not matter, and an unknown code falls back to LoMetric.
    EXPECT_EQ(map_mode_for_code("lm"), MapMode::LoMetric);
    EXPECT_EQ(map_mode_for_code("XX"), MapMode::LoMetric);
    // The enum values are the numbers Windows uses for its map modes, and they go into metafiles
    // as they are, so they must not be renumbered.
    EXPECT_EQ(static_cast<int>(MapMode::Text), 1);
    EXPECT_EQ(static_cast<int>(MapMode::HiEnglish), 5);

    // Leading digits count and the rest is ignored; empty, non-numeric and negative text gives 0,
    // and a number too large for an int is held at the maximum.
    const std::pair<const char*, int> pens[] = {
        {"1", 1},   {"12px", 12}, {"", 0},
        {"abc", 0}, {"-3", 0},    {"99999999999", kMaxMetafilePenWidth},
    };
    for (const auto& [text, width] : pens) {
        EXPECT_EQ(pen_width_from_text(text), width) << text;
    }
}

} // namespace
