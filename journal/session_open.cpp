#include "journal/session_open.h"

#include "journal/session_schema.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string system_reason() {
    return std::strerror(errno);
}

// The path SQLite is to open: the folder's real path and the file's own
// name. SQLite, opened with SQLITE_OPEN_NOFOLLOW, refuses a link anywhere in
// the path, and that flag still guards the name against one put there later.
std::string database_path(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        throw SessionError(system_reason());
    }
    if (S_ISLNK(info.st_mode)) {
        throw SessionError("is a symbolic link");
    }
    // SQLite would open a folder or a device without a word.
    if (!S_ISREG(info.st_mode)) {
        throw SessionError(S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        throw SessionError(system_reason());
    }
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return (std::strcmp(real.get(), "/") == 0 ? "" : std::string(real.get())) + "/" + name;
}

std::int64_t pragma_value(Database& db, const char* sql) {
    Statement statement(db, sql);
    const std::int64_t value = statement.step() ? statement.integer(0) : 0;
    statement.reset();
    return value;
}

// Throws SessionError for the first damaged page of the file.
void check_pages(Database& db) {
    // The pages only: a row that breaks a CHECK is the readers' to find,
    // and they name the row and column.
    db.exec("PRAGMA ignore_check_constraints = ON");
    Statement check(db, "PRAGMA quick_check(1)");
    if (check.step() && check.text(0) != "ok") {
        std::string problem(check.text(0));
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        throw SessionError("the file is damaged (" + problem + ")");
    }
    check.reset();
    db.exec("PRAGMA ignore_check_constraints = OFF");
}

// What lies beside a session file for a reader to meet (see the header).
enum class LogBeside { None, WithIndex, WithoutIndex };

// Whether the log's file is there; throws when it is there but cannot be read.
bool log_file_present(const std::string& file) {
    const std::string name = file.substr(file.rfind('/') + 1);
    const auto unreadable = [&name](const std::string& why) {
        return SessionError("its log " + name + " cannot be read (" + why + ")");
    };
    struct stat info;
    if (lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        throw unreadable(system_reason());
    }
    if (!S_ISREG(info.st_mode)) {
        throw unreadable(S_ISLNK(info.st_mode) ? "a symbolic link" : "not a regular file");
    }
    // Checked, not opened: closing a descriptor of the index would drop the
    // locks a writer in this process holds on it.
    if (faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0) {
        throw unreadable(system_reason());
    }
    return true;
}

LogBeside log_beside(const std::string& database) {
    if (!log_file_present(database + "-wal")) {
        return LogBeside::None;
    }
    return log_file_present(database + "-shm") ? LogBeside::WithIndex : LogBeside::WithoutIndex;
}

// A file: URI of the path, every byte but the plainest percent-encoded, so
// that no name can add a parameter.
std::string uri_of(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr("/-._~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::unique_ptr<Database> open_to_read(const std::string& database) {
    const LogBeside log = log_beside(database);
    std::string uri = uri_of(database) + "?mode=ro";
    switch (log) {
    case LogBeside::None:
        uri += "&immutable=1";
        break;
    case LogBeside::WithIndex:
        uri += "&readonly_shm=1";
        break;
    case LogBeside::WithoutIndex:
        // No shared-memory methods: with the exclusive locking mode below,
        // SQLite keeps the log's index in private memory.
        uri += "&vfs=unix-none";
        break;
    }
    auto db = std::make_unique<Database>(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // Even a read-only connection that is the file's last one checkpoints and
    // deletes an empty log as it closes.
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db->handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (log == LogBeside::WithoutIndex) {
        db->exec("PRAGMA locking_mode = EXCLUSIVE");
    }
    return db;
}

} // namespace

std::unique_ptr<Database> open_session_database(const std::string& path, bool writable,
                                                PageCheck pages) {
    const std::string database = database_path(path);
    // SQLite would quietly open a write-protected file to read only.
    if (writable && access(database.c_str(), W_OK) != 0) {
        throw SessionError(system_reason());
    }
    // An empty file is no session, and SQLite would delete a log beside it.
    struct stat info;
    if (stat(database.c_str(), &info) == 0 && info.st_size == 0) {
        throw SessionError("not a Zorvane session file");
    }
    try {
        auto db = writable ? std::make_unique<Database>(database, SQLITE_OPEN_READWRITE)
                           : open_to_read(database);
        if (pragma_value(*db, "PRAGMA application_id") != kSessionApplicationId) {
            throw SessionError("not a Zorvane session file");
        }
        if (const std::int64_t version = pragma_value(*db, "PRAGMA user_version");
            version < kOldestSessionVersion || version > kSessionVersion) {
            throw SessionError(version > kSessionVersion
                                   ? "made by a newer Zorvane (session version " +
                                         std::to_string(version) + "; this one reads " +
                                         std::to_string(kSessionVersion) + ")"
                                   : "not a Zorvane session file");
        }
        if (pages == PageCheck::WholeFile) {
            check_pages(*db);
        }
        if (writable) {
            set_session_pragmas(*db);
        }
        return db;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}

std::unique_ptr<Database> open_new_session_database(const std::string& path) {
    const std::string database = database_path(path);
    try {
        auto db = std::make_unique<Database>(database, SQLITE_OPEN_READWRITE);
        set_session_pragmas(*db);
        return db;
    } catch (const SqlError& error) {
        throw SessionError(session_error_reason(error));
    }
}
