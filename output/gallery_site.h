#pragma once
// A session as a static site: index.html with the settings, the fitness
// chart, the favourites and the current line's generations as rows of their
// fittest lifers; generation-N.html for each generation, its grid and every
// lifer with its large picture, program, fitness, nodes and parents; and
// pictures/ID.svg, each distinct program drawn once (and programs/ID.txt,
// the whole text of each one too long to show whole). Plain HTML and inline
// SVG with no script and no address outside the folder, so that it opens
// from file:// anywhere. Every text from the session is escaped.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GalleryLifer {
    std::optional<std::int64_t> program_id; // null: the lifer holds no program
    std::string program;                    // its one-line text
    double fitness = 0;                     // raw
    int nodes = 0;
    std::string origin;       // "crossed", "mutated", "copied", "edited (paste)", "fresh", ...
    std::vector<int> parents; // the lifers of the parent generation it inherits from
};

struct GalleryGeneration {
    int number = 0;
    std::optional<int> parent;
    double best = 0;
    double mean = 0;
    double worst = 0;
    std::vector<GalleryLifer> lifers; // its newest state's
};

struct GalleryFavourite {
    int generation = 0;
    int lifer = 0;
    double fitness = 0;
    std::optional<std::int64_t> program_id;
    std::string program;
};

struct GallerySession {
    std::string name;
    std::vector<std::pair<std::string, std::string>> settings; // label, value
    std::vector<GalleryGeneration> generations;                // by number
    std::vector<int> line; // the current line's generations, from the first
    std::vector<GalleryFavourite> favourites;
    // A generation's lifers, read as its page is written, so that only one
    // generation's texts are held at a time; null: each generation holds
    // its lifers already.
    std::function<std::vector<GalleryLifer>(int generation)> lifers;
};

// The most of a program's text a generation page shows; a longer one is cut
// there and its whole text goes to programs/ID.txt.
inline constexpr std::size_t kGalleryTextShown = 4096;

// A program's picture as an SVG document; empty when it cannot be drawn.
using GalleryPicture = std::function<std::string(const std::string& program)>;

// The file that could not be written, and the system's reason.
struct GalleryFailure {
    std::string path;
    std::string reason;
};

// Writes the site into folder (made when it is not there); stops at the
// first file it cannot write. The generations' lifers are read through
// session.lifers when it is set, and their texts dropped once written.
std::optional<GalleryFailure> write_gallery(GallerySession& session, const std::string& folder,
                                            const GalleryPicture& picture);

// The same with the pictures drawn as output/svg_picture.h draws them.
std::optional<GalleryFailure> write_gallery(GallerySession& session, const std::string& folder);
// One picture of the gallery: the program fitted to 320 x 320 pixels, the
// largest the pages show it.
std::string gallery_picture(const std::string& program);

// The pages' texts, for the tests.
std::string gallery_index_page(const GallerySession& session);
std::string gallery_generation_page(const GallerySession& session,
                                    const GalleryGeneration& generation);
