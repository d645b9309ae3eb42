#pragma once
// A breeding session: one population bred under a person's hand (a
// population window) or the tool's loop, and the session file that records
// it. The session owns both population buffers, the marks, the selection,
// the generation numbers, the driver, the journal and the file's lock. Each
// command is one member that ends in one write of the journal, so a killed
// process loses at most the command that was running. It knows nothing of
// windows: its view gives it the cells to draw into and is told what changed.
//
// The file is the session's own from the start: it is made and locked before
// anything is bred, and a file another program holds is refused. Undo walks
// the states the file holds, so it reaches back to generation 0 whatever
// happened to the process in between.

#include "evolve/evolution_driver.h"
#include "evolve/fitness.h"
#include "evolve/generation_figures.h"
#include "evolve/population.h"
#include "evolve/random.h"
#include "interp/cell_raster.h"
#include "interp/turtle.h"
#include "journal/session_journal.h"
#include "journal/session_open.h"
#include "journal/session_records.h"
#include "journal/session_schema.h"
#include "programs/tree.h"
#include "session/session_lock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The reason a session file is refused when another program holds it.
class SessionInUse : public SessionError {
public:
    SessionInUse();
};

inline constexpr std::uint16_t kLiveMark = 0x100; // set: live (kept), clear: retired

// What a command changed of what the view shows.
struct SessionChange {
    int lifer = -1; // the one lifer whose program, picture or mark changed; -1: all of them
};

class BreedingSession {
public:
    // Where lifer i's picture is drawn (null: nowhere; the lifer is scored
    // all the same). Asked on the caller's thread before drawing starts.
    using Cells = std::function<CellImage*(int lifer)>;
    using Changed = std::function<void(const SessionChange&)>;

    // Where a new session's file goes.
    struct NewFile {
        std::string path;
        // Another free name in the same folder when the path is taken (the
        // windows' dated names); else a taken path is refused.
        bool rename_if_taken = false;
    };

    // A new session with empty buffers. Without a file, nothing is recorded
    // (the tool's runs without a journal). A file that cannot be made yet is
    // tried again at each write; one that another program holds, or a taken
    // name that may not be renamed, throws SessionError.
    BreedingSession(const SessionSettings& settings, RandomStream& random,
                    std::optional<NewFile> file);
    // Goes on with the session in path from its newest state, shown with its
    // marks and selection; the generation it was bred from is what Revert
    // returns to. Throws SessionError: another program writes the file, it is
    // no session, or a state does not read back.
    static std::unique_ptr<BreedingSession> resume(const std::string& path, RandomStream& random);
    // Marks the session closed cleanly and writes what is left.
    ~BreedingSession();
    BreedingSession(const BreedingSession&) = delete;
    BreedingSession& operator=(const BreedingSession&) = delete;

    void set_cells(Cells cells) { cells_ = std::move(cells); }
    void set_changed(Changed changed) { changed_ = std::move(changed); }

    // What it shows and holds.
    const PopParams& params() const { return current_->params; }
    int lifer_count() const { return current_->params.pop_size; }
    Population* current() const { return current_.get(); } // shown
    Population* other() const { return other_.get(); }     // bred into by Evolve
    const std::vector<std::uint16_t>& marks() const { return marks_; }
    bool live(int lifer) const;
    int selection() const { return selection_; }
    // The turtle every picture of the window starts from.
    const TurtleStart& turtle() const { return turtle_; }
    // The generation shown; -1 before the first is recorded.
    int generation() const;
    bool has_file() const { return journal_ != nullptr; }
    // The session file; empty without one.
    const std::string& path() const;
    // How a reader opens path(): once the journal holds the file (it checked
    // it at its open, or made it) a reader need not check its pages again.
    // Until then the file there is no more trusted than any other.
    PageCheck reader_page_check() const;
    // What a person would call it: the file's name without ".zvs".
    std::string name() const;
    // The program or population file last saved or loaded, kept in the
    // session so that a reopened view names it again; empty for none.
    const std::string& file_used() const;
    void set_file_used(const std::string& path);

    // New Population's first generation: grown at random, scored and drawn,
    // and recorded as generation 0.
    void start_grown();
    // Grows the shown buffer at random, recording nothing: a population file
    // then takes the first lifers' places before start_as_is().
    void grow();
    // The shown population, marks and selection of another session taken
    // over, before start_as_is(): Load Population starts a session of its own.
    void take_shown(BreedingSession& from);
    // The first generation from what the buffer holds: scored and drawn,
    // and recorded as generation 0 (a population as loaded, or as the tool
    // filled it).
    void start_as_is();
    // Every lifer's fitness and picture, and the scaling: the shown
    // generation drawn afresh. Records nothing.
    void score_all();

    // The commands. Each records what it made current and writes it.
    // Evolve (n > 1: Evolve Five Generations): the retired lifers breed with
    // fitness 0 and every lifer is live again. done is called after each
    // generation is scored, with the lineage of its breeding.
    using GenerationDone = std::function<void(const Population&, const Lineage&)>;
    void evolve(int generations, const GenerationDone& done = {});
    bool can_revert() const;
    // False, doing nothing, when there is nothing to go back to.
    bool revert();
    // Mutate Turtle on a lifer that holds a program; false when it holds none.
    bool mutate(int lifer);
    // Paste or Load Turtle: program in place of the lifer's.
    void put_program(int lifer, Tree program, JournalEvent edit);
    void flip_mark(int lifer);
    void mark_all(bool live);
    void select(int lifer);
    // Keep as Favourite: lifer as it is now kept, or let go when it is kept
    // already. False, doing nothing, for a lifer that holds no program or a
    // session without a file.
    bool toggle_favourite(int lifer);
    // Whether the shown lifer, as it is now, is kept.
    bool is_favourite(int lifer) const;
    // The favourites of the whole session, by generation and lifer.
    std::vector<FavouriteRecord> favourites() const;
    // Continue From Here: the generation's newest state shown, the one shown
    // until now in the other buffer. Throws SessionError when it cannot be read.
    void continue_from(int generation);

    // Undo and Redo. Each writes a state of its own, so that the session
    // file shows what the view shows; neither draws a random number. The
    // text says what was undone or redone ("Evolve"); nullopt: nothing to
    // do. Throws SessionError when the state cannot be read back.
    bool can_undo() const { return undo_to_.has_value(); }
    bool can_redo() const { return !redo_.empty(); }
    std::optional<std::string> undo();
    std::optional<std::string> redo();

    // Writes what was recorded since the last good write. Empty when all
    // is written; else the reason, and the commands stay for the next write.
    std::string write();
    // What the view holds that is not in the file yet: see SessionJournal.
    std::vector<GenerationRecord> unwritten_generations() const;
    std::optional<StateRecord> unwritten_state(int generation) const;
    // Commands whose records are not in the file yet, and why.
    int unwritten_commands() const { return unwritten_; }
    const std::string& write_failure() const { return failure_; }
    // The last write of a closing session: marks it closed cleanly. Empty
    // when everything is in the file.
    std::string write_closed();

    // The generation's mean of every lifer (raw fitness and nodes).
    GenerationFigures figures() const;

private:
    BreedingSession(const SessionSettings& settings, RandomStream& random,
                    std::unique_ptr<SessionJournal> journal, SessionLock lock);
    PopulationView view_of(const Population& pop) const;
    std::vector<int> take_retired();
    std::vector<CellImage*> cells_to_draw() const;
    // Lifer i's picture and fitness anew.
    void redraw(int lifer);
    // The state shown: its programs read into the shown buffer, its marks,
    // selection and generation, and the buffer Revert returns to.
    void show_state(const StateRecord& state);
    void show_marks(const StateRecord& state);
    // Brings the journal into a command and out again with one write.
    void begin_command();
    void end_command(SessionChange change = {});
    bool claim_file();

    SessionSettings settings_;
    RandomStream& random_;
    EvolutionDriver driver_;
    TurtleStart turtle_;
    PopulationPtr current_;
    PopulationPtr other_;
    std::vector<std::uint16_t> marks_;
    int selection_ = -1;
    // The session's generation the other buffer holds; -1 when it holds
    // none of this session's.
    int other_generation_ = -1;
    // The written state the other buffer stands for while it is not read
    // yet (0: it holds what it stands for): a reopened session reads the
    // generation Revert goes back to only when Revert asks for it.
    std::int64_t unread_other_ = 0;
    void read_other();

    std::unique_ptr<SessionJournal> journal_;
    SessionLock lock_;
    bool rename_if_taken_ = false;
    // States undone, the newest last, with the command each one made.
    struct Undone {
        std::int64_t state;
        std::string command;
    };
    std::vector<Undone> redo_;
    // The state that made what is shown (the one an Undo or Redo shows
    // again), and the one Undo goes back to from it.
    std::int64_t undo_origin_ = 0;
    std::optional<std::int64_t> undo_to_;
    std::int64_t state_before_ = 0; // shown when the running command began
    int generation_without_file_ = -1;
    int unwritten_ = 0;
    std::string failure_;

    Cells cells_;
    Changed changed_;
};
