/*
 * Turns what a SessionReader reads into the plain values the gallery pages need. Settings become
 * pairs of label and text, and generations and favourites are copied field by field. The line of
 * descent comes from following parent numbers back from the latest state's generation. Lifers are
 * left to a stored function, which reads a generation's newest state at the moment it is called,
 * so errors in those rows surface then and not while the session value is built.
 */
#include "journal/session_gallery.h"

#include "journal/session_ancestry.h"

#include <cstdio>
#include <map>

namespace {

std::string setting_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::vector<std::pair<std::string, std::string>> settings_rows(const SessionSettings& settings) {
    const PopParams& p = settings.params;
    std::vector<std::pair<std::string, std::string>> rows{
        {"Turtles", std::to_string(p.pop_size)},
        {"Depth of grown programs", std::to_string(p.max_depth)},
        {"Most children", std::to_string(p.max_child)},
        {"Crossover", setting_text(p.pcross)},
        {"Fresh subtree in a crossover", setting_text(p.pmutate)},
        {"Function nodes", setting_text(p.pfnode)},
        {"Colour terminals", setting_text(p.pcolor)},
        {"Forward multiplier", setting_text(p.multipliers.fwdmult)},
        {"Turn multiplier", setting_text(p.multipliers.turnmult)},
        {"Loop multiplier", setting_text(p.multipliers.loopmult)},
        {"Colour multiplier", setting_text(p.multipliers.clrmult)},
        {"Repeat multiplier", setting_text(p.multipliers.rptmult)},
        {"Repetition multiplier", setting_text(p.multipliers.repmult)},
    };
    // The seed is optional, so it gets its text here and not in the list above, and its row comes
    // last.
    rows.emplace_back("Seed", settings.seed ? setting_text(*settings.seed) : "not known");
    return rows;
}

} // namespace

// The tests run from strongest to weakest. An edit name wins over how the lifer was bred, so a
// bred lifer that was later pasted over reads "edited (paste)", and the crossed and mutated flags
// are looked at only for lifers that are neither edited nor fresh.
std::string lifer_origin_text(const Parentage& parentage) {
    if (const char* edit = lifer_edit_name(parentage.origin)) {
        return std::string("edited (") + edit + ")";
    }
    if (parentage.origin == LiferOrigin::Fresh) {
        return "fresh";
    }
    if (parentage.crossed) {
        return parentage.mutated ? "crossed and mutated" : "crossed";
    }
    return parentage.mutated ? "mutated" : "copied";
}

GallerySession session_gallery(SessionReader& reader, const std::string& name) {
    GallerySession gallery;
    gallery.name = name;
    gallery.settings = settings_rows(reader.settings());
    for (const GenerationRecord& g : reader.generations()) {
        GalleryGeneration& generation = gallery.generations.emplace_back();
        generation.number = g.number;
        generation.parent = g.parent;
        generation.best = g.best;
        generation.mean = g.mean;
        generation.worst = g.worst;
    }
    // The function keeps a reference to the reader, not a copy.
    gallery.lifers = [&reader](int generation) {
        std::vector<GalleryLifer> lifers;
        for (const LiferRecord& lifer : reader.newest_state(generation).lifers) {
            // The id and the text go together: without a text, the id is dropped too.
            lifers.push_back({lifer.program ? lifer.program_id : std::nullopt,
                              lifer.program ? *lifer.program : std::string(), lifer.fitness,
                              lifer.nodes, lifer_origin_text(lifer.parentage),
                              inherited_parents(lifer.parentage)});
        }
        return lifers;
    };
    // Each parent is an earlier generation the session holds, as the reader
    // checked.
    std::map<int, std::optional<int>> parents;
    for (const GalleryGeneration& g : gallery.generations) {
        parents.emplace(g.number, g.parent);
    }
    // Inserting at the front turns the walk from child to parent into oldest first: with 4 bred
    // from 2 and 2 from 1, the line becomes 1, 2, 4.
    for (std::optional<int> at = reader.latest_state().generation; at; at = parents.at(*at)) {
        gallery.line.insert(gallery.line.begin(), *at);
    }
    for (const FavouriteRecord& f : reader.favourites()) {
        gallery.favourites.push_back({f.generation, f.lifer, f.fitness,
                                      f.program ? f.program_id : std::nullopt,
                                      f.program ? *f.program : std::string()});
    }
    return gallery;
}
