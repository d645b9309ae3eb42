#pragma once
// The session's program texts, each distinct text stored once and found by
// its content hash. Bred programs are mostly their parent's text with one
// subtree swapped, so a text is kept as its difference from a base text (the
// bytes kept at its head and tail) with the middle either written out or
// taken from a donor text; a chain of differences is cut by a whole text
// every kMaxChain links, so reading one back stays cheap.

#include "journal/sqlite_db.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr int kMaxChain = 128;

std::uint64_t program_hash(std::string_view text);

// A text's hash and its count of "(", one per node (no operation's name
// holds one), in the one pass over its bytes that the hash takes anyway.
struct TextDigest {
    std::uint64_t hash;
    int nodes;
};
TextDigest digest_program(std::string_view text);

// One row of the program table.
struct ProgramRow {
    std::int64_t id = 0;
    std::uint64_t hash = 0;
    std::int64_t length = 0;
    int depth = 0;                     // links to a whole text; 0 for a whole text
    std::optional<std::int64_t> base;  // none: text is the whole program
    std::int64_t head = 0;             // bytes of base kept at the start
    std::int64_t tail = 0;             // and at the end
    std::optional<std::int64_t> donor; // the middle comes from donor at donor_at
    std::int64_t donor_at = 0;
    std::string text; // the whole text, or the middle when there is no donor
};

// A text whose id is known, as breeding's bases and donors are offered.
struct KnownText {
    std::int64_t id;
    int depth;
    std::shared_ptr<const std::string> text;
};

// The row that stores `text` under `id`: its difference from the first
// offered text, its middle taken from any offered text that holds it; a
// whole text when no base is worth it.
ProgramRow encode_program(std::int64_t id, std::uint64_t hash, const std::string& text,
                          const std::vector<const KnownText*>& candidates);

// Adds rows to the table through one prepared statement.
class ProgramWriter {
public:
    explicit ProgramWriter(Database& db);
    void insert(const ProgramRow& row);

private:
    Statement insert_;
};

// Rebuilds texts from the table. Every row is checked as it is used: links
// point to earlier rows, lengths fit, and the result has the stored hash;
// a row that fails throws SqlError naming the program.
class ProgramReader {
public:
    explicit ProgramReader(Database& db);
    // The texts of these ids, in order (an id may repeat).
    std::vector<std::shared_ptr<const std::string>> texts(const std::vector<std::int64_t>& ids);
    // Gives up the room of texts the caller will not ask for again.
    void forget(const std::vector<std::int64_t>& ids);

private:
    ProgramRow row(std::int64_t id);
    // A text rebuilt before, now the most recently used; null when not kept.
    std::shared_ptr<const std::string> kept(std::int64_t id);
    void keep(std::int64_t id, std::shared_ptr<const std::string> text);
    Statement select_;
    // Texts rebuilt by earlier calls, up to a budget, the least recently
    // used dropped first: a walk through the generations, either way, next
    // asks for the texts next to the ones it asked for last, and those are
    // the bases of the rest. A generation-1000 lineage is walked as fast
    // with 64 MB as with 128, and the budget costs more resident memory than
    // its bytes (with 128 MB a generation-5000 lineage peaked at 320 MB).
    static constexpr std::size_t kKeptTextBudget = std::size_t{64} << 20;
    struct Kept {
        std::shared_ptr<const std::string> text;
        std::list<std::int64_t>::iterator use;
    };
    std::unordered_map<std::int64_t, Kept> kept_;
    std::list<std::int64_t> uses_; // the most recent first
    std::size_t kept_bytes_ = 0;
};

// The writer's side: finds a text among those stored (by hash, then by
// comparing the bytes) or gives it a new row.
class ProgramIndex {
public:
    // The hashes and ids of the programs the file holds.
    void load(Database& db);
    // The stored id of this text, if any; `memory` offers texts already at
    // hand so that the bytes are compared without reading the file.
    std::optional<std::int64_t> find(std::uint64_t hash, const std::string& text,
                                     const std::unordered_map<std::int64_t, KnownText>& memory,
                                     ProgramReader* reader) const;
    // The same, as far as the texts at hand decide it: none when the first
    // stored text it would compare is not at hand (find() then reads it).
    // It reads nothing, so the workers may ask it together.
    std::optional<std::int64_t>
    find_known(std::uint64_t hash, const std::string& text,
               const std::unordered_map<std::int64_t, KnownText>& memory) const;
    void add(std::uint64_t hash, std::int64_t id) { ids_.emplace(hash, id); }
    std::int64_t take_id() { return next_id_++; }

private:
    std::unordered_multimap<std::uint64_t, std::int64_t> ids_;
    std::int64_t next_id_ = 1;
};
