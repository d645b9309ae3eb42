#include "ui/window_session.h"

#include "journal/journal_text.h"
#include "journal/session_schema.h"
#include "platform/alert.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace zorvane {

namespace {

std::string new_path_in(const std::string& folder) {
    // A folder that cannot be made shows up as the first write's failure.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return new_session_path(folder, std::time(nullptr));
}

bool taken(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The texts a window's journal keeps at hand beyond its two newest states:
// few, so that a window breeding for hours stays as small as it started. A
// program bred again is mostly a copy of one in the state before, which is
// always kept.
constexpr std::size_t kWindowTextBudget = std::size_t{4} << 20;

} // namespace

WindowSession::WindowSession(const PopParams& params)
    : journal_(std::make_unique<SessionJournal>(new_path_in(sessions_folder()),
                                                SessionSettings{params, std::nullopt})) {
    journal_->set_known_text_budget(kWindowTextBudget);
}

WindowSession::WindowSession(std::unique_ptr<SessionJournal> journal, SessionLock lock)
    : journal_(std::move(journal)), lock_(std::move(lock)) {
    journal_->set_known_text_budget(kWindowTextBudget);
}

std::unique_ptr<WindowSession> WindowSession::resume(const std::string& path) {
    SessionLock lock(path);
    if (!lock.held()) {
        if (session_in_use(path)) {
            throw SessionError("the session is open in another window");
        }
        // Not there or not readable: the journal gives the reason.
    }
    return std::unique_ptr<WindowSession>(
        new WindowSession(SessionJournal::open_existing(path), std::move(lock)));
}

WindowSession::~WindowSession() {
    journal_->record_closed();
    journal_->flush();
}

// The folder may have gone, or not been there to begin with; and another
// run of the program may have taken the name since it was chosen (both made
// a window in the same second): a name chosen now is free.
void WindowSession::prepare_file() {
    const std::string folder = std::filesystem::path(path()).parent_path().string();
    if (taken(path())) {
        journal_->rename_unmade(new_path_in(folder));
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
}

void WindowSession::write(QWidget* owner) {
    if (!journal_->has_unwritten()) {
        return;
    }
    if (!journal_->made_file()) {
        prepare_file();
    }
    std::string failure = journal_->flush();
    if (!failure.empty() && !journal_->made_file() && taken(path())) {
        // Someone made the file between the look and the write.
        prepare_file();
        failure = journal_->flush();
    }
    if (failure.empty()) {
        alerted_ = false;
        if (!lock_.held()) {
            lock_ = SessionLock(path());
        }
        return;
    }
    if (!alerted_) {
        alerted_ = true;
        MessageAlert(owner, journal_failure_text(path(), failure).c_str());
    }
}

} // namespace zorvane
