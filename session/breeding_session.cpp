/*
 * Carries out commands on a population and records them in a journal. A command runs between
 * begin_command and end_command: the first notes the current state, the body changes buffers or
 * marks and hands the journal a view of them, and the second moves the undo position, writes and
 * tells the view. undo and redo do those last steps themselves, because they move along the chain
 * of states. current_ is the shown buffer; other_generation_ and unread_other_ describe other_ and
 * must change with it. Without a journal commands run unrecorded, except favourites and
 * continue_from, which need one.
 */
#include "session/breeding_session.h"

#include "evolve/genetic_ops.h"
#include "evolve/grow.h"
#include "interp/cell_picture.h"
#include "journal/journal_text.h"
#include "journal/session_file.h"
#include "journal/session_schema.h"
#include "programs/tree_check.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>

namespace {

const char kInUse[] = "another Zorvane program is writing it";
const char kSymbolicLink[] = "is a symbolic link";

bool is_symbolic_link(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it to its target. A path that cannot
    // be examined counts as no link, and the later open or claim reports what is wrong with it.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What Undo and Redo say they undid: the command that made a state.
std::string command_name(const StateRecord& state, bool several_generations) {
    switch (state.event) {
    case JournalEvent::Created:
        return state.generation == 0 ? "New Population" : "Load Population";
    case JournalEvent::Bred:
        return several_generations ? "Evolve Five Generations" : "Evolve";
    case JournalEvent::MutateTurtle:
        return "Mutate";
    case JournalEvent::Paste:
        return "Paste";
    case JournalEvent::LoadTurtle:
        return "Load Turtle";
    case JournalEvent::AllRetire:
        return "All Retire";
    case JournalEvent::AllLive:
        return "All Live";
    case JournalEvent::ShiftClick:
        return "Mark";
    case JournalEvent::Revert:
        return "Revert";
    case JournalEvent::Continue:
        return "Continue From Here";
    case JournalEvent::Undo:
        return "Undo";
    case JournalEvent::Redo:
        return "Redo";
    case JournalEvent::KeepFavourite:
        return "Keep as Favourite";
    case JournalEvent::LetGoFavourite:
        return "Let Go";
    }
    return "the last command";
}

// The windows' budget of program texts kept at hand beyond the two newest
// states: few, so that a window breeding for hours stays as small as it
// started. A program bred again is mostly a copy of one in the state
// before, which is always kept.
constexpr std::size_t kSessionTextBudget = std::size_t{4} << 20;

} // namespace

SessionInUse::SessionInUse() : SessionError(kInUse) {}

// Delegates with a lock that holds nothing yet, then claims the file. Any failure that claim_file
// returns, other than the file being in use, only leaves its reason in failure_, and the session
// goes on in memory. The delegated constructor has finished by the time this body runs, so a throw
// from here runs the destructor too.
BreedingSession::BreedingSession(const SessionSettings& settings, RandomStream& random,
                                 std::optional<NewFile> file)
    : BreedingSession(settings, random,
                      file ? std::make_unique<SessionJournal>(file->path, settings) : nullptr,
                      SessionLock()) {
    if (journal_) {
        rename_if_taken_ = file->rename_if_taken;
        if (!claim_file() && failure_ == kInUse) {
            throw SessionInUse();
        }
    }
}

BreedingSession::BreedingSession(const SessionSettings& settings, RandomStream& random,
                                 std::unique_ptr<SessionJournal> journal, SessionLock lock)
    : settings_(settings), random_(random), driver_(random),
      current_(new_population(settings.params)), other_(new_population(settings.params)),
      journal_(std::move(journal)), lock_(std::move(lock)) {
    // new_population reports failure with a null pointer. Turning that into an exception here lets
    // the other members use both buffers without testing them.
    if (!current_ || !other_) {
        throw std::bad_alloc();
    }
    marks_.assign(static_cast<std::size_t>(settings.params.pop_size), kLiveMark);
    if (journal_) {
        journal_->set_known_text_budget(kSessionTextBudget);
    }
}

// The reason for a failed last write is dropped here; a caller that needs it must call
// write_closed() before the session is destroyed.
BreedingSession::~BreedingSession() {
    write_closed();
}

// Made and locked before anything is bred, so that no other program can
// start writing the same file; a file another program holds is refused.
bool BreedingSession::claim_file() {
    // A lock already held comes from an earlier claim or from resume(), so this costs nothing on
    // later writes.
    if (lock_.held()) {
        return true;
    }
    // The limit ends the search when each newly chosen name turns out to be taken as well; after
    // 100 attempts the failure is reported as EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string& path = journal_->path();
        const SessionLock::Claim claim = SessionLock::claim_new(path, &lock_);
        // Copied at once, because the calls below may overwrite errno.
        const int error = errno;
        if (claim == SessionLock::Claim::Made) {
            journal_->use_claimed_file();
            return true;
        }
        // ELOOP, the error for a symbolic link that may not be followed, counts as a taken name
        // too, so a link is renamed around or refused like an ordinary file.
        const bool taken = claim == SessionLock::Claim::Taken ||
                           claim == SessionLock::Claim::InUse ||
                           (claim == SessionLock::Claim::Failed && error == ELOOP);
        // Comes before the refusals below: where renaming is allowed, even a file in use leads to
        // another name and not to an error.
        if (taken && rename_if_taken_) {
            // Another run made a window in the same second: a name chosen
            // now is free.
            journal_->rename_unmade(new_session_path(
                std::filesystem::path(path).parent_path().string(), std::time(nullptr)));
            continue;
        }
        // Returned, not thrown, unlike a taken name. The constructor makes a SessionInUse of it,
        // while write() reports the reason and keeps the session going.
        if (claim == SessionLock::Claim::InUse) {
            failure_ = kInUse;
            return false;
        }
        if (taken) {
            failure_ =
                error == ELOOP || is_symbolic_link(path) ? kSymbolicLink : std::strerror(EEXIST);
            throw SessionError(failure_);
        }
        // Only the first attempt may make the folder. If that fails, the next claim gives ENOENT
        // again, falls through to the failure below and reports it, which is why the error of
        // create_directories can be ignored.
        if (error == ENOENT && rename_if_taken_ && attempt == 0) {
            // The sessions folder may have gone, or not been there yet.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
            continue;
        }
        failure_ = std::strerror(error);
        return false;
    }
    failure_ = std::strerror(EEXIST);
    return false;
}

std::unique_ptr<BreedingSession> BreedingSession::resume(const std::string& path,
                                                         RandomStream& random) {
    if (is_symbolic_link(path)) {
        throw SessionError(kSymbolicLink);
    }
    // Taken before the journal is opened, so that the state read as the newest is not overtaken by
    // another writer. The lock then moves into the session together with the journal.
    SessionLock lock(path);
    if (!lock.held() && session_in_use(path)) {
        throw SessionInUse();
    }
    // Not there or not readable: the journal gives the reason.
    std::unique_ptr<SessionJournal> journal = SessionJournal::open_existing(path);
    const SessionSettings settings = journal->settings();
    const StateRecord latest = journal->read_state(journal->current_state(), Texts::All);
    // make_unique cannot reach the private constructor, so the object is made with new and owned
    // from the same statement on.
    std::unique_ptr<BreedingSession> session(
        new BreedingSession(settings, random, std::move(journal), std::move(lock)));
    session->show_state(latest);
    // The newest state may be a copy written by undo or redo. If state 9 is a copy of state 5, the
    // origin is 5, and the next undo goes to what came before 5, not to state 8. The redo list is
    // not rebuilt and starts empty.
    const std::int64_t origin = session->journal_->step_of(latest.id).copy_of.value_or(latest.id);
    session->undo_origin_ = origin;
    session->undo_to_ = session->journal_->step_of(origin).prior;
    // A program started by recovery or Open Session has drawn nothing yet:
    // an unseeded stream would make every draw 0, and breed every child
    // from lifer 0.
    if (!random.seeded()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        random.seed_random(tick_seed_from(static_cast<std::uint32_t>(ms.count())));
    }
    return session;
}

const std::string& BreedingSession::path() const {
    // The function returns a reference, so the empty path must be an object that outlives the
    // call.
    static const std::string none;
    return journal_ ? journal_->path() : none;
}

PageCheck BreedingSession::reader_page_check() const {
    return journal_ && journal_->made_file() ? PageCheck::DoneByJournal : PageCheck::WholeFile;
}

std::string BreedingSession::name() const {
    std::string file = std::filesystem::path(path()).filename().string();
    const std::string extension = kSessionFileExtension;
    // A file whose whole name is the extension keeps it, so the result is not cut down to nothing.
    if (file.size() > extension.size() && file.ends_with(extension)) {
        file.resize(file.size() - extension.size());
    }
    return file;
}

const std::string& BreedingSession::file_used() const {
    static const std::string none;
    return journal_ ? journal_->file_used() : none;
}

void BreedingSession::set_file_used(const std::string& path) {
    if (journal_ && path != journal_->file_used()) {
        journal_->record_file_used(path);
        write();
    }
}

int BreedingSession::generation() const {
    return journal_ ? journal_->current_generation() : generation_without_file_;
}

bool BreedingSession::live(int lifer) const {
    // An index outside the marks, such as the -1 of no selection, counts as live. The range is
    // tested first, so the vector is never read out of bounds.
    return lifer < 0 || lifer >= static_cast<int>(marks_.size()) ||
           (marks_[static_cast<std::size_t>(lifer)] & kLiveMark) != 0;
}

PopulationView BreedingSession::view_of(const Population& pop) const {
    std::vector<bool> live(marks_.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i] = (marks_[i] & kLiveMark) != 0;
    }
    return {pop, std::move(live), selection_};
}

// Gives one entry per lifer, null where there is no cell. The driver receives only a pointer to
// the entries, so callers keep the vector in a local until the driver returns; without a callback
// they pass a null array instead.
std::vector<CellImage*> BreedingSession::cells_to_draw() const {
    std::vector<CellImage*> cells(static_cast<std::size_t>(lifer_count()));
    if (cells_) {
        for (int i = 0; i < lifer_count(); ++i) {
            cells[static_cast<std::size_t>(i)] = cells_(i);
        }
    }
    return cells;
}

// Lists the retired lifers and makes them live in the same pass, so a second call gives an empty
// list. With lifers 1 and 3 retired out of four, it returns 1 and 3 and leaves all four live.
// Callers must keep the list and hand it to the driver.
std::vector<int> BreedingSession::take_retired() {
    std::vector<int> retired;
    for (int i = 0; i < static_cast<int>(marks_.size()) && i < lifer_count(); ++i) {
        if (!(marks_[static_cast<std::size_t>(i)] & kLiveMark)) {
            retired.push_back(i);
            marks_[static_cast<std::size_t>(i)] |= kLiveMark;
        }
    }
    return retired;
}

// Runs the program once, painting the cell if there is one, and takes the fitness from the
// counters of that run. The new program must be in place before the call; no other lifer is
// touched.
void BreedingSession::redraw(int lifer) {
    Lifer& l = current_->lifers[lifer];
    MoveLog log;
    // A cell without a usable image stays unpainted; its lifer still gets
    // its fitness.
    const TurtleResult result =
        make_program_picture(turtle_, l.program, &log, cells_ ? cells_(lifer) : nullptr);
    l.fitness = evaluate_fitness(result.counters, current_->params.multipliers);
}

void BreedingSession::score_all() {
    const std::vector<CellImage*> cells = cells_to_draw();
    driver_.score(current_.get(), {turtle_, cells_ ? cells.data() : nullptr});
}

void BreedingSession::begin_command() {
    if (journal_) {
        // Noted before the body records anything: end_command compares against it to see whether
        // the command made a state, and uses it as the place undo returns to.
        state_before_ = journal_->current_state();
        journal_->begin_command();
    }
}

void BreedingSession::end_command(SessionChange change) {
    // A command that leaves the current state as it was keeps the undo and redo positions. If
    // evolve starts at state 7 and records 8 to 12, the origin becomes 12 and one undo goes
    // straight back to 7.
    if (journal_ && journal_->current_state() != state_before_) {
        // The command's states all go back to the one shown before it.
        undo_origin_ = journal_->current_state();
        // State 0 stands for no state, so the first state of a session has nothing to undo to.
        undo_to_ = state_before_ != 0 ? std::optional<std::int64_t>(state_before_) : std::nullopt;
        redo_.clear();
    }
    // Counted before the write, because a good write sets the count back to 0. The view is told
    // last, so it can already see how the write ended.
    ++unwritten_;
    write();
    if (changed_) {
        changed_(change);
    }
}

void BreedingSession::start_grown() {
    grow();
    start_as_is();
}

void BreedingSession::grow() {
    random_population(random_, current_.get());
}

void BreedingSession::take_shown(BreedingSession& from) {
    // Swapped, not copied: the other session is left with this session's former buffer but keeps
    // its own marks and selection.
    std::swap(current_, from.current_);
    marks_ = from.marks_;
    selection_ = from.selection_;
}

void BreedingSession::start_as_is() {
    begin_command();
    score_all();
    // Whatever the other buffer holds is no generation of this session, so a revert to it is
    // recorded as a newly created population.
    other_generation_ = -1;
    if (journal_) {
        journal_->record_created(view_of(*current_));
    } else {
        generation_without_file_ = 0;
    }
    end_command();
}

void BreedingSession::evolve(int generations, const GenerationDone& done) {
    if (generations < 1) {
        return;
    }
    begin_command();
    unread_other_ = 0; // bred over
    // Taken before the driver runs, so that the views recorded for the new generations already
    // show every lifer live.
    const std::vector<int> retired = take_retired();
    // Cell i shows lifer i of whichever buffer ends up shown.
    const std::vector<CellImage*> cells = cells_to_draw();
    // Scoring writes the texts while the trees are in the cache, so the
    // journal need not walk them again.
    ProgramTexts texts;
    driver_.evolve(current_, other_, generations, retired,
                   {turtle_, cells_ ? cells.data() : nullptr, journal_ ? &texts : nullptr},
                   [&](const Population& generation) {
                       // Read before the new generation is recorded, while the number is still
                       // that of the parents. Without a journal, two generations bred from 3 set
                       // this to 3 and then 4, and the session ends showing 5.
                       other_generation_ = this->generation();
                       if (journal_) {
                           PopulationView view = view_of(generation);
                           view.texts = &texts;
                           journal_->record_bred(view, driver_.lineage());
                       } else {
                           ++generation_without_file_;
                       }
                       if (done) {
                           done(generation, driver_.lineage());
                       }
                   });
    end_command();
}

bool BreedingSession::can_revert() const {
    // A state not read yet counts as well: the buffer is still empty then, but read_other() can
    // fill it.
    return unread_other_ != 0 || EvolutionDriver::can_revert(*other_);
}

void BreedingSession::read_other() {
    if (unread_other_ != 0) {
        // The mark is cleared only after the read, so a read that throws leaves it set and the
        // next revert tries again. It is nonzero only when show_state found a parent in the
        // journal, so journal_ is not null here.
        fill_population(journal_->read_state(unread_other_, Texts::All), other_.get());
        unread_other_ = 0;
    }
}

bool BreedingSession::revert() {
    if (!can_revert()) {
        return false;
    }
    // Done before begin_command, so a state that cannot be read throws before any command has
    // begun.
    read_other();
    begin_command();
    const std::vector<int> retired = take_retired();
    const std::vector<CellImage*> cells = cells_to_draw();
    driver_.revert(current_, other_, retired, {turtle_, cells_ ? cells.data() : nullptr});
    // Noted before the journal moves to the other generation, since it becomes the number of the
    // other buffer. With 6 shown and 5 in the other buffer, a revert shows 5 and leaves 6 here, so
    // a second revert can return to it.
    const int shown = generation();
    // The other buffer may hold a generation from before a load, which this
    // session knows nothing of: it comes in as a first generation.
    if (journal_ &&
        (other_generation_ < 0 ||
         !journal_->record_current(other_generation_, JournalEvent::Revert, view_of(*current_)))) {
        journal_->record_created(view_of(*current_));
    }
    other_generation_ = shown;
    end_command();
    return true;
}

bool BreedingSession::mutate(int lifer) {
    Lifer& l = current_->lifers[lifer];
    // Tested before begin_command, so a refused mutation records nothing and draws no random
    // number. The index itself is not tested and must be that of an existing lifer.
    if (!l.program) {
        return false;
    }
    begin_command();
    const PopParams& p = params();
    mutate_program(random_, &l.program, p.max_depth, p.max_child, p.pfnode, p.pcolor);
    redraw(lifer);
    if (journal_) {
        journal_->record_edit(JournalEvent::MutateTurtle, lifer, view_of(*current_));
    }
    end_command({lifer});
    return true;
}

// The edit event is stored with the state, and command_name later turns it into the words undo
// reports. The program is checked and the lifer rescored before the journal receives its view.
void BreedingSession::put_program(int lifer, Tree program, JournalEvent edit) {
    begin_command();
    Lifer& l = current_->lifers[lifer];
    l.program = std::move(program);
    if (l.program) { // a lifer may hold none
        assert_tree(l.program);
    }
    redraw(lifer);
    if (journal_) {
        journal_->record_edit(edit, lifer, view_of(*current_));
    }
    end_command({lifer});
}

void BreedingSession::flip_mark(int lifer) {
    begin_command();
    // Flips the live bit alone and keeps the other bits. A mark does not enter into the fitness
    // here, so nothing is redrawn.
    marks_[static_cast<std::size_t>(lifer)] ^= kLiveMark;
    if (journal_) {
        journal_->record_edit(JournalEvent::ShiftClick, lifer, view_of(*current_));
    }
    end_command({lifer});
}

void BreedingSession::mark_all(bool live) {
    begin_command();
    for (std::uint16_t& mark : marks_) {
        mark = live ? (mark | kLiveMark) : (mark & ~kLiveMark);
    }
    if (journal_) {
        // The -1 says that the edit concerns no single lifer.
        journal_->record_edit(live ? JournalEvent::AllLive : JournalEvent::AllRetire, -1,
                              view_of(*current_));
    }
    end_command();
}

bool BreedingSession::toggle_favourite(int lifer) {
    // A generation below 0 means that nothing has been recorded yet, so there is no state a
    // favourite could belong to.
    if (!journal_ || lifer < 0 || lifer >= lifer_count() || !current_->lifers[lifer].program ||
        generation() < 0) {
        return false;
    }
    begin_command();
    journal_->record_favourite(lifer, view_of(*current_));
    end_command({lifer});
    return true;
}

bool BreedingSession::is_favourite(int lifer) const {
    return journal_ && journal_->is_favourite(lifer);
}

std::vector<FavouriteRecord> BreedingSession::favourites() const {
    return journal_ ? journal_->favourites() : std::vector<FavouriteRecord>{};
}

// Not a step of its own: Undo and Redo pass over it.
void BreedingSession::select(int lifer) {
    // Goes around begin_command and end_command, so the undo and redo positions stay as they are
    // and the view is not called back.
    selection_ = lifer;
    if (journal_) {
        journal_->record_selection(lifer);
        write();
    }
}

void BreedingSession::continue_from(int generation) {
    if (!journal_) {
        throw SessionError("the run keeps no session file");
    }
    // The lambda limits the life of the reader: the file is closed again before the command below
    // writes to it.
    const StateRecord state = [&] {
        write(); // so that every state is there to read
        SessionFile file(path(), reader_page_check());
        return file.reader().newest_state(generation);
    }();
    // Filled completely before begin_command, so a failed read or allocation leaves the shown
    // population, the marks and the journal's current state as they were.
    PopulationPtr chosen = new_population(params());
    if (!chosen) {
        throw std::bad_alloc();
    }
    fill_population(state, chosen.get());
    begin_command();
    // The population shown until now takes the place of the other buffer, so a state still waiting
    // to be read for it is dropped. Its number is read before record_current changes it:
    // continuing from 4 while 12 is shown leaves 12 for revert.
    unread_other_ = 0;
    other_ = std::move(current_);
    current_ = std::move(chosen);
    other_generation_ = this->generation();
    show_marks(state);
    score_all();
    journal_->record_current(generation, JournalEvent::Continue, view_of(*current_));
    end_command();
}

void BreedingSession::show_marks(const StateRecord& state) {
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        // Lifers beyond the rows of the record count as live: with 20 rows and 24 marks, lifers 20
        // to 23 become live. A selection outside the population becomes -1.
        const bool live = i >= state.lifers.size() || state.lifers[i].live;
        marks_[i] = live ? (marks_[i] | kLiveMark) : (marks_[i] & ~kLiveMark);
    }
    selection_ = state.selection >= 0 && state.selection < lifer_count() ? state.selection : -1;
}

// Reads and fills everything into new buffers before it replaces any member, so an exception
// leaves the session showing what it showed. It neither scores nor records: undo and redo do both
// afterwards, and resume leaves the scoring to its caller.
void BreedingSession::show_state(const StateRecord& state) {
    // The generation it was bred from is what Revert goes back to.
    const GenerationRecord generation = journal_->read_generation(state.generation);
    // Its rows alone: the texts are read if Revert asks for them.
    std::optional<StateRecord> parent;
    if (generation.parent_state) {
        parent = journal_->read_state(*generation.parent_state, Texts::None);
    }
    PopulationPtr shown = new_population(params());
    PopulationPtr before = new_population(params());
    if (!shown || !before) {
        throw std::bad_alloc();
    }
    fill_population(state, shown.get());
    const bool has_programs = parent && std::any_of(parent->lifers.begin(), parent->lifers.end(),
                                                    [](const LiferRecord& lifer) {
                                                        return lifer.program_id.has_value();
                                                    });
    current_ = std::move(shown);
    other_ = std::move(before);
    other_generation_ = parent ? parent->generation : -1;
    // A parent without a single program gives nothing to go back to, so it is not marked for
    // reading and revert stays unavailable.
    unread_other_ = has_programs ? parent->id : 0;
    show_marks(state);
}

// Shows an earlier state and records it as a new copy, so the file only grows. With states 1, 2
// and 3 made in turn, the first undo shows 2 as a copy, say state 4, sets the origin to 2 and the
// target to 1, and keeps 3 for redo. The second shows 1, adds 2 to the redo list and leaves no
// target.
std::optional<std::string> BreedingSession::undo() {
    if (!undo_to_) {
        return std::nullopt;
    }
    // The states are read back from the file, so they must be in it first. A failed write throws
    // here, before anything has changed.
    if (const std::string failure = write(); !failure.empty()) {
        throw SessionError(failure);
    }
    const StateRecord undone = journal_->read_state(undo_origin_, Texts::None);
    const StateRecord target = journal_->read_state(*undo_to_, Texts::All);
    bool several = false;
    if (undone.event == JournalEvent::Bred) {
        // Tells one generation from several by the parent. Five generations from 3 end at 8, whose
        // parent 7 is not the target 3; a single one ends at 4, whose parent is 3.
        several = journal_->read_generation(undone.generation).parent != target.generation;
    }
    const std::string name = command_name(undone, several);
    // A state shown again by an earlier Undo or Redo goes back as the one it shows.
    const std::int64_t origin = journal_->step_of(target.id).copy_of.value_or(target.id);
    const std::optional<std::int64_t> before = journal_->step_of(origin).prior;
    std::vector<FavouriteRecord> favourites = journal_->read_favourites(target.id);
    show_state(target);
    score_all();
    journal_->record_copy(target, std::move(favourites), JournalEvent::Undo, origin, before);
    // Must come before the origin is overwritten, since it keeps the state just undone for redo.
    redo_.push_back({undo_origin_, name});
    undo_origin_ = origin;
    undo_to_ = before;
    ++unwritten_;
    write();
    if (changed_) {
        changed_({});
    }
    return name;
}

std::optional<std::string> BreedingSession::redo() {
    if (redo_.empty()) {
        return std::nullopt;
    }
    if (const std::string failure = write(); !failure.empty()) {
        throw SessionError(failure);
    }
    // A copy, because the entry is removed before its command name is returned. The removal waits
    // until the state has been read and shown, so a failed read leaves the redo available.
    const Undone next = redo_.back();
    const StateRecord target = journal_->read_state(next.state, Texts::All);
    const std::optional<std::int64_t> before = journal_->step_of(next.state).prior;
    std::vector<FavouriteRecord> favourites = journal_->read_favourites(target.id);
    show_state(target);
    score_all();
    redo_.pop_back();
    journal_->record_copy(target, std::move(favourites), JournalEvent::Redo, next.state, before);
    undo_origin_ = next.state;
    undo_to_ = before;
    ++unwritten_;
    write();
    if (changed_) {
        changed_({});
    }
    return next.command;
}

std::string BreedingSession::write() {
    if (!journal_) {
        return {};
    }
    // With nothing left to write, an earlier failure no longer applies and its reason is cleared.
    if (!journal_->has_unwritten()) {
        unwritten_ = 0;
        failure_.clear();
        return {};
    }
    try {
        // claim_file throws for a taken name that may not be changed. Caught here, it becomes a
        // returned reason like the others, so a command and the destructor get no SessionError
        // from the claim.
        if (!claim_file()) {
            return failure_;
        }
    } catch (const SessionError& error) {
        failure_ = error.what();
        return failure_;
    }
    failure_ = journal_->flush();
    // After a failed flush the count stays, and the next command adds to it.
    if (failure_.empty()) {
        unwritten_ = 0;
    }
    return failure_;
}

std::vector<GenerationRecord> BreedingSession::unwritten_generations() const {
    return journal_ ? journal_->unwritten_generations() : std::vector<GenerationRecord>{};
}

std::optional<StateRecord> BreedingSession::unwritten_state(int generation) const {
    return journal_ ? journal_->unwritten_state(generation) : std::nullopt;
}

std::string BreedingSession::write_closed() {
    if (!journal_) {
        return {};
    }
    journal_->record_closed();
    std::string failure = write();
    if (!failure.empty()) {
        // Not closed until it is all written: a later write must not mark a
        // session closed that is still open.
        journal_->record_open();
    }
    return failure;
}

GenerationFigures BreedingSession::figures() const {
    GenerationFigures figures;
    for (int i = 0; i < lifer_count(); ++i) {
        const Lifer& lifer = current_->lifers[i];
        figures.add(lifer.fitness, count_nodes(lifer.program));
    }
    // Called once, after the last lifer has been added. The nodes are counted anew on each call,
    // so the cost grows with the size of the programs.
    figures.finish();
    return figures;
}
