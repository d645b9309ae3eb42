#include "journal/program_store.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Bytes compared a block at a time (memcmp's vector loop), then one at a
// time inside the first block that differs.
constexpr std::size_t kBlock = 256;

std::size_t common_head(std::string_view a, std::string_view b) {
    const std::size_t limit = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n + kBlock <= limit && std::memcmp(a.data() + n, b.data() + n, kBlock) == 0) {
        n += kBlock;
    }
    while (n < limit && a[n] == b[n]) {
        ++n;
    }
    return n;
}

std::size_t common_tail(std::string_view a, std::string_view b, std::size_t limit) {
    std::size_t n = 0;
    while (n + kBlock <= limit && std::memcmp(a.data() + a.size() - n - kBlock,
                                              b.data() + b.size() - n - kBlock, kBlock) == 0) {
        n += kBlock;
    }
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n]) {
        ++n;
    }
    return n;
}

// Where `part` first starts in `text`; npos when nowhere. memmem searches
// for up to 256 bytes by skipping over pairs of bytes the part lacks, but
// for more it takes the two-way search, whose set-up alone reads the whole
// part: so the part's first 256 bytes are searched for and each place they
// start is checked whole. Past a few such false starts the two-way search
// takes what is left, so that texts of repeated runs stay linear.
std::size_t first_place(std::string_view text, std::string_view part) {
    constexpr std::size_t kLead = 256;
    constexpr int kFalseStarts = 4;
    const std::size_t lead = std::min(part.size(), kLead);
    std::size_t from = 0;
    for (int false_starts = 0; false_starts < kFalseStarts; ++false_starts) {
        if (text.size() - from < part.size()) {
            return std::string_view::npos;
        }
        const void* found = memmem(text.data() + from, text.size() - from - (part.size() - lead),
                                   part.data(), lead);
        if (found == nullptr) {
            return std::string_view::npos;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (std::memcmp(text.data() + at + lead, part.data() + lead, part.size() - lead) == 0) {
            return at;
        }
        from = at + 1;
    }
    const void* found = memmem(text.data() + from, text.size() - from, part.data(), part.size());
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

[[noreturn]] void damaged(std::int64_t id, const char* what) {
    throw SqlError("program " + std::to_string(id) + ": " + what, SQLITE_CORRUPT);
}

// A stored text that cannot be read back is taken as another text: the
// caller then stores this one anew.
bool stored_text_is(ProgramReader& reader, std::int64_t id, const std::string& text) {
    try {
        return *reader.texts({id}).front() == text;
    } catch (const SqlError&) {
        return false;
    }
}

} // namespace

namespace {

// The hash over the text's words, each also handed to on_word (the last one
// padded with zeros).
template <class OnWord> std::uint64_t hash_words(std::string_view text, const OnWord& on_word) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        on_word(word);
        h = (h ^ mix(word)) * 0x9e3779b97f4a7c15ULL;
    }
    std::uint64_t last = 0;
    std::memcpy(&last, text.data() + i, text.size() - i);
    on_word(last);
    return mix(h ^ mix(last ^ 0x2545f4914f6cdd1dULL));
}

// How many of the word's bytes are "(": a byte's high bit stays clear
// exactly when the byte, xored with "(", is zero. The multiply adds the
// bytes' flags into the top byte, as a popcount would without the
// instruction the build may not assume.
int opens_in(std::uint64_t word) {
    constexpr std::uint64_t ones = ~std::uint64_t{0} / 255;
    constexpr std::uint64_t lows = ones * 0x7f;
    const std::uint64_t t = word ^ (ones * '(');
    const std::uint64_t opens = ~(((t & lows) + lows) | t) & (ones * 0x80);
    return static_cast<int>(((opens >> 7) * ones) >> 56);
}

} // namespace

std::uint64_t program_hash(std::string_view text) {
    return hash_words(text, [](std::uint64_t) {});
}

TextDigest digest_program(std::string_view text) {
    int nodes = 0;
    const std::uint64_t hash =
        hash_words(text, [&](std::uint64_t word) { nodes += opens_in(word); });
    return {hash, nodes};
}

ProgramRow encode_program(std::int64_t id, std::uint64_t hash, const std::string& text,
                          const std::vector<const KnownText*>& candidates) {
    ProgramRow row;
    row.id = id;
    row.hash = hash;
    row.length = static_cast<std::int64_t>(text.size());
    const KnownText* base = candidates.empty() ? nullptr : candidates.front();
    if (base == nullptr || base->depth + 1 > kMaxChain) {
        row.text = text;
        return row;
    }
    const std::string_view whole = text;
    const std::string_view from = *base->text;
    const std::size_t head = common_head(whole, from);
    const std::size_t tail = common_tail(whole, from, std::min(whole.size(), from.size()) - head);
    const std::string_view middle = whole.substr(head, whole.size() - head - tail);
    // A difference that keeps little of its base costs more to read than it saves.
    if (middle.size() * 2 > whole.size() && whole.size() > 64) {
        row.text = text;
        return row;
    }
    row.base = base->id;
    row.head = static_cast<std::int64_t>(head);
    row.tail = static_cast<std::int64_t>(tail);
    row.depth = base->depth + 1;
    for (const KnownText* donor : candidates) {
        if (middle.size() < 16 || donor->depth + 1 > kMaxChain) {
            continue;
        }
        if (const std::size_t at = first_place(*donor->text, middle);
            at != std::string_view::npos) {
            row.donor = donor->id;
            row.donor_at = static_cast<std::int64_t>(at);
            row.depth = std::max(row.depth, donor->depth + 1);
            return row;
        }
    }
    row.text = std::string(middle);
    return row;
}

ProgramWriter::ProgramWriter(Database& db)
    : insert_(db, "INSERT INTO program (id, hash, length, depth, base, head, tail, donor, "
                  "donor_at, text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)") {}

void ProgramWriter::insert(const ProgramRow& row) {
    insert_.bind(1, row.id)
        .bind(2, row.hash)
        .bind(3, row.length)
        .bind(4, row.depth)
        .bind(5, row.base)
        .bind(6, row.head)
        .bind(7, row.tail)
        .bind(8, row.donor)
        .bind(9, row.donor_at)
        .bind(10, row.text)
        .run();
}

ProgramReader::ProgramReader(Database& db)
    : select_(db, "SELECT hash, length, depth, base, head, tail, donor, donor_at, text "
                  "FROM program WHERE id = ?1") {}

ProgramRow ProgramReader::row(std::int64_t id) {
    select_.reset();
    select_.bind(1, id);
    if (!select_.step()) {
        damaged(id, "missing");
    }
    ProgramRow row;
    row.id = id;
    row.hash = static_cast<std::uint64_t>(select_.integer(0));
    row.length = select_.integer(1);
    row.depth = static_cast<int>(select_.integer(2));
    if (!select_.is_null(3)) {
        row.base = select_.integer(3);
    }
    row.head = select_.integer(4);
    row.tail = select_.integer(5);
    if (!select_.is_null(6)) {
        row.donor = select_.integer(6);
    }
    row.donor_at = select_.integer(7);
    row.text = std::string(select_.text(8));
    select_.reset();
    const bool links_back = (!row.base || (*row.base > 0 && *row.base < id)) &&
                            (!row.donor || (*row.donor > 0 && *row.donor < id && row.base));
    if (!links_back || row.length < 0 || row.head < 0 || row.tail < 0 || row.donor_at < 0 ||
        row.head > row.length || row.tail > row.length - row.head) {
        damaged(id, "its links or lengths are out of range");
    }
    return row;
}

std::vector<std::shared_ptr<const std::string>>
ProgramReader::texts(const std::vector<std::int64_t>& ids) {
    // Every row the wanted texts rest on, down to texts at hand, with how
    // many later rows use it, rebuilt from the oldest up; a text is dropped
    // once nothing needs it, so a call holds about one generation's texts at
    // a time beside the ones kept for the next call.
    std::map<std::int64_t, ProgramRow> rows;
    std::map<std::int64_t, int> users;
    std::map<std::int64_t, std::shared_ptr<const std::string>> built;
    std::vector<std::int64_t> pending(ids.begin(), ids.end());
    for (const std::int64_t id : ids) {
        ++users[id];
    }
    while (!pending.empty()) {
        const std::int64_t id = pending.back();
        pending.pop_back();
        if (rows.count(id) != 0 || built.count(id) != 0) {
            continue;
        }
        if (std::shared_ptr<const std::string> text = kept(id)) {
            built.emplace(id, std::move(text));
            continue;
        }
        ProgramRow r = row(id);
        for (const auto& link : {r.base, r.donor}) {
            if (link) {
                ++users[*link];
                pending.push_back(*link);
            }
        }
        rows.emplace(id, std::move(r));
    }
    const auto release = [&](std::int64_t id) {
        if (--users[id] == 0) {
            built.erase(id);
        }
    };
    for (auto& [id, r] : rows) {
        std::string text;
        if (!r.base) {
            text = std::move(r.text);
        } else {
            const std::string& base = *built.at(*r.base);
            const std::int64_t middle = r.length - r.head - r.tail;
            const std::string* donor = r.donor ? built.at(*r.donor).get() : nullptr;
            if (r.head + r.tail > static_cast<std::int64_t>(base.size())) {
                damaged(id, "its base is too short");
            }
            if (donor != nullptr
                    ? r.donor_at > static_cast<std::int64_t>(donor->size()) ||
                          middle > static_cast<std::int64_t>(donor->size()) - r.donor_at
                    : static_cast<std::int64_t>(r.text.size()) != middle) {
                damaged(id, "its middle does not fit");
            }
            text.reserve(static_cast<std::size_t>(r.length));
            text.append(base, 0, static_cast<std::size_t>(r.head));
            if (donor != nullptr) {
                text.append(*donor, static_cast<std::size_t>(r.donor_at),
                            static_cast<std::size_t>(middle));
            } else {
                text.append(r.text);
            }
            text.append(base, base.size() - static_cast<std::size_t>(r.tail),
                        static_cast<std::size_t>(r.tail));
        }
        if (static_cast<std::int64_t>(text.size()) != r.length || program_hash(text) != r.hash) {
            damaged(id, "its text does not match its hash");
        }
        auto shared = std::make_shared<const std::string>(std::move(text));
        keep(id, shared);
        built.emplace(id, std::move(shared));
        for (const auto& link : {r.base, r.donor}) {
            if (link) {
                release(*link);
            }
        }
        r.text.clear();
    }
    std::vector<std::shared_ptr<const std::string>> out;
    out.reserve(ids.size());
    for (const std::int64_t id : ids) {
        out.push_back(built.at(id));
    }
    return out;
}

void ProgramReader::forget(const std::vector<std::int64_t>& ids) {
    for (const std::int64_t id : ids) {
        if (const auto found = kept_.find(id); found != kept_.end()) {
            kept_bytes_ -= found->second.text->size();
            uses_.erase(found->second.use);
            kept_.erase(found);
        }
    }
}

std::shared_ptr<const std::string> ProgramReader::kept(std::int64_t id) {
    const auto found = kept_.find(id);
    if (found == kept_.end()) {
        return nullptr;
    }
    uses_.splice(uses_.begin(), uses_, found->second.use);
    return found->second.text;
}

void ProgramReader::keep(std::int64_t id, std::shared_ptr<const std::string> text) {
    const std::size_t size = text->size();
    if (size > kKeptTextBudget || kept_.count(id) != 0) {
        return;
    }
    kept_bytes_ += size;
    uses_.push_front(id);
    kept_.emplace(id, Kept{std::move(text), uses_.begin()});
    while (kept_bytes_ > kKeptTextBudget) {
        const auto oldest = kept_.find(uses_.back());
        kept_bytes_ -= oldest->second.text->size();
        kept_.erase(oldest);
        uses_.pop_back();
    }
}

void ProgramIndex::load(Database& db) {
    ids_.clear();
    Statement all(db, "SELECT id, hash FROM program");
    std::int64_t last = 0;
    while (all.step()) {
        ids_.emplace(static_cast<std::uint64_t>(all.integer(1)), all.integer(0));
        last = std::max(last, all.integer(0));
    }
    next_id_ = last + 1;
}

// The first of the hash's stored ids whose text is this one. A stored text
// not at hand goes to `stored(id)`: whether it is this one, or nullopt to
// stop there undecided.
template <class Stored>
std::optional<std::int64_t>
first_match(const std::unordered_multimap<std::uint64_t, std::int64_t>& ids, std::uint64_t hash,
            const std::string& text, const std::unordered_map<std::int64_t, KnownText>& memory,
            const Stored& stored) {
    const auto [first, last] = ids.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const auto known = memory.find(it->second);
        const std::optional<bool> same = known != memory.end()
                                             ? std::optional<bool>(*known->second.text == text)
                                             : stored(it->second);
        if (!same) {
            return std::nullopt;
        }
        if (*same) {
            return it->second;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t>
ProgramIndex::find(std::uint64_t hash, const std::string& text,
                   const std::unordered_map<std::int64_t, KnownText>& memory,
                   ProgramReader* reader) const {
    return first_match(ids_, hash, text, memory, [&](std::int64_t id) -> std::optional<bool> {
        return reader != nullptr && stored_text_is(*reader, id, text);
    });
}

std::optional<std::int64_t>
ProgramIndex::find_known(std::uint64_t hash, const std::string& text,
                         const std::unordered_map<std::int64_t, KnownText>& memory) const {
    return first_match(ids_, hash, text, memory,
                       [](std::int64_t) -> std::optional<bool> { return std::nullopt; });
}
