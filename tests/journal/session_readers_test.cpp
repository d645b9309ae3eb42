// Readers of a session change no file and make none, whatever lies beside
// it: a writer at work, a killed one's log, a log without its index, a stray
// log of another session. They read as a user who may not write the file or
// its folder, and on a read-only file system. Sessions are reached through
// linked folders; a session file that is itself a link is refused.

#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "tests/journal/journal_fixture.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::vector<std::string>>;

constexpr int kBred = 3;

Texts expected_texts() {
    Texts texts;
    record(nullptr, kBred, &texts);
    return texts;
}

// Every generation's newest texts as a reader reads them; throws SessionError.
Texts read_texts(const std::string& path) {
    SessionFile file(path);
    Texts texts;
    for (const GenerationRecord& g : file.reader().generations()) {
        texts.push_back(texts_of(file.reader().newest_state(g.number)));
    }
    return texts;
}

// What went wrong reading the session back: empty when it read as recorded.
std::string read_problem(const std::string& path) {
    try {
        return read_texts(path) == expected_texts() ? "" : "other texts";
    } catch (const SessionError& error) {
        return error.what();
    }
}

// Every file in the folder by name, each as its size and a hash of its
// bytes (short enough to read in a failure).
std::map<std::string, std::string> files_in(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = read_file(entry.path().string());
        files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                                  std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

void closed_session(const std::string& path) {
    SessionJournal journal(path, {small_params(48), 0.5});
    Texts texts;
    record(&journal, kBred, &texts);
    journal.record_closed();
    ASSERT_EQ(journal.flush(), "");
}

// Killed after its last flush: the log and its index stay, the log holding
// every generation.
void killed_session(const std::string& path) {
    in_child([&] {
        SessionJournal journal(path, {small_params(48), 0.5});
        Texts texts;
        record(&journal, kBred, &texts);
        _exit(0);
        return 0;
    });
}

struct Situation {
    const char* name;
    void (*make)(const std::string& path);
    std::vector<std::string> beside; // the files it leaves beside the session
};

const Situation kSituations[] = {
    {"closed", closed_session, {}},
    {"killed", killed_session, {"-shm", "-wal"}},
    {"a copy without the log's index",
     [](const std::string& path) {
         killed_session(path);
         fs::remove(path + "-shm");
     },
     {"-wal"}},
};

// A journal at work in another process: it has flushed every generation and
// waits, its file open, until the object goes.
class LiveWriter {
public:
    explicit LiveWriter(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(hold_) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            SessionJournal journal(path, {small_params(48), 0.5});
            Texts texts;
            const bool written = record(&journal, kBred, &texts).empty();
            close(hold_[1]);
            if (written && write(ready[1], "w", 1) == 1) {
                char ignored;
                [[maybe_unused]] const auto got = read(hold_[0], &ignored, 1);
            }
            _exit(0);
        }
        close(ready[1]);
        close(hold_[0]);
        char signal = 0;
        working_ = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
    }
    ~LiveWriter() {
        close(hold_[1]);
        waitpid(pid_, nullptr, 0);
    }
    LiveWriter(const LiveWriter&) = delete;
    LiveWriter& operator=(const LiveWriter&) = delete;
    bool working() const { return working_; }

private:
    pid_t pid_ = -1;
    int hold_[2] = {-1, -1};
    bool working_ = false;
};

// Runs read_problem as user nobody, who may not write the root-owned folder
// or files; what it says.
std::string read_problem_as_nobody(const std::string& path) {
    int out[2];
    if (pipe(out) != 0) {
        return "pipe failed";
    }
    in_child([&] {
        close(out[0]);
        std::string problem = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0
                                  ? read_problem(path)
                                  : "could not become nobody";
        problem = problem.empty() ? "-" : problem;
        return write(out[1], problem.data(), problem.size()) == static_cast<ssize_t>(problem.size())
                   ? 0
                   : 1;
    });
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    return said == "-" ? "" : said.empty() ? "the reader died" : said;
}

// Each situation read by `problem_of` (empty: it read as recorded), with
// every file in its folder left as it was.
void check_each(const std::string& folder,
                const std::function<std::string(const std::string&)>& problem_of) {
    for (const Situation& s : kSituations) {
        const std::string dir = folder + "/" + std::to_string(&s - kSituations);
        fs::create_directory(dir);
        chmod(dir.c_str(), 0755);
        s.make(dir + "/s.zvs");
        std::vector<std::string> names{"s.zvs"};
        for (const std::string& suffix : s.beside) {
            names.push_back("s.zvs" + suffix);
        }
        const auto before = files_in(dir);
        ASSERT_EQ(before.size(), names.size()) << s.name;
        EXPECT_EQ(problem_of(dir + "/s.zvs"), "") << s.name;
        EXPECT_EQ(files_in(dir), before) << s.name;
    }
}

void check_live_writer(const std::string& folder,
                       const std::function<std::string(const std::string&)>& problem_of) {
    const std::string path = folder + "/live.zvs";
    LiveWriter writer(path);
    ASSERT_TRUE(writer.working());
    const std::vector<std::string> names{"live.zvs", "live.zvs-shm", "live.zvs-wal"};
    const std::string wal = read_file(path + "-wal");
    EXPECT_EQ(problem_of(path), "");
    EXPECT_EQ(read_file(path + "-wal"), wal);
    std::vector<std::string> after;
    for (const auto& [name, bytes] : files_in(folder)) {
        if (name.starts_with("live")) {
            after.push_back(name);
        }
    }
    EXPECT_EQ(after, names);
}

TEST(SessionReaders, ChangeNoFileAndMakeNone) {
    ScratchDir dir;
    check_each(dir.path(), read_problem);
    check_live_writer(dir.path(), read_problem);
}

// Root passes permission bits, so the readers run as nobody.
TEST(SessionReaders, ReadAsAUserWhoMayNotWriteTheFileOrItsFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "becoming user nobody takes root";
    }
    ScratchDir dir;
    chmod(dir.path().c_str(), 0755);
    check_each(dir.path(), read_problem_as_nobody);
    check_live_writer(dir.path(), read_problem_as_nobody);

    // A log that cannot be read may hold generations the file does not: the
    // reader says so rather than showing the session without them.
    const std::string path = dir.file("unreadable.zvs");
    killed_session(path);
    chmod((path + "-wal").c_str(), 0600);
    const auto before = files_in(dir.path());
    EXPECT_EQ(read_problem_as_nobody(path), "its log unreadable.zvs-wal cannot be read (" +
                                                std::string(std::strerror(EACCES)) + ")");
    EXPECT_EQ(files_in(dir.path()), before);
}

// A tmpfs mounted over a scratch folder, made read-only once its files are
// in place; unmounted when the object goes.
class Mount {
public:
    explicit Mount(const std::string& folder) : folder_(folder) {
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64m,mode=0755") == 0;
    }
    ~Mount() {
        if (mounted_) {
            umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool mounted() const { return mounted_; }
    // A writer that ran in a child still holds its files for a moment after
    // the child is reaped, while its other threads end: the remount is busy
    // until then.
    bool make_read_only() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
                return true;
            }
            if (errno != EBUSY) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

TEST(SessionReaders, ReadOnAReadOnlyFileSystem) {
    ScratchDir dir;
    Mount mount(dir.path());
    if (!mount.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << std::strerror(errno);
    }
    std::vector<std::map<std::string, std::string>> before;
    for (const Situation& s : kSituations) {
        const std::string folder = dir.file(std::to_string(&s - kSituations));
        fs::create_directory(folder);
        s.make(folder + "/s.zvs");
        before.push_back(files_in(folder));
    }
    ASSERT_TRUE(mount.make_read_only()) << std::strerror(errno);
    for (const Situation& s : kSituations) {
        const auto index = static_cast<std::size_t>(&s - kSituations);
        const std::string folder = dir.file(std::to_string(index));
        EXPECT_EQ(read_problem(folder + "/s.zvs"), "") << s.name;
        EXPECT_EQ(files_in(folder), before[index]) << s.name;
        if (geteuid() == 0) {
            EXPECT_EQ(read_problem_as_nobody(folder + "/s.zvs"), "") << s.name;
        }
    }
}

// Another session's log beside a session: the reader may make of the two
// what SQLite makes of them, but neither file changes.
TEST(SessionReaders, AStrayLogOfAnotherSessionIsLeftAlone) {
    ScratchDir dir;
    const std::string path = dir.file("s.zvs");
    closed_session(path);
    fs::create_directory(dir.file("other"));
    killed_session(dir.file("other/o.zvs"));
    fs::copy_file(dir.file("other/o.zvs-wal"), path + "-wal");
    const auto before = files_in(dir.path());
    try {
        read_texts(path);
    } catch (const SessionError&) {
    }
    EXPECT_EQ(files_in(dir.path()), before);
}

// The real folder's name would add parameters to the reader's URI unless
// every byte of it is taken as a name.
TEST(SessionPaths, ASessionIsWrittenAndReadThroughLinkedFolders) {
    ScratchDir dir;
    const std::string real = "real ?mode=rwc&vfs=unix-none#%41";
    fs::create_directories(dir.file(real + "/sessions"));
    fs::create_directory_symlink(real, dir.file("data"));
    const std::string path = dir.file("data/sessions/s.zvs");
    {
        SessionJournal journal(path, {small_params(48), 0.5});
        Texts texts;
        EXPECT_EQ(record(&journal, kBred, &texts), std::vector<std::string>{});
    }
    EXPECT_EQ(read_problem(path), "");
    const auto journal = SessionJournal::open_existing(path);
    journal->record_closed();
    EXPECT_EQ(journal->flush(), "");
    EXPECT_TRUE(fs::is_regular_file(dir.file(real + "/sessions/s.zvs")));
}

TEST(SessionPaths, ASessionFileThatIsALinkIsRefusedAndNotFollowed) {
    ScratchDir dir;
    const std::string path = dir.file("s.zvs");
    closed_session(path);
    fs::create_symlink("s.zvs", dir.file("link.zvs"));
    fs::create_symlink("missing.zvs", dir.file("dangling.zvs"));
    const auto before = files_in(dir.path());
    for (const char* name : {"link.zvs", "dangling.zvs"}) {
        EXPECT_EQ(read_problem(dir.file(name)), "is a symbolic link") << name;
        try {
            SessionJournal::open_existing(dir.file(name));
            ADD_FAILURE() << name << " was opened to write";
        } catch (const SessionError& error) {
            EXPECT_STREQ(error.what(), "is a symbolic link") << name;
        }
    }
    EXPECT_EQ(files_in(dir.path()), before);
}

} // namespace
