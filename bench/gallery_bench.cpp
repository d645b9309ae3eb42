// The gallery of a session against its floor: drawing the session's
// distinct programs as SVG, from their texts, which the gallery must do in
// any case. The gallery adds reading the session, the pages and the files.

#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "evolve/settings.h"
#include "journal/session_file.h"
#include "journal/session_gallery.h"
#include "output/gallery_site.h"
#include "session/breeding_session.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kGenerations = 40;

// A session of kGenerations generations bred at the default settings from
// seed 0.5, in a scratch folder, and its distinct programs' texts.
struct GallerySessionFile {
    std::string folder;
    std::string path;
    std::map<std::int64_t, std::string> programs;

    GallerySessionFile() {
        char name[] = "/tmp/zorvane-gallery-bench-XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        path = folder + "/bench.zvs";
        RandomStream random;
        random.seed_random(0.5);
        {
            BreedingSession session({default_pop_params(), 0.5}, random,
                                    BreedingSession::NewFile{path, false});
            session.start_grown();
            session.evolve(kGenerations);
        }
        SessionFile file(path);
        const GallerySession gallery = session_gallery(file.reader(), "bench");
        for (const GalleryGeneration& g : gallery.generations) {
            for (const GalleryLifer& lifer : gallery.lifers(g.number)) {
                if (lifer.program_id) {
                    programs.emplace(*lifer.program_id, lifer.program);
                }
            }
        }
    }
    ~GallerySessionFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

GallerySessionFile& session_file() {
    static GallerySessionFile file;
    return file;
}

void BM_GalleryPictures(benchmark::State& bench) {
    const GallerySessionFile& file = session_file();
    std::size_t bytes = 0;
    for (auto _ : bench) {
        for (const auto& [id, program] : file.programs) {
            bytes += gallery_picture(program).size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    bench.counters[kItemsCounter] = static_cast<double>(file.programs.size());
}

void BM_GalleryWrite(benchmark::State& bench) {
    const GallerySessionFile& file = session_file();
    const std::string site = file.folder + "/site";
    for (auto _ : bench) {
        SessionFile session(file.path);
        GallerySession gallery = session_gallery(session.reader(), "bench");
        if (write_gallery(gallery, site)) {
            bench.SkipWithError("the gallery cannot be written");
            break;
        }
    }
    bench.counters[kItemsCounter] = static_cast<double>(file.programs.size());
}

} // namespace

BENCHMARK(BM_GalleryPictures)->Name(kGalleryPicturesName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryWrite)->Name(kGalleryWriteName)->Unit(benchmark::kMillisecond);
