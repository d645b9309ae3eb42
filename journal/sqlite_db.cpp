#include "journal/sqlite_db.h"

// NOMUTEX: a connection is only ever used by one thread at a time, so the
// lock SQLite would take around every call, each column read included, buys
// nothing.
Database::Database(const std::string& path, int flags) {
    const int code = sqlite3_open_v2(path.c_str(), &db_,
                                     flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // Even a failed open gives a handle that holds the message.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(message, code);
    }
    sqlite3_extended_result_codes(db_, 1);
}

// close_v2: should a statement outlive its connection, finalizing it still
// frees the connection.
Database::~Database() {
    sqlite3_close_v2(db_);
}

void Database::exec(const char* sql) {
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

void Database::check(int code) const {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
        throw SqlError(sqlite3_errmsg(db_), code);
    }
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
    db_.check(
        sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::bind_integer(int index, std::int64_t value) {
    db_.check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    db_.check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    db_.check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, std::span<const std::byte> blob) {
    // SQLite takes a null pointer, as an empty span may hold, for NULL.
    db_.check(blob.empty() ? sqlite3_bind_zeroblob64(statement_, index, 0)
                           : sqlite3_bind_blob64(statement_, index, blob.data(), blob.size(),
                                                 SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
    db_.check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    sqlite3_reset(statement_);
    db_.check(code);
    return false;
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(statement_);
}

int Statement::type(int column) const {
    return sqlite3_column_type(statement_, column);
}

bool Statement::is_null(int column) const {
    return type(column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes != nullptr ? std::string_view(bytes, static_cast<std::size_t>(size))
                            : std::string_view();
}

Transaction::Statements::Statements(Database& db)
    : begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT") {}

Transaction::Transaction(Database& db, Statements& statements) : db_(db), statements_(statements) {
    statements_.begin.run();
}

Transaction::~Transaction() {
    if (open_) {
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    statements_.commit.run();
    open_ = false;
}

// A deferred BEGIN touches no file and fails only when misused; should it,
// the reads go on a statement at a time.
ReadTransaction::ReadTransaction(Database& db)
    : db_(sqlite3_get_autocommit(db.handle()) != 0 &&
                  sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
              ? &db
              : nullptr) {}

// COMMIT ends a read; ROLLBACK should it fail, so that no read stays open.
ReadTransaction::~ReadTransaction() {
    if (db_ != nullptr &&
        sqlite3_exec(db_->handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
