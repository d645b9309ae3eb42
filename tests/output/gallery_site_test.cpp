/*
 * Checks the static web gallery made from a session: its escaping, the files written to disk, and
 * the HTML of the index and generation pages. Most tests start from small_session, whose program
 * ids, fitness values and parent indexes are chosen so that the expected links can be worked out
 * by hand. Tests of write_gallery look at a scratch folder, while the page tests call the page
 * functions directly and search the returned text with matches(). Expected values therefore depend
 * on the order of the lifers in that session.
 */
#include "output/gallery_site.h"
#include "output/html_text.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace {

TEST(HtmlEscaped, LeavesNoCharacterThatMarkupReads) {
    // Both kinds of quote are escaped so that text can stand inside an attribute. An existing
    // entity is escaped again, "&amp;" to "&amp;amp;", so that it shows as typed, and UTF-8 text
    // passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"(REPEAT 3 (FD 1))", "(REPEAT 3 (FD 1))"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"\" onload=\"x", "&quot; onload=&quot;x"},
        {"' autofocus '", "&#39; autofocus &#39;"},
        {"&amp;", "&amp;amp;"},
        {"naïve ✓", "naïve ✓"},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(html_escaped(text), escaped) << text;
    }
}

// The program text follows from the id, so lifers with the same id carry the same program, and
// "(FD 15)" in a page points back to id 15. The 2 is the node count the page prints.
GalleryLifer lifer(std::int64_t id, double fitness, std::string origin = "copied",
                   std::vector<int> parents = {0}) {
    return {
        id, "(FD " + std::to_string(id) + ")", fitness, 2, std::move(origin), std::move(parents)};
}

// Generations 0 - 1 - 2 on the line, 3 a branch bred from 1; program 10 is
// carried by lifers of three generations.
GallerySession small_session() {
    GallerySession s;
    s.name = "run";
    s.settings = {{"Turtles", "3"}};
    // The three numbers after the parent are the highest, mean and lowest fitness of the lifers
    // listed. In generation 3 the lifer without an id is left out: 9 and 1 give a mean of 5.
    s.generations = {
        {0,
         std::nullopt,
         3,
         2,
         1,
         {lifer(10, 1, "fresh", {}), lifer(11, 3, "fresh", {}), lifer(12, 2, "fresh", {})}},
        {1, 0, 5, 3, 1, {lifer(10, 1), lifer(13, 5, "crossed", {1, 2}), lifer(14, 3, "mutated")}},
        {2, 1, 6, 4, 2, {lifer(15, 6, "crossed", {1, 1}), lifer(10, 2), lifer(16, 4)}},
        {3,
         1,
         9,
         5,
         1,
         {lifer(17, 9), {std::nullopt, "", 0, 0, "edited (paste)", {}}, lifer(18, 1)}},
    };
    s.line = {0, 1, 2};
    // Generation 1, lifer index 2, fitness 3, program 14: this must agree with the lifer stored
    // there, since the index test expects a link to generation-1.html#lifer-2 showing picture 14.
    s.favourites = {{1, 2, 3, 14, "(FD 14)"}};
    return s;
}

// Returns the first capture group of each match in text order, so a pattern needs a group around
// the part wanted.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    // The regex has a name because the iterators refer to it and it must outlive them.
    const std::regex re(pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator();
         ++m) {
        found.push_back((*m)[1]);
    }
    return found;
}

TEST(GallerySite, EachDistinctProgramIsDrawnOnceAndEveryLinkStaysInTheFolder) {
    ScratchDir dir;
    GallerySession session = small_session();
    std::map<std::string, int> drawn;
    // Stands in for the drawing step and counts how often each program text is asked for.
    const auto failure = write_gallery(session, dir.file("site"), [&](const std::string& program) {
        ++drawn[program];
        return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    });
    ASSERT_FALSE(failure) << failure->path << ": " << failure->reason;
    // Twelve lifers, less two repeats of program 10 and one lifer with no program, leave nine.
    EXPECT_EQ(drawn.size(), 9u); // programs 10 to 18
    for (const auto& [program, times] : drawn) {
        EXPECT_EQ(times, 1) << program;
    }
    for (const std::string page : {"index.html", "generation-0.html", "generation-1.html",
                                   "generation-2.html", "generation-3.html"}) {
        const std::string text = read_file(dir.file("site/" + page));
        // The capture stops at a quote or '#', so "generation-1.html#lifer-1" yields the file name
        // alone and "#top" yields an empty string.
        for (const std::string& target : matches(text, "(?:src|href)=\"([^\"#]*)")) {
            if (target.empty()) {
                continue; // a link within the page
            }
            // A colon would mean a scheme such as http: and a leading slash a path from the root;
            // either would break when the folder is moved or opened from disk.
            EXPECT_EQ(target.find(':'), std::string::npos) << page << ": " << target;
            EXPECT_NE(target.front(), '/') << page << ": " << target;
            EXPECT_TRUE(std::filesystem::exists(dir.file("site/" + target)))
                << page << ": " << target;
        }
        EXPECT_NE(text.find("<meta name=\"viewport\""), std::string::npos) << page;
        EXPECT_EQ(text.find("<script"), std::string::npos) << page;
    }
}

TEST(GallerySite, ReadsEachGenerationAsItsPageIsWrittenAndLinksATextTooLongToShow) {
    ScratchDir dir;
    GallerySession session = small_session();
    std::string long_text = "(BLOCK";
    // Stops as soon as the text is longer than a page shows, at most 7 characters over, the length
    // of one " (FD 1)".
    while (long_text.size() <= kGalleryTextShown) {
        long_text += " (FD 1)";
    }
    long_text += ")";
    // This lifer has id 16, hence programs/16.txt below.
    session.generations[2].lifers[2].program = long_text;
    std::map<int, std::vector<GalleryLifer>> stored;
    // The lifers move out of the session, so the writer can get them only through the callback.
    // The clear() matters because a moved-from vector is not guaranteed to be empty.
    for (GalleryGeneration& g : session.generations) {
        stored[g.number] = std::move(g.lifers);
        g.lifers.clear();
    }
    std::vector<int> read;
    session.lifers = [&](int generation) {
        read.push_back(generation);
        // Hands out a copy, so the stored lifers would survive a second request.
        return stored[generation];
    };
    ASSERT_FALSE(write_gallery(session, dir.file("site"), [](const std::string&) {
        return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    }));
    // One read per generation, in order. The index needs lifers from all of them, yet a further
    // read for it would show up here as an extra number.
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(read_file(dir.file("site/programs/16.txt")), long_text + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("site/programs/15.txt")));
    const std::string page = read_file(dir.file("site/generation-2.html"));
    EXPECT_NE(page.find("<a href=\"programs/16.txt\">The whole program</a>, " +
                        std::to_string(long_text.size()) + " characters."),
              std::string::npos);
    // The page may show a part of the long program but not the whole of it.
    EXPECT_EQ(page.find(long_text), std::string::npos);
    EXPECT_NE(page.find("<pre>(FD 15)</pre>"), std::string::npos);
    // The index, written last, still finds every generation's fittest.
    EXPECT_NE(read_file(dir.file("site/index.html")).find("generation-2.html#lifer-0\"><img"),
              std::string::npos);
}

TEST(GallerySite, TheIndexShowsTheLineByItsFittestWithTheBranchesWhereTheyLeave) {
    const std::string index = gallery_index_page(small_session());
    // Rows of the line only, each generation's fittest first.
    EXPECT_EQ(matches(index, "<h3><a href=\"(generation-[0-9]+)"),
              (std::vector<std::string>{"generation-0", "generation-1", "generation-2"}));
    const std::string row_1 = index.substr(index.find("Generation 1</a>"));
    // The fitness values 1, 5 and 3 sit at indexes 0, 1 and 2, so fittest first gives 1, 2, 0. The
    // anchor keeps the stored index, not the rank.
    EXPECT_EQ(
        matches(row_1.substr(0, row_1.find("</ul>")), "href=\"(generation-1.html#lifer-[0-9])"),
        (std::vector<std::string>{"generation-1.html#lifer-1", "generation-1.html#lifer-2",
                                  "generation-1.html#lifer-0"}));
    // The branch is listed under the generation it leaves.
    const std::size_t branch = index.find("A branch leaves here: <a href=\"generation-3.html\"");
    // Must stop the test here: npos is the largest size_t and would pass the "greater than" check
    // that follows.
    ASSERT_NE(branch, std::string::npos);
    EXPECT_GT(branch, index.find("Generation 1</a>"));
    EXPECT_LT(branch, index.find("Generation 2</a>"));
    // The favourites come before the generations, with the chart before them.
    const std::size_t favourite =
        index.find("href=\"generation-1.html#lifer-2\"><img src=\"pictures/14.svg\"");
    EXPECT_NE(favourite, std::string::npos);
    EXPECT_LT(index.find("<polyline"), index.find("Favourites"));
    EXPECT_LT(favourite, index.find("<h2>Generations"));
    // Every picture waits until it comes into view, however long the line.
    EXPECT_EQ(matches(index, "(<img [^>]*>)").size(),
              matches(index, "(<img [^>]* loading=\"lazy\">)").size());
    // Without this, a page with no pictures would pass the count above as 0 == 0.
    EXPECT_FALSE(matches(index, "(<img [^>]*>)").empty());
}

TEST(GallerySite, AGenerationPageLinksEachLiferToTheParentsItInheritsFrom) {
    const GallerySession session = small_session();
    const std::string page = gallery_generation_page(session, session.generations[2]);
    EXPECT_EQ(matches(page, "<section class=\"lifer\" id=\"(lifer-[0-9]+)\""),
              (std::vector<std::string>{"lifer-0", "lifer-1", "lifer-2"}));
    const std::string first = page.substr(page.find("id=\"lifer-0\""));
    // Lifer 0 of generation 2 has parents {1, 1}, indexes into generation 1, so the same link
    // comes twice: a parent crossed with itself is not merged into one.
    EXPECT_EQ(matches(first.substr(0, first.find("</section>")), "href=\"([^\"]+)\""),
              (std::vector<std::string>{"generation-1.html#lifer-1", "generation-1.html#lifer-1"}));
    EXPECT_NE(first.find("Fitness 6.0000, 2 nodes, crossed from"), std::string::npos);
    EXPECT_NE(page.find("<pre>(FD 15)</pre>"), std::string::npos);
    EXPECT_NE(page.find("bred from <a href=\"generation-1.html\">"), std::string::npos);
}

TEST(GallerySite, NoProgramTextNameOrSettingBecomesMarkup) {
    GallerySession session = small_session();
    // Closes the surrounding element, opens a script, and holds both kinds of quote and a bare
    // ampersand.
    const std::string hostile = "</pre><script>alert('x')</script><img src=\"http://x/\">&";
    session.name = hostile;
    session.settings = {{hostile, hostile}};
    // Planted in generation 0 because that is the generation page rendered below.
    session.generations[0].lifers[0].program = hostile;
    session.generations[0].lifers[0].origin = hostile;
    const std::string escaped = html_escaped(hostile);
    for (const std::string& page :
         {gallery_index_page(session), gallery_generation_page(session, session.generations[0])}) {
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_EQ(page.find("src=\"http"), std::string::npos);
        // The escaped form must be present, so dropping the text would not pass either.
        EXPECT_NE(page.find(escaped), std::string::npos);
    }
}

} // namespace
