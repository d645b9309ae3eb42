// Statement::bind: each kind of value goes in as SQLite then stores it.

#include "journal/session_records.h"
#include "journal/sqlite_db.h"

#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One prepared SELECT reads ?1 back through SQLite's own typeof and quote, so a case checks the
// storage class as well as the value: true, for instance, must come back as "integer 1".
TEST(Statement, BindsEachKindOfValueAsSQLiteStoresIt) {
    // The first byte is zero, so a blob cut off at a NUL, as C text would be, comes back short and
    // fails its case.
    const std::array<std::byte, 3> bytes{std::byte{0}, std::byte{0x7f}, std::byte{0xff}};
    const std::string text = "( FWD_10 )";
    struct Case {
        const char* what;
        std::function<void(Statement&)> bind;
        const char* stored; // typeof and quote of ?1
    };
    // The hash case binds 2^64 - 1, which is too large for SQLite's signed 64-bit integers; its
    // bits, all ones, read as -1. quote doubles an inner apostrophe, hence the two in the string
    // view's row.
    const Case cases[] = {
        {"an int", [](Statement& s) { s.bind(1, -7); }, "integer -7"},
        {"an int64", [](Statement& s) { s.bind(1, std::int64_t{1} << 53); },
         "integer 9007199254740992"},
        {"a size", [](Statement& s) { s.bind(1, std::size_t{47}); }, "integer 47"},
        {"a bool", [](Statement& s) { s.bind(1, true); }, "integer 1"},
        {"an enum, as its number", [](Statement& s) { s.bind(1, JournalEvent::Redo); },
         "integer 11"},
        {"a hash, as its bits",
         [](Statement& s) { s.bind(1, std::numeric_limits<std::uint64_t>::max()); }, "integer -1"},
        {"a double", [](Statement& s) { s.bind(1, 0.25); }, "real 0.25"},
        {"a string", [&](Statement& s) { s.bind(1, text); }, "text '( FWD_10 )'"},
        {"a string view", [](Statement& s) { s.bind(1, std::string_view("it's")); },
         "text 'it''s'"},
        {"a blob", [&](Statement& s) { s.bind(1, std::span<const std::byte>(bytes)); },
         "blob X'007FFF'"},
        {"an empty blob, not NULL", [](Statement& s) { s.bind(1, std::span<const std::byte>()); },
         "blob X''"},
        {"an optional", [](Statement& s) { s.bind(1, std::optional<int>(3)); }, "integer 3"},
        {"an empty optional", [](Statement& s) { s.bind(1, std::optional<double>()); },
         "null NULL"},
        {"nothing", [](Statement& s) { s.bind(1, std::nullopt); }, "null NULL"},
    };
    Database db(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Statement select(db, "SELECT typeof(?1) || ' ' || quote(?1)");
    for (const Case& c : cases) {
        c.bind(select);
        ASSERT_TRUE(select.step()) << c.what;
        EXPECT_EQ(select.text(0), c.stored) << c.what;
        // SQLite refuses a bind on a statement that has been stepped and not reset, so without
        // this the next case could not put its value in.
        select.reset();
    }
}

} // namespace
