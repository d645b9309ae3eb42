/*
 * Writes a breeding session as a folder of static web pages. write_gallery makes the folders and
 * draws the favourites' programs, then takes the generations one by one: it loads the lifers,
 * writes their pictures and long texts, writes the page and frees the texts. The index comes last,
 * built from what that loop left in the session. page_name, picture_name and text_name serve both
 * the code that writes files and the code that links to them, which keeps the two in step. The
 * first failure ends the work and is returned with its path.
 */
#include "output/gallery_site.h"

#include "output/html_text.h"
#include "output/svg_picture.h"
#include "programs/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace {

// How many of a generation's fittest lifers its row on the index shows.
constexpr std::size_t kRowLifers = 6;

// Goes into the head of every page, so a page needs no style file beside it. The page builders
// below write these class names into their markup, so the two must change together.
const char kStyle[] = R"css(
body { font: 16px/1.4 sans-serif; margin: 0 auto; padding: 0 12px; max-width: 1100px; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; }
img { max-width: 100%; height: auto; background: #fff; border: 1px solid #ccc; }
.cells { display: flex; flex-wrap: wrap; gap: 6px; margin: 0; padding: 0; list-style: none; }
.cells li { width: 96px; font-size: 0.8em; text-align: center; }
.cells a { text-decoration: none; color: inherit; }
.chart { width: 100%; height: auto; border: 1px solid #ccc; }
.row { margin: 12px 0; }
.branch { margin: 4px 0 4px 24px; font-size: 0.9em; }
.lifer { border-top: 1px solid #ccc; padding: 8px 0; display: flex; flex-wrap: wrap; gap: 12px; }
.lifer > img, .lifer > svg { align-self: flex-start; flex: none; }
.lifer .facts { flex: 1 1 280px; min-width: 0; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; font-size: 0.85em; background: #f4f4f4; padding: 6px; }
table { border-collapse: collapse; } td, th { padding: 2px 8px; text-align: left; }
)css";

// format must take exactly one double. snprintf cuts a longer text to 63 characters instead of
// overrunning the buffer.
std::string number(double value, const char* format = "%.4f") {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Names are relative to the gallery's root, where the pages lie, so one string serves as the link
// and, joined to the root, as the file to write. Generation 12 is generation-12.html.
std::string page_name(int generation) {
    return "generation-" + std::to_string(generation) + ".html";
}

std::string picture_name(std::int64_t program_id) {
    return "pictures/" + std::to_string(program_id) + ".svg";
}

std::string text_name(std::int64_t program_id) {
    return "programs/" + std::to_string(program_id) + ".txt";
}

// Has to agree with draw in write_gallery, which writes a text file only for a program that has an
// id and is longer than kGalleryTextShown. If the two tests differed, a page could link to a file
// that was never written. A lifer without an id is shown whole at any length, as there is no name
// for its file.
bool shown_whole(const GalleryLifer& lifer) {
    return !lifer.program_id || lifer.program.size() <= kGalleryTextShown;
}

// The text as the page shows it: whole, or cut at a space before the limit
// with a link to the whole.
std::string program_block(const GalleryLifer& lifer) {
    if (shown_whole(lifer)) {
        return "<pre>" + html_escaped(lifer.program) + "</pre>\n";
    }
    // rfind looks back from index kGalleryTextShown: with a limit of 10 and spaces at 8 and 12,
    // the first 8 characters are kept. With no space to find, the cut is at the limit itself.
    // Cutting before the escaping means that no entity can be split.
    const std::size_t space = lifer.program.rfind(' ', kGalleryTextShown);
    const std::size_t cut = space == std::string::npos ? kGalleryTextShown : space;
    return "<pre>" + html_escaped(lifer.program.substr(0, cut)) + " …</pre>\n<p><a href=\"" +
           text_name(*lifer.program_id) + "\">The whole program</a>, " +
           std::to_string(lifer.program.size()) + " characters.</p>\n";
}

// Escapes the title itself, so callers pass plain text. The charset line is needed because the
// pages hold characters outside ASCII, such as the dash and the ellipsis.
std::string page_start(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           html_escaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// What a program that cannot be drawn shows: white.
const char kBlankPicture[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                             "height=\"256\"><rect width=\"256\" height=\"256\" "
                             "fill=\"#fff\"/></svg>\n";

const char kPageEnd[] = "</body>\n</html>\n";

// A picture, or an empty frame for a lifer without a program.
std::string picture_tag(std::optional<std::int64_t> program_id, int size, const std::string& alt,
                        bool lazy = false) {
    const std::string side = std::to_string(size);
    if (!program_id) {
        return "<svg width=\"" + side + "\" height=\"" + side +
               "\" role=\"img\" aria-label=\"no program\"></svg>";
    }
    // Width and height are both given, so the browser can keep the place free before a lazy
    // picture arrives.
    return "<img src=\"" + picture_name(*program_id) + "\" width=\"" + side + "\" height=\"" +
           side + "\" alt=\"" + html_escaped(alt) + "\"" + (lazy ? " loading=\"lazy\"" : "") + ">";
}

// Lazy: a long session's index holds thousands of cells, and a browser that
// fetched every picture at once took minutes before it showed the page.
std::string cell(const std::string& link, std::optional<std::int64_t> program_id,
                 const std::string& alt, const std::string& caption) {
    // link goes in as it is, while the alternative text and the caption are escaped; the callers
    // build their links from numbers and fixed text.
    return "<li><a href=\"" + link + "\">" + picture_tag(program_id, 88, alt, true) + "<br>" +
           html_escaped(caption) + "</a></li>\n";
}

// A binary search, so session.generations must be in ascending order of number. With 0, 2 and 5,
// asking for 3 stops at 5, and the equality test turns that into null. The pointer leads into the
// session's vector and holds only while that vector is not resized.
const GalleryGeneration* find_generation(const GallerySession& session, int number) {
    const auto found =
        std::lower_bound(session.generations.begin(), session.generations.end(), number,
                         [](const GalleryGeneration& g, int n) { return g.number < n; });
    return found != session.generations.end() && found->number == number ? &*found : nullptr;
}

// Best, mean and worst raw fitness along the line, as polylines.
std::string fitness_chart(const GallerySession& session) {
    std::vector<const GalleryGeneration*> line;
    // A number on the line that has no generation is left out, and the polylines then join its
    // neighbours directly.
    for (const int number : session.line) {
        if (const GalleryGeneration* g = find_generation(session, number)) {
            line.push_back(g);
        }
    }
    constexpr double kWidth = 600;
    constexpr double kHeight = 220;
    constexpr double kLeft = 50;
    constexpr double kBottom = 24;
    // Starting from 0 and 1 keeps high above low, so y never divides by 0, and the chart covers at
    // least the range from 0 to 1.
    double low = 0;
    double high = 1;
    for (const GalleryGeneration* g : line) {
        high = std::max(high, g->best);
        low = std::min(low, g->worst);
    }
    // last is at least first + 1, so a line of one generation does not divide by 0 and is plotted
    // at the left edge. Taking front and back as the ends presumes that the line runs upwards by
    // number.
    const double first = line.empty() ? 0 : line.front()->number;
    const double last = line.empty() ? 1 : std::max(line.back()->number, line.front()->number + 1);
    // The plot spans x from 50 to 590: with generations 0 to 10, generation 5 lands at 50 + 0.5 *
    // 540 = 320.
    const auto x = [&](double generation) {
        return kLeft + (generation - first) / (last - first) * (kWidth - kLeft - 10);
    };
    // y grows downwards in SVG, so high maps to 10 and low to 196, where the axis is drawn. With a
    // range of 0 to 1, a fitness of 0.5 gives 10 + 0.5 * 186 = 103.
    const auto y = [&](double fitness) {
        return 10 + (high - fitness) / (high - low) * (kHeight - kBottom - 10);
    };
    // The picture's size here and the axis ends 50 and 590 below are written out as text, so they
    // must be changed along with kWidth, kHeight and kLeft.
    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 600 220\" role=\"img\" "
                      "aria-label=\"best, mean and worst fitness by generation\">\n"
                      "<rect x=\"0\" y=\"0\" width=\"600\" height=\"220\" fill=\"#fff\"/>\n";
    // Later polylines are painted over earlier ones, so the best line lies on top where they meet.
    // The legend below names these colours again in words.
    const std::pair<double GalleryGeneration::*, const char*> lines[] = {
        {&GalleryGeneration::worst, "#c33"},
        {&GalleryGeneration::mean, "#999"},
        {&GalleryGeneration::best, "#24a"}};
    for (const auto& [member, colour] : lines) {
        svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"";
        svg += colour;
        svg += "\" points=\"";
        for (const GalleryGeneration* g : line) {
            svg += number(x(g->number), "%.1f") + "," + number(y(g->*member), "%.1f") + " ";
        }
        svg += "\"/>\n";
    }
    const std::string axis_y = number(kHeight - kBottom, "%.1f");
    svg += "<line x1=\"50\" y1=\"" + axis_y + "\" x2=\"590\" y2=\"" + axis_y +
           "\" stroke=\"#444\"/>\n<line x1=\"50\" y1=\"10\" x2=\"50\" y2=\"" + axis_y +
           "\" stroke=\"#444\"/>\n";
    const auto label = [&](double lx, double ly, const char* anchor, const std::string& text) {
        svg += "<text x=\"" + number(lx, "%.1f") + "\" y=\"" + number(ly, "%.1f") +
               "\" font-size=\"12\" text-anchor=\"" + anchor + "\">" + text + "</text>\n";
    };
    label(45, 20, "end", number(high, "%.2f"));
    label(45, kHeight - kBottom, "end", number(low, "%.2f"));
    label(kLeft, kHeight - 6, "start", "generation " + number(first, "%.0f"));
    label(590, kHeight - 6, "end", number(last, "%.0f"));
    label(320, kHeight - 6, "middle", "best (blue), mean (grey), worst (red)");
    return svg + "</svg>\n";
}

// Every generation that descends from first (first included).
int branch_size(const std::multimap<int, int>& children, int first, double* best,
                const GallerySession& session) {
    int count = 0;
    // A stack of its own rather than recursion, so a long chain of generations does not deepen the
    // call stack. If 4 and 7 are bred from 3, and 5 from 4, the count from 3 is 4. Nothing marks a
    // generation as visited, so the parent links must form no cycle or the loop would not end.
    std::vector<int> open{first};
    while (!open.empty()) {
        const int g = open.back();
        open.pop_back();
        ++count;
        if (const GalleryGeneration* found = find_generation(session, g)) {
            *best = std::max(*best, found->best);
        }
        const auto [from, to] = children.equal_range(g);
        for (auto child = from; child != to; ++child) {
            open.push_back(child->second);
        }
    }
    return count;
}

// Sorts positions rather than lifers, because the position is the turtle's number in links and
// captions. The stable sort leaves equals in their order: fitness 0.2, 0.9, 0.9 with a count of 2
// gives 1, 2. A generation smaller than count gives all its lifers.
std::vector<int> fittest(const GalleryGeneration& generation, std::size_t count) {
    std::vector<int> order(generation.lifers.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return generation.lifers[static_cast<std::size_t>(a)].fitness >
               generation.lifers[static_cast<std::size_t>(b)].fitness;
    });
    order.resize(std::min(count, order.size()));
    return order;
}

// The anchor must match the section ids that gallery_generation_page writes, so lifer is a
// position in that generation's lifers.
std::string turtle_link(int generation, int lifer) {
    return page_name(generation) + "#lifer-" + std::to_string(lifer);
}

std::optional<GalleryFailure> write_text(const std::filesystem::path& path,
                                         const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return GalleryFailure{path.string(), std::strerror(errno)};
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept at once, because fclose may change errno before the reason is read.
    const int error = errno;
    // fclose stands first in the test so that the file is closed on either path. It also flushes
    // the buffer, so a full disk may show only here, even after fwrite took every byte.
    if (std::fclose(file) != 0 || !written) {
        return GalleryFailure{path.string(), std::strerror(written ? errno : error)};
    }
    return std::nullopt;
}

} // namespace

std::string gallery_index_page(const GallerySession& session) {
    std::string page = page_start(session.name + " — Zorvane gallery");
    page += "<h1>" + html_escaped(session.name) + "</h1>\n<h2>Settings</h2>\n<table>\n";
    for (const auto& [label, value] : session.settings) {
        page +=
            "<tr><th>" + html_escaped(label) + "</th><td>" + html_escaped(value) + "</td></tr>\n";
    }
    page += "</table>\n<h2>Fitness</h2>\n" + fitness_chart(session);

    page += "<h2>Favourites</h2>\n";
    if (session.favourites.empty()) {
        page += "<p>None kept.</p>\n";
    } else {
        page += "<ul class=\"cells\">\n";
        for (const GalleryFavourite& f : session.favourites) {
            page += cell(turtle_link(f.generation, f.lifer), f.program_id,
                         "Favourite: turtle " + std::to_string(f.lifer),
                         "Generation " + std::to_string(f.generation) + ", turtle " +
                             std::to_string(f.lifer) + ", fitness " + number(f.fitness));
        }
        page += "</ul>\n";
    }

    // Maps parent to child, the reverse of what a generation stores. Equal keys keep their order
    // of insertion, so the branches that leave one generation are listed in the session's order.
    std::multimap<int, int> children;
    for (const GalleryGeneration& g : session.generations) {
        if (g.parent) {
            children.emplace(*g.parent, g.number);
        }
    }
    const std::set<int> on_line(session.line.begin(), session.line.end());
    page += "<h2>Generations</h2>\n";
    // Inside this loop number is the generation and hides the function of that name, hence
    // ::number where a fitness is formatted.
    for (const int number : session.line) {
        const GalleryGeneration* g = find_generation(session, number);
        if (!g) {
            continue;
        }
        page += "<div class=\"row\"><h3><a href=\"" + page_name(number) + "\">Generation " +
                std::to_string(number) + "</a>, best " + ::number(g->best) + "</h3>\n" +
                "<ul class=\"cells\">\n";
        for (const int i : fittest(*g, kRowLifers)) {
            const GalleryLifer& lifer = g->lifers[static_cast<std::size_t>(i)];
            page += cell(turtle_link(number, i), lifer.program_id, "Turtle " + std::to_string(i),
                         "Turtle " + std::to_string(i) + ", " + ::number(lifer.fitness));
        }
        page += "</ul>\n";
        const auto [from, to] = children.equal_range(number);
        for (auto child = from; child != to; ++child) {
            if (on_line.count(child->second) != 0) {
                continue;
            }
            double best = 0;
            const int size = branch_size(children, child->second, &best, session);
            page += "<p class=\"branch\">A branch leaves here: <a href=\"" +
                    page_name(child->second) + "\">generation " + std::to_string(child->second) +
                    "</a>, " + std::to_string(size) + (size == 1 ? " generation" : " generations") +
                    ", best " + ::number(best) + "</p>\n";
        }
        page += "</div>\n";
    }
    return page + kPageEnd;
}

std::string gallery_generation_page(const GallerySession& session,
                                    const GalleryGeneration& generation) {
    const std::string title = "Generation " + std::to_string(generation.number);
    std::string page = page_start(session.name + " — " + title);
    page += "<p><a href=\"index.html\">" + html_escaped(session.name) + "</a>";
    if (generation.parent) {
        page += " · bred from <a href=\"" + page_name(*generation.parent) + "\">generation " +
                std::to_string(*generation.parent) + "</a>";
    }
    page += "</p>\n<h1>" + title + "</h1>\n<p>Best " + number(generation.best) + ", mean " +
            number(generation.mean) + ", worst " + number(generation.worst) + "</p>\n" +
            "<ul class=\"cells\">\n";
    // These cells are the page's contents list: each links to a section further down, whose id is
    // built from the same position.
    for (std::size_t i = 0; i < generation.lifers.size(); ++i) {
        const GalleryLifer& lifer = generation.lifers[i];
        page += cell("#lifer-" + std::to_string(i), lifer.program_id, "Turtle " + std::to_string(i),
                     "Turtle " + std::to_string(i));
    }
    page += "</ul>\n";
    for (std::size_t i = 0; i < generation.lifers.size(); ++i) {
        const GalleryLifer& lifer = generation.lifers[i];
        const std::string name = "Turtle " + std::to_string(i);
        page += "<section class=\"lifer\" id=\"lifer-" + std::to_string(i) + "\">\n" +
                picture_tag(lifer.program_id, 320, name, true) + "\n<div class=\"facts\">\n<h2>" +
                name + "</h2>\n<p>Fitness " + number(lifer.fitness) + ", " +
                std::to_string(lifer.nodes) + " nodes, " + html_escaped(lifer.origin);
        // parents holds positions in the parent generation, so they can be linked only when that
        // generation is known. Parents 3 and 7 read "from turtle 3 and turtle 7".
        if (!lifer.parents.empty() && generation.parent) {
            page += " from ";
            for (std::size_t k = 0; k < lifer.parents.size(); ++k) {
                const int parent = lifer.parents[k];
                page += std::string(k == 0 ? "" : " and ") + "<a href=\"" +
                        turtle_link(*generation.parent, parent) + "\">turtle " +
                        std::to_string(parent) + "</a>";
            }
        }
        page += "</p>\n" + program_block(lifer) + "</div>\n</section>\n";
    }
    return page + kPageEnd;
}

// Changes the session: lifers may be loaded into it, and the program texts of each generation are
// emptied once its page is written. An empty result means success.
std::optional<GalleryFailure> write_gallery(GallerySession& session, const std::string& folder,
                                            const GalleryPicture& picture) {
    const std::filesystem::path root(folder);
    for (const char* inside : {"pictures", "programs"}) {
        std::error_code error;
        // Makes the root as well when it is missing, and a folder that exists already is no error.
        // The form with an error_code lets the failure be returned instead of thrown.
        std::filesystem::create_directories(root / inside, error);
        if (error) {
            return GalleryFailure{(root / inside).string(), error.message()};
        }
    }
    // Each distinct program once, whichever lifers carry it.
    std::set<std::int64_t> drawn;
    const auto draw = [&](std::optional<std::int64_t> id,
                          const std::string& program) -> std::optional<GalleryFailure> {
        // insert tells whether the id is new, so one call both tests and marks it. The first text
        // met for an id is the one written, and favourites come before lifers.
        if (!id || !drawn.insert(*id).second) {
            return std::nullopt;
        }
        std::string svg = picture(program);
        // gallery_picture returns an empty string for a text it cannot parse. A file is written
        // all the same, because the pages point to a picture for any lifer that has an id.
        if (svg.empty()) {
            svg = kBlankPicture;
        }
        if (auto failure = write_text(root / picture_name(*id), svg)) {
            return failure;
        }
        if (program.size() > kGalleryTextShown) {
            return write_text(root / text_name(*id), program + "\n");
        }
        return std::nullopt;
    };
    for (const GalleryFavourite& f : session.favourites) {
        if (auto failure = draw(f.program_id, f.program)) {
            return failure;
        }
    }
    for (GalleryGeneration& g : session.generations) {
        // Without a loader the lifers already in the session are used. Loading one generation at a
        // time, and emptying its texts below, avoids holding the texts of a whole long session at
        // once.
        if (session.lifers) {
            g.lifers = session.lifers(g.number);
        }
        for (const GalleryLifer& lifer : g.lifers) {
            if (auto failure = draw(lifer.program_id, lifer.program)) {
                return failure;
            }
        }
        // Must come before the texts are emptied, since the page shows them.
        if (auto failure =
                write_text(root / page_name(g.number), gallery_generation_page(session, g))) {
            return failure;
        }
        // The index needs no text.
        for (GalleryLifer& lifer : g.lifers) {
            // Swapping with a temporary gives the memory back, where clear() could keep the
            // capacity.
            std::string().swap(lifer.program);
        }
    }
    // Written after the loop, because the rows need the fitness and ids that the loop may have
    // loaded.
    return write_text(root / "index.html", gallery_index_page(session));
}

std::optional<GalleryFailure> write_gallery(GallerySession& session, const std::string& folder) {
    return write_gallery(session, folder, gallery_picture);
}

std::string gallery_picture(const std::string& program) {
    // Matches the 320 pixels of a lifer's section, so the picture is shown there at its own size;
    // the cells scale it down to 88.
    constexpr int kSize = 320;
    const Tree tree = parse_expr(program.c_str());
    if (!tree) {
        return {};
    }
    return program_svg(TurtleStart{}, tree, kSize, kSize);
}
