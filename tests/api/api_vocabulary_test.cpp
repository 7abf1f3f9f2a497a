// The vocabulary: element, material, decay-mode, note and quantity names.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "rpcalc_api.h"

namespace {

// Goes from number to symbol and name and back again for 1 to 110. The round trip also shows that
// no two elements share a symbol or a name, since the lookup could then return only one of them.
TEST(ApiElements, SymbolsAndNamesOfEveryElementReadBack) {
    for (int32_t z = 1; z <= 110; ++z) {
        const char *symbol = rpcalc_element_symbol(z);
        const char *name = rpcalc_element_name(z);
        // Fatal, because the pointers are passed on to the lookup and streamed into messages
        // below.
        ASSERT_NE(symbol, nullptr) << z;
        ASSERT_NE(name, nullptr) << z;
        // Reset before each lookup, so that a call which reports success without writing the
        // number can't pass on the result of the one before.
        int32_t found = -1;
        EXPECT_EQ(rpcalc_element_find(symbol, &found), RPCALC_OK) << symbol;
        EXPECT_EQ(found, z) << symbol;
        found = -1;
        EXPECT_EQ(rpcalc_element_find(name, &found), RPCALC_OK) << name;
        EXPECT_EQ(found, z) << name;
    }
    // Just outside both ends and far outside: a number without an element gives a null pointer,
    // not an empty string.
    for (int32_t z : {0, -1, 111, 1000}) {
        EXPECT_EQ(rpcalc_element_symbol(z), nullptr) << z;
        EXPECT_EQ(rpcalc_element_name(z), nullptr) << z;
    }
}

// Lookup ignores case and blanks at the ends, but not blanks inside ("C o") or near misses
// ("Cobolt"). A nuclide name such as "Co-60" is not an element either.
TEST(ApiElements, KnowsTheUsualSpellingsAndRefusesOthers) {
    struct Case {
        const char *text;
        rpcalc_status status;
        int32_t z;
    };
    const Case cases[] = {
        {"Co", RPCALC_OK, 27},
        {"co", RPCALC_OK, 27},
        {"CO", RPCALC_OK, 27},
        {"Cobalt", RPCALC_OK, 27},
        {"COBALT", RPCALC_OK, 27},
        {" Fe\t", RPCALC_OK, 26},
        {"Caesium", RPCALC_OK, 55},
        {"cesium", RPCALC_OK, 55},
        {"Aluminium", RPCALC_OK, 13},
        {"aluminum", RPCALC_OK, 13},
        {"Sulfur", RPCALC_OK, 16},
        {"sulphur", RPCALC_OK, 16},
        {"Ds", RPCALC_OK, 110},
        {"", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
        {"Xx", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
        {"Cobolt", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
        {"Rg", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
        {"Co-60", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
        {"n", RPCALC_OK, 7},
        /* nitrogen */ {"C o", RPCALC_ERROR_UNKNOWN_ELEMENT, 0},
    };
    for (const Case &c : cases) {
        int32_t z = -7;
        EXPECT_EQ(rpcalc_element_find(c.text, &z), c.status) << c.text;
        // On a refusal the caller's number must keep the -7 it was given, so the 0 in the failing
        // rows is never compared.
        EXPECT_EQ(z, c.status == RPCALC_OK ? c.z : -7) << c.text;
    }
    // Several spellings are read, but one is written: cesium and aluminum are understood, while
    // the table returns Caesium and Aluminium.
    EXPECT_STREQ(rpcalc_element_name(55), "Caesium");
    EXPECT_STREQ(rpcalc_element_name(13), "Aluminium");
    EXPECT_STREQ(rpcalc_element_name(16), "Sulfur");
    EXPECT_STREQ(rpcalc_element_symbol(27), "Co");
    int32_t z = 0;
    EXPECT_EQ(rpcalc_element_find(nullptr, &z), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_element_find("Co", nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    // Far longer than an element name. Excess length is an unknown element, without an error code
    // of its own.
    const std::string long_text(200, 'a');
    EXPECT_EQ(rpcalc_element_find(long_text.c_str(), &z), RPCALC_ERROR_UNKNOWN_ELEMENT);
}

// Walks each material's aliases from index 0 until the null pointer that ends them, and looks each
// one up again. An alias that finds another material, or stands in the table twice, fails.
TEST(ApiMaterialAliases, EveryAliasFindsItsOwnMaterial) {
    size_t count = 0;
    // The first call has no buffer and only asks for the size: it reports RPCALC_ERROR_CAPACITY
    // but still sets count, which sizes the vector for the second call.
    ASSERT_EQ(rpcalc_material_ids(nullptr, 0, &count), RPCALC_ERROR_CAPACITY);
    std::vector<int32_t> ids(count);
    ASSERT_EQ(rpcalc_material_ids(ids.data(), ids.size(), &count), RPCALC_OK);
    std::set<std::string> seen;
    int aliases = 0;
    for (int32_t id : ids)
        for (int32_t k = 0; const char *alias = rpcalc_material_alias(id, k); ++k) {
            rpcalc_material m{};
            ASSERT_EQ(rpcalc_material_find(alias, &m), RPCALC_OK) << alias;
            EXPECT_EQ(m.id, id) << alias;
            // insert() returns false in second when the text is already in the set, whichever
            // material brought it there.
            EXPECT_TRUE(seen.insert(alias).second) << alias << " names two materials";
            ++aliases;
        }
    // The loop would pass without checking anything if no material had an alias, so a minimum is
    // asked for.
    EXPECT_GT(aliases, 20);
    EXPECT_STREQ(rpcalc_material_alias(145, 0), "perspex");
    EXPECT_STREQ(rpcalc_material_alias(145, 1), "acrylic");
    // Perspex and acrylic are indices 0 and 1, so 2 is the first index past the end; the null here
    // is what stops the loop above.
    EXPECT_EQ(rpcalc_material_alias(145, 2), nullptr);
    EXPECT_EQ(rpcalc_material_alias(82, 0), nullptr); // an element has no alias
    EXPECT_EQ(rpcalc_material_alias(145, -1), nullptr);
    EXPECT_EQ(rpcalc_material_alias(999, 0), nullptr);
}

// Names are matched in any case, symbols only as written: "CAESIUM" finds 55, but "pb" finds
// nothing where "Pb" finds 82. Neptunium is an element to rpcalc_element_find, yet has no
// material.
TEST(ApiMaterialFind, TakesTheOtherSpellingsOfElementNamesButNotSymbolsInAnotherCase) {
    struct Case {
        const char *text;
        int32_t id; // 0: unknown
    };
    const Case cases[] = {{"aluminum", 13}, {"Aluminium", 13}, {"cesium", 55}, {"CAESIUM", 55},
                          {"sulphur", 16},  {"Pb", 82},        {"pb", 0},      {"CO", 0},
                          {"neptunium", 0}, {"Np", 0}};
    for (const Case &c : cases) {
        rpcalc_material m{};
        const rpcalc_status status = rpcalc_material_find(c.text, &m);
        if (c.id == 0) {
            EXPECT_EQ(status, RPCALC_ERROR_UNKNOWN_MATERIAL) << c.text;
        } else {
            ASSERT_EQ(status, RPCALC_OK) << c.text;
            EXPECT_EQ(m.id, c.id) << c.text;
        }
    }
}

// The cast matters where char is signed: byte 0xCE would be -50 there and pass as ASCII, while as
// unsigned char it is 206 and is caught. An empty text counts as ASCII.
bool ascii_only(const char *text) {
    for (const char *p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) > 127) return false;
    return true;
}

// Codes 1 to 20 each need a symbol, an ASCII form and words. Only the symbol may hold other
// characters, and only the words are required to differ between codes.
TEST(ApiDecayModes, EveryCodeHasThreeNamesAndTheAsciiOnesAreAscii) {
    std::set<std::string> words;
    for (int32_t code = 1; code <= 20; ++code) {
        const char *symbol = rpcalc_decay_mode_name(code, RPCALC_MODE_SYMBOL);
        const char *ascii = rpcalc_decay_mode_name(code, RPCALC_MODE_ASCII);
        const char *text = rpcalc_decay_mode_name(code, RPCALC_MODE_WORDS);
        // All three pointers are tested first, because strlen and ascii_only below read them
        // unguarded.
        ASSERT_TRUE(symbol && ascii && text) << code;
        EXPECT_GT(std::strlen(symbol), 0u) << code;
        EXPECT_TRUE(ascii_only(ascii)) << code;
        EXPECT_TRUE(ascii_only(text)) << code;
        EXPECT_TRUE(words.insert(text).second) << text;
    }
    // The UTF-8 bytes of a Greek beta and a true minus sign, two characters in five bytes; the
    // ASCII form of the same code uses the letters and a hyphen.
    EXPECT_STREQ(rpcalc_decay_mode_name(7, RPCALC_MODE_SYMBOL), "\xCE\xB2\xE2\x88\x92");
    EXPECT_STREQ(rpcalc_decay_mode_name(7, RPCALC_MODE_ASCII), "beta-");
    EXPECT_STREQ(rpcalc_decay_mode_name(2, RPCALC_MODE_WORDS), "alpha decay");
    EXPECT_STREQ(rpcalc_decay_mode_name(4, RPCALC_MODE_SYMBOL), "IT");
    for (int32_t code : {0, -1, 21})
        EXPECT_EQ(rpcalc_decay_mode_name(code, RPCALC_MODE_ASCII), nullptr) << code;
    // Code 7 is valid, as shown above, so the null pointer here is due to the style alone.
    for (int32_t style : {-1, 3})
        EXPECT_EQ(rpcalc_decay_mode_name(7, style), nullptr) << style;
}

// Notes are looked up one bit at a time, and each text has to be distinct, so that two notes on
// one result can be told apart.
TEST(ApiNotes, EachBitHasItsOwnSentence) {
    std::set<std::string> texts;
    const uint32_t bits[] = {RPCALC_NOTE_PAST_FIT_DEPTH,          RPCALC_NOTE_BELOW_BUILDUP_TABLE,
                             RPCALC_NOTE_ABOVE_BUILDUP_TABLE,     RPCALC_NOTE_SUSPECT_BUILDUP_ROW,
                             RPCALC_NOTE_BELOW_ATTENUATION_TABLE, RPCALC_NOTE_CUTOFF_LEAVES_OUT,
                             RPCALC_NOTE_KERMA_FROM_FIT,          RPCALC_NOTE_EQUIVALENT_Z_HELD,
                             RPCALC_NOTE_PAST_CALLER_TABLE};
    for (uint32_t bit : bits) {
        const char *text = rpcalc_note_text(bit);
        ASSERT_NE(text, nullptr) << bit;
        EXPECT_TRUE(texts.insert(text).second) << text;
        // The sentence comes without its full stop. The index is that of the last character, so a
        // text must hold at least one.
        EXPECT_NE(text[std::strlen(text) - 1], '.') << text;
    }
    // No bit, two bits at once, a single bit that stands for no note, and others with the top bit
    // set: a combined value is refused, not answered with the text of one of its bits.
    for (uint32_t value : {0u, 3u, 512u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(rpcalc_note_text(value), nullptr) << value;
}

// Each quantity has a key, a name and a label, and the one lookup must take all three back to the
// same number.
TEST(ApiQuantities, KeysLabelsAndNamesFindTheirQuantity) {
    for (int32_t q = RPCALC_AIR_KERMA; q <= RPCALC_TISSUE_KERMA; ++q)
        for (const char *text :
             {rpcalc_quantity_key(q), rpcalc_quantity_name(q), rpcalc_quantity_label(q)}) {
            ASSERT_NE(text, nullptr) << q;
            int32_t found = -1;
            EXPECT_EQ(rpcalc_quantity_find(text, &found), RPCALC_OK) << text;
            EXPECT_EQ(found, q) << text;
        }
    // The text functions return null outside 0 to 5, but the rate kind is a bit mask and returns
    // 0, which is no kind at all.
    for (int32_t q : {-1, 6})
        EXPECT_TRUE(rpcalc_quantity_key(q) == nullptr && rpcalc_quantity_name(q) == nullptr &&
                    rpcalc_quantity_label(q) == nullptr && rpcalc_quantity_unit(q) == nullptr &&
                    rpcalc_quantity_rate_kind(q) == 0)
            << q;
}

// Case and much of the punctuation don't matter to the lookup: "H*(10)", "h*10" and "h10" are all
// quantity 1. The start of a name is not enough, so "h" alone is unknown, and so is a text of
// punctuation only.
TEST(ApiQuantities, AliasesAndUnits) {
    struct Case {
        const char *text;
        int32_t quantity; // -1: unknown
    };
    const Case cases[] = {
        {"H*(10)", 1},
        {"h*10", 1},
        {"hstar10", 1},
        {"h10", 1},
        {"Ambient", 1},
        {"air-kerma", 0},
        {"air_kerma", 0},
        {"Air kerma", 0},
        {"kerma", 0},
        {"E(AP)", 2},
        {"effective_ap", 2},
        {"effective-iso", 3},
        {"E(ISO)", 3},
        {"exposure", 4},
        {"tissue-kerma", 5},
        {"tissue_kerma", 5},
        {"soft-tissue kerma", 5},
        {"dose", -1},
        {"", -1},
        {"h", -1},
        {"***", -1},
    };
    for (const Case &c : cases) {
        int32_t found = -7;
        const rpcalc_status status = rpcalc_quantity_find(c.text, &found);
        EXPECT_EQ(status, c.quantity >= 0 ? RPCALC_OK : RPCALC_ERROR_UNKNOWN_NAME) << c.text;
        // An unknown name must leave the caller's number at -7, so a result is only meaningful
        // after RPCALC_OK.
        EXPECT_EQ(found, c.quantity >= 0 ? c.quantity : -7) << c.text;
    }
    int32_t found = 0;
    EXPECT_EQ(rpcalc_quantity_find(nullptr, &found), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_quantity_find("h10", nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    const std::string long_text(500, 'h');
    EXPECT_EQ(rpcalc_quantity_find(long_text.c_str(), &found), RPCALC_ERROR_UNKNOWN_NAME);

    // Kerma is Gy/h, the dose equivalents and effective doses Sv/h, exposure
    // R/h; "1 <unit>" of each reads as the rate kind of its quantity.
    const char *units[] = {"Gy/h", "Sv/h", "Sv/h", "Sv/h", "R/h", "Gy/h"};
    // The units array is indexed by the quantity's number, so its order must follow the constants
    // from RPCALC_AIR_KERMA to RPCALC_TISSUE_KERMA.
    for (int32_t q = RPCALC_AIR_KERMA; q <= RPCALC_TISSUE_KERMA; ++q) {
        EXPECT_STREQ(rpcalc_quantity_unit(q), units[q]) << q;
        const std::string text = std::string("1 ") + units[q];
        rpcalc_value value{};
        // The mask takes in all the dose-rate kinds, Sv/h, Gy/h and R/h alike. The value then
        // comes back with the single kind that its unit belongs to, which the next check compares
        // with the quantity's own.
        ASSERT_EQ(rpcalc_parse_value(text.c_str(), RPCALC_VALUE_DOSE_RATE, &value), RPCALC_OK);
        EXPECT_EQ(static_cast<uint32_t>(value.kind), rpcalc_quantity_rate_kind(q)) << q;
        EXPECT_STREQ(value.unit, units[q]);
    }
}

} // namespace
