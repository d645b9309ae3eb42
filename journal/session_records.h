#pragma once
// What a session file holds, as the journal writes it and reads it back.

#include "evolve/lineage.h"
#include "evolve/population.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kSessionFileExtension[] = ".zvs";

// The largest generation and state numbers a session holds. A file past them
// is damaged; breeding stops at them rather than wrap around.
inline constexpr int kMaxGeneration = 2'000'000'000;
inline constexpr std::int64_t kMaxStateId = (std::int64_t{1} << 53) - 1;

// What made a state of a generation. The numbers are stored in the file.
enum class JournalEvent : std::uint8_t {
    Created = 0,      // generation 0: grown by New Population, or a population as loaded
    Bred = 1,         // bred from its parent generation by Evolve
    MutateTurtle = 2, // the edits of the current generation
    Paste = 3,
    LoadTurtle = 4,
    AllRetire = 5,
    AllLive = 6,
    ShiftClick = 7,
    Revert = 8,   // an earlier generation made current again
    Continue = 9, // Continue From Here
    Undo = 10,    // an earlier state shown again by Undo or Redo
    Redo = 11,
    KeepFavourite = 12, // a lifer of the generation kept as a favourite
    LetGoFavourite = 13,
};
inline constexpr int kLastJournalEvent = static_cast<int>(JournalEvent::LetGoFavourite);

// "created", "bred", "mutate", "paste", "load", "all_retire", ...
const char* journal_event_name(JournalEvent event);
// The edit that made a lifer's program what it is ("mutate", "paste",
// "load"), or null for a program as bred or grown.
const char* lifer_edit_name(LiferOrigin origin);

struct SessionSettings {
    PopParams params;
    std::optional<double> seed; // when the random stream's seed is known
};

// One lifer of a state.
struct LiferRecord {
    std::shared_ptr<const std::string> program; // one-line text; null: no program
    std::optional<std::int64_t> program_id;     // its row in the file
    double fitness = 0;
    double scaled_fitness = 0;
    int nodes = 0;
    bool live = true;
    Parentage parentage;
};

// One state of a generation: the generation as bred or created, or after one
// of the window's commands.
struct StateRecord {
    std::int64_t id = 0;
    int generation = 0;
    JournalEvent event = JournalEvent::Created;
    int lifer = -1;     // the lifer an edit touched, -1 for none or all
    int selection = -1; // the selected lifer, -1 for none
    std::vector<LiferRecord> lifers;
};

// A lifer kept as a favourite, as it was when kept.
struct FavouriteRecord {
    std::int64_t kept = 0; // the state that kept it
    int generation = 0;
    int lifer = 0;
    std::optional<std::int64_t> program_id;
    std::shared_ptr<const std::string> program;
    double fitness = 0; // raw
    int nodes = 0;
};

// One generation, with its figures as it was bred (raw fitness).
struct GenerationRecord {
    int number = 0;
    std::optional<int> parent;                // the generation it was bred from
    std::optional<std::int64_t> parent_state; // the state of the parent it was bred from
    double best = 0;
    double mean = 0;
    double worst = 0;
    double mean_nodes = 0;
    int live = 0; // live lifers in its newest state
};
