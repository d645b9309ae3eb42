#pragma once

#include <string>

// "evolve/4800/threads:16", "evolve5/480/threads:1": the names the Evolve
// benchmarks are registered under (Args are part of the name).
std::string evolve_name(int lifers, int threads, int generations);

// Five Evolves of 4800 lifers in a row through the driver, each drawn, on
// every core: what `zorvane-cli evolve --turtles 4800 --generations 5` does.
inline constexpr const char* kFiveEvolvesName = "evolve/4800/five-evolves";
// That command run as a process.
inline constexpr const char* kCliEvolveName = "process/cli-evolve-4800x5";
// `zorvane-cli evolve --generations 1000` of the default 48 lifers.
inline constexpr const char* kCliLongEvolveName = "process/cli-evolve-48x1000";
// "process/cli-sheet-480": `zorvane-cli sheet` of that many lifers, and
// "process/gs-480-eps": one Ghostscript process drawing their EPS files.
std::string cli_sheet_name(int lifers);
std::string ghostscript_sheet_name(int lifers);

// "scaling/compute-only/threads:16": the machine's ceiling for the same.
std::string scaling_name(int threads);

// One empty parallel_for call on every thread, and the thread starts and
// joins it would cost without the pool.
inline constexpr const char* kEmptyCallName = "parallel/empty-call";
inline constexpr const char* kThreadStartsName = "parallel/thread-starts";

// "journal/write/48": the journal's write of one bred generation.
std::string journal_write_name(int lifers);
// "journal/evolve/48/texts": one Evolve measured only, with scoring leaving
// the texts for the journal ("/plain": without).
std::string journal_evolve_name(int lifers, bool with_texts);

// A session's gallery of 40 generations of 48 lifers, and its floor: its
// distinct programs drawn as SVG.
inline constexpr const char* kGalleryWriteName = "gallery/write";
inline constexpr const char* kGalleryPicturesName = "gallery/pictures";

// Reading sessions back (session_read_bench.cpp): Open Session and the
// History window's first read of 9 generations of 4800 lifers, and their
// floor, exporting the newest generation; the lineage of a lifer of
// generation 1000 and the Lineage window's first screen, each with its
// floor, decoding the same programs once each.
inline constexpr const char* kSessionExportName = "session/export/4800x9";
inline constexpr const char* kSessionOpenName = "session/open/4800x9";
inline constexpr const char* kHistoryOpenName = "session/history-open/4800x9";
inline constexpr const char* kLineageName = "lineage/1000/walk";
inline constexpr const char* kLineageDecodeName = "lineage/1000/decode-once";
inline constexpr const char* kLineageFirstScreenName = "lineage/1000/first-screen";
inline constexpr const char* kFirstScreenDecodeName = "lineage/1000/first-screen-decode-once";

// How cost grows (growth_bench.cpp): "growth/evolve/480x100" and so on, a
// row for each of kGrowthRows at each size of a session grown for it; the
// cells growth_too_slow names are left out.
inline constexpr const char* kGrowthRows[] = {"evolve", "journal-write", "open", "lineage"};
inline constexpr int kGrowthLifers[] = {48, 480, 4800};
inline constexpr int kGrowthGenerations[] = {10, 100, 1000};
bool growth_too_slow(const std::string& row, int lifers, int generations);
std::string growth_name(const std::string& row, int lifers, int generations);
