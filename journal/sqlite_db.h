#pragma once
// The few owning wrappers the journal keeps around SQLite's C API: a
// connection, a prepared statement, and a transaction to write or to read.
// Every failure throws SqlError with SQLite's own message; the journal's
// public functions turn it into their one-line reason.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class Database {
public:
    // flags as sqlite3_open_v2 takes them.
    Database(const std::string& path, int flags);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs SQL that takes no parameters (schema, pragmas, BEGIN/COMMIT).
    void exec(const char* sql);
    // Throws the connection's error for a result code that is not OK/ROW/DONE.
    void check(int code) const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite. Whole numbers, bools and enums
    // go in as 64-bit integers (an enum as its number; an unsigned 64-bit
    // value, the program hash, as its bits), fractions as doubles; an empty
    // optional is NULL.
    // (enable_if rather than a constraint: Qt's moc reads this header.)
    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    Statement& bind(int index, T value) {
        return bind_integer(index, static_cast<std::int64_t>(value));
    }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::span<const std::byte> blob);
    Statement& bind(int index, std::nullopt_t);
    template <class T> Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, std::nullopt);
    }

    // True while a row is there to read; resets after the last one.
    bool step();
    // Steps a statement that returns no rows, then resets it.
    void run();
    void reset();

    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int type(int column) const;
    bool is_null(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;

private:
    Statement& bind_integer(int index, std::int64_t value);

    Database& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE, so the write lock is taken at once; rolled back unless
// committed.
class Transaction {
public:
    // Its two statements, prepared once for a connection that writes one
    // transaction after another.
    struct Statements {
        explicit Statements(Database& db);
        Statement begin;
        Statement commit;
    };
    Transaction(Database& db, Statements& statements);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    Statements& statements_;
    bool open_ = true;
};

// BEGIN ... COMMIT around a read of several statements, so that it sees the
// file in one state while another connection appends to it. Within a
// transaction the connection has open already (the writer's own, or a read
// around this one) it begins none.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database* const db_; // null: another transaction holds the read
};
