// The program table: differences from a base, middles taken from a donor,
// chains cut by whole texts, and rows that do not add up.

#include "evolve/settings.h"
#include "journal/program_store.h"
#include "journal/session_schema.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// A table of programs in a scratch database.
class ProgramTable {
public:
    // writer_ is built from with_tables(), so the tables exist before the writer gets the
    // database. This leans on the order of the members, dir_, db_, then writer_: moving writer_ up
    // would create the schema on a database not yet opened.
    ProgramTable()
        : db_(dir_.file("p.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
          writer_(with_tables()) {}

    // Stores text against the texts with these ids; its row.
    ProgramRow add(const std::string& text, const std::vector<std::int64_t>& bases) {
        std::vector<const KnownText*> candidates;
        for (const std::int64_t id : bases) {
            // at() throws for an id that was not added through this table. The pointers stay good
            // when known_ grows, as an unordered_map does not move its elements.
            candidates.push_back(&known_.at(id));
        }
        // Ids run 1, 2, 3 in the order of the calls; tests with fixed ids in their SQL rely on it.
        ProgramRow row = encode_program(next_id_++, program_hash(text), text, candidates);
        writer_.insert(row);
        // The whole text is kept here even when the row holds only a difference, so later texts
        // can be encoded against it without a read.
        known_[row.id] = {row.id, row.depth, std::make_shared<const std::string>(text)};
        return row;
    }

    Database& db() { return db_; }

private:
    Database& with_tables() {
        create_session_schema(db_, {default_pop_params(), std::nullopt});
        return db_;
    }

    ScratchDir dir_;
    Database db_;
    ProgramWriter writer_;
    std::unordered_map<std::int64_t, KnownText> known_;
    std::int64_t next_id_ = 1;
};

const std::string kParentA = " ( BLOCK  ( FWD_10 )  ( REPEAT_3  ( RIGHT_90 )  ( FWD_20 )  ) "
                             " ( LEFT_45 )  ( FWD_5 )  ) ";
const std::string kParentB = " ( REPEAT_2  ( PEN_UP )  ( BLOCK  ( RED_UP )  ( FWD_40 )  "
                             "( RIGHT_1 )  )  ) ";

// A's REPEAT_3 subtree swapped for B's BLOCK subtree: the middle is in B.
const std::string kCrossed = " ( BLOCK  ( FWD_10 ) ( BLOCK  ( RED_UP )  ( FWD_40 )  "
                             "( RIGHT_1 )  )  ( LEFT_45 )  ( FWD_5 )  ) ";

TEST(ProgramStore, ChildrenAreKeptAsDifferencesAndReadBackWhole) {
    ProgramTable table;
    const ProgramRow a = table.add(kParentA, {});
    const ProgramRow b = table.add(kParentB, {});
    EXPECT_FALSE(a.base);
    EXPECT_EQ(a.text, kParentA);
    // Outside the swapped subtree the child agrees with A at both ends, and its middle stands in
    // B, so the row needs no bytes of its own.
    const ProgramRow child = table.add(kCrossed, {a.id, b.id});
    EXPECT_EQ(child.base, a.id);
    EXPECT_EQ(child.donor, b.id);
    EXPECT_TRUE(child.text.empty());
    EXPECT_EQ(child.depth, 1);
    // A fresh subtree is in neither parent, so its bytes are kept.
    const std::string grown = " ( BLOCK  ( FWD_10 )  ( REPEAT_3  ( BLUE_DOWN )  ( LEFT_1 )  ) "
                              " ( LEFT_45 )  ( FWD_5 )  ) ";
    // The first id given becomes the base here, though A agrees with this text further in from the
    // start, past REPEAT_3.
    const ProgramRow mutated = table.add(grown, {child.id, a.id});
    EXPECT_EQ(mutated.base, child.id);
    EXPECT_FALSE(mutated.donor);
    EXPECT_LT(mutated.text.size(), grown.size() / 2);
    EXPECT_EQ(mutated.depth, 2);

    ProgramReader reader(table.db());
    // Asked for out of order and with one id twice: the answers come in the order of the request,
    // one for each entry.
    const auto texts = reader.texts({mutated.id, a.id, child.id, mutated.id, b.id});
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(*texts[0], grown);
    EXPECT_EQ(*texts[1], kParentA);
    EXPECT_EQ(*texts[2], kCrossed);
    EXPECT_EQ(*texts[3], grown);
    EXPECT_EQ(*texts[4], kParentB);
}

// A middle is taken from the first place it starts in the donor, however
// often the donor repeats it or the bytes it starts with.
TEST(ProgramStore, AMiddleIsTakenFromItsFirstPlaceInTheDonor) {
    const auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += text;
        }
        return out;
    };
    // 1000 bytes for either side of the middle, the same in base and child, so the two agree on
    // far more than they differ in.
    const std::string outside = times(" ( FWD_10 )  ( LEFT_45 ) ", 40);
    const std::string subtree = " ( BLOCK  ( RED_UP )  ( RIGHT_1 )  ( PEN_UP ) ) ";
    const std::string shortish = " ( REPEAT_2  ( RED_UP )  ( BLUE_DOWN ) ) ";
    const std::string long_middle = " ( REPEAT_9 " + times(subtree, 12) + " ) ";
    // The long middle has 591 bytes, so these 300 are a little over half of it: a start that
    // matches this far without being the whole.
    const std::string lead = long_middle.substr(0, 300);
    // Forty RED_UP subtrees and a PEN_UP. The donor has 45 before its PEN_UP, so a try at its
    // first subtree fails only near the end, and the match begins at the sixth.
    const std::string runs = times(" ( RED_UP ) ", 40) + " ( PEN_UP ) ";
    struct Case {
        const char* name;
        std::string middle;
        std::string donor;
        bool taken;
    };
    const Case cases[] = {
        {"a short middle, twice", shortish,
         " ( BLOCK " + shortish + " ( PEN_UP ) " + shortish + " ) ", true},
        {"a long middle, twice", long_middle,
         " ( BLOCK " + long_middle + " ( PEN_UP ) " + long_middle + " ) ", true},
        {"its first bytes, often, before it", long_middle,
         " ( BLOCK " + times(lead + " ( PEN_UP ) ", 7) + long_middle + " ) ", true},
        {"its first bytes, twice, before it", long_middle,
         " ( BLOCK " + times(lead + " ( PEN_UP ) ", 2) + long_middle + " ) ", true},
        {"runs that start it again and again", runs, times(" ( RED_UP ) ", 45) + " ( PEN_UP ) ",
         true},
        {"at the donor's very end", long_middle, " ( BLOCK  ( PEN_UP ) " + long_middle, true},
        {"its first bytes but never all of it", long_middle,
         " ( BLOCK " + times(lead + " ( PEN_UP ) ", 7) + " ) ", false},
        {"a donor shorter than it", long_middle, lead, false},
    };
    for (const Case& c : cases) {
        ProgramTable table;
        const std::string base_text = outside + " ( FWD_1 ) " + outside;
        const std::string child = outside + c.middle + outside;
        const ProgramRow base = table.add(base_text, {});
        const ProgramRow donor = table.add(c.donor, {});
        const ProgramRow row = table.add(child, {base.id, donor.id});
        ASSERT_EQ(row.base, base.id) << c.name;
        // What lies between the bytes shared with the base at either end. It can be shorter than
        // c.middle, because the opening " ( " and closing " ) " also stand in the base's ( FWD_1
        // ); that takes 6 bytes off, within the 8 allowed below.
        const std::string middle =
            child.substr(static_cast<std::size_t>(row.head), child.size() - row.head - row.tail);
        ASSERT_GE(middle.size() + 8, c.middle.size()) << c.name;
        ASSERT_EQ(base_text.find(middle), std::string::npos) << c.name;
        if (c.taken) {
            EXPECT_EQ(row.donor, donor.id) << c.name;
            EXPECT_EQ(row.donor_at, static_cast<std::int64_t>(c.donor.find(middle))) << c.name;
            EXPECT_TRUE(row.text.empty()) << c.name;
        } else {
            EXPECT_FALSE(row.donor) << c.name;
            EXPECT_EQ(row.text, middle) << c.name;
        }
        ProgramReader reader(table.db());
        EXPECT_EQ(*reader.texts({row.id}).front(), child) << c.name;
    }
}

TEST(ProgramStore, LongChainsAreCutByAWholeText) {
    ProgramTable table;
    std::mt19937 rng(7);
    std::string text = kParentA;
    std::int64_t last = table.add(text, {}).id;
    std::vector<std::pair<std::int64_t, std::string>> all{{last, text}};
    int whole = 0;
    for (int step = 0; step < 3 * kMaxChain; ++step) {
        // One small change somewhere inside, as a mutation makes.
        text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng),
                    " ( FWD_" + std::to_string(step) + " ) ");
        // With the text before it as the only candidate, each row goes one deeper until the limit
        // forces a whole text.
        const ProgramRow row = table.add(text, {last});
        EXPECT_LE(row.depth, kMaxChain);
        whole += row.base ? 0 : 1;
        last = row.id;
        all.emplace_back(last, text);
    }
    // A whole text comes after every kMaxChain differences in a row. If the limit were 4, the 12
    // steps would give whole texts at steps 5 and 10. The first text, added before the loop, is
    // not counted.
    EXPECT_EQ(whole, 2);
    ProgramReader reader(table.db());
    std::vector<std::int64_t> ids;
    for (const auto& entry : all) {
        ids.push_back(entry.first);
    }
    const auto texts = reader.texts(ids);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(*texts[i], all[i].second) << "program " << all[i].first;
    }
}

TEST(ProgramStore, RowsThatDoNotAddUpAreRefusedByNumber) {
    struct Case {
        const char* name;
        const char* change;
    };
    // Row 3 leans on row 1 as its base and row 2 as its donor. Two of the changes hit row 1, and
    // reading row 3 must still notice.
    const Case cases[] = {
        {"base after itself", "UPDATE program SET base = 9 WHERE id = 3"},
        {"base is itself", "UPDATE program SET base = 3 WHERE id = 3"},
        {"head past the base", "UPDATE program SET head = 100000 WHERE id = 3"},
        {"negative tail", "UPDATE program SET tail = -5 WHERE id = 3"},
        {"donor past its end", "UPDATE program SET donor_at = 100000 WHERE id = 3"},
        {"length too long", "UPDATE program SET length = 1000000000000 WHERE id = 3"},
        {"one byte changed", "UPDATE program SET text = ' ( FWD_11 ) ' WHERE id = 1"},
        {"missing base", "DELETE FROM program WHERE id = 1"},
    };
    for (const Case& c : cases) {
        ProgramTable table;
        const std::int64_t a = table.add(kParentA, {}).id;
        table.add(kParentB, {});
        const ProgramRow child = table.add(kCrossed, {a, 2});
        ASSERT_EQ(child.id, 3);
        ASSERT_TRUE(child.donor) << c.name;
        // Outside the try, so an error from the edit itself fails the test and is not taken for a
        // refused read.
        table.db().exec(c.change);
        ProgramReader reader(table.db());
        try {
            reader.texts({3});
            ADD_FAILURE() << c.name << ": read";
        } catch (const SqlError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("program ", 0), 0u)
                << c.name << ": " << error.what();
        }
    }
}

TEST(ProgramStore, HashesDifferForNearTexts) {
    EXPECT_NE(program_hash(kParentA), program_hash(kParentB));
    std::string changed = kParentA;
    changed[changed.size() / 2] ^= 1;
    EXPECT_NE(program_hash(kParentA), program_hash(changed));
    // A single zero byte must not hash like an empty text, so zeros at the end cannot pass for
    // mere padding.
    EXPECT_NE(program_hash(""), program_hash(std::string(1, '\0')));
    EXPECT_EQ(program_hash(kParentA), program_hash(std::string(kParentA)));
}

// One case holds a zero byte before its last bracket; its length is given by hand, or the string
// would end there and the bracket behind it would go untested.
TEST(ProgramStore, ADigestIsTheHashAndTheCountOfOpeningBrackets) {
    // Brackets at either end of a word and in the padded last one, and
    // bytes one bit away from "(" that must not count.
    const std::string cases[] = {
        "",
        "(",
        "( FWD_10 )",
        "((((((((((((((((",
        "1234567(89abcdef(g",
        std::string("\xa8)\x08(\x29\x28\x00(", 8),
        kParentA,
    };
    for (const std::string& text : cases) {
        const TextDigest digest = digest_program(text);
        EXPECT_EQ(digest.hash, program_hash(text)) << text;
        EXPECT_EQ(digest.nodes, std::count(text.begin(), text.end(), '(')) << text;
    }
}

} // namespace
