// Nuclide names to keys and back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

// Reads nuclide names into keys, writes keys as names and checks that the two directions agree.
// The table of name cases drives a parameterised test of the parser, and its key is compared for
// an unknown nuclide as well as for a good name. Further tests cover the writer's spelling, null
// arguments, buffer sizes and refused keys. The last one walks the whole range of keys, takes
// HALFLIFE as the separate word on which nuclides exist and sends each written name back through
// the parser. Outputs are often preset to odd values so that a failed call that writes them is
// noticed.
struct NameCase {
    const char *text;
    rpcalc_status status;
    rpcalc_nuclide key; // when status is RPCALC_OK
};

// The forms people write, and the ways a name can be wrong.
const NameCase NAME_CASES[] = {
    {"Co-60", RPCALC_OK, {27, 60, 0}},
    {"Co60", RPCALC_OK, {27, 60, 0}},
    {"co60", RPCALC_OK, {27, 60, 0}},
    {"co-60", RPCALC_OK, {27, 60, 0}},
    {"CO-60", RPCALC_OK, {27, 60, 0}},
    {"60Co", RPCALC_OK, {27, 60, 0}},
    {"Tc-99m", RPCALC_OK, {43, 99, 1}},
    {"Tc99M", RPCALC_OK, {43, 99, 1}},
    {"99mTc", RPCALC_OK, {43, 99, 1}},
    {"Am-242m", RPCALC_OK, {95, 242, 1}},
    {"Am-242m1", RPCALC_OK, {95, 242, 1}},
    {"Am-242n", RPCALC_OK, {95, 242, 2}},
    {"Am-242m2", RPCALC_OK, {95, 242, 2}},
    {"242nAm", RPCALC_OK, {95, 242, 2}},
    {"Ba-137m", RPCALC_OK, {56, 137, 1}},
    {"U-238", RPCALC_OK, {92, 238, 0}},
    {"H-3", RPCALC_OK, {1, 3, 0}},
    {"Cf-252", RPCALC_OK, {98, 252, 0}},
    {"Mt-266", RPCALC_OK, {109, 266, 0}},
    {"266Mt", RPCALC_OK, {109, 266, 0}}, // "Mt", not an isomer mark and "t"
    {"266mMt", RPCALC_OK, {109, 266, 1}},
    {"n", RPCALC_OK, {0, 1, 0}},
    // Element names, both spellings where English has two, and spaces.
    {"Cobalt-60", RPCALC_OK, {27, 60, 0}},
    {"cobalt 60", RPCALC_OK, {27, 60, 0}},
    {"COBALT60", RPCALC_OK, {27, 60, 0}},
    {"Co 60", RPCALC_OK, {27, 60, 0}},
    {"Co - 60", RPCALC_OK, {27, 60, 0}},
    {"Co-60 ", RPCALC_OK, {27, 60, 0}},
    {"\t Co-60", RPCALC_OK, {27, 60, 0}},
    {"60-Co", RPCALC_OK, {27, 60, 0}},
    {"60 Co", RPCALC_OK, {27, 60, 0}},
    {"Caesium-137", RPCALC_OK, {55, 137, 0}},
    {"Cesium-137", RPCALC_OK, {55, 137, 0}},
    {"aluminium-26", RPCALC_OK, {13, 26, 0}},
    {"Aluminum-26", RPCALC_OK, {13, 26, 0}},
    {"Sulphur-35", RPCALC_OK, {16, 35, 0}},
    {"sulfur-35", RPCALC_OK, {16, 35, 0}},
    {"Technetium-99m", RPCALC_OK, {43, 99, 1}},
    {"99m-Tc", RPCALC_OK, {43, 99, 1}},
    {"99m Tc", RPCALC_OK, {43, 99, 1}},
    {"99M-tc", RPCALC_OK, {43, 99, 1}}, // before a separator the mark is plain
    {"Sb-126m2", RPCALC_OK, {51, 126, 2}},
    {"Sb-124n", RPCALC_OK, {51, 124, 2}},
    {"Meitnerium-266", RPCALC_OK, {109, 266, 0}},
    {" n ", RPCALC_OK, {0, 1, 0}},
    {"", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"60", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co--60", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"   ", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-60 m", RPCALC_ERROR_NAME_SYNTAX, {}}, // the mark follows the number
    {"Co 6 0", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co- -60", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"60 m Co", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Cobalt", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-60-", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co_60", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-60x", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-60m3", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Co-6.0", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"60Co-", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"N", RPCALC_ERROR_NAME_SYNTAX, {}},
    {"Xx-60", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"Cobolt-60", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"Roentgenium-272", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"Neutron-1", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"Nn-1", RPCALC_ERROR_UNKNOWN_ELEMENT, {}}, // the neutron is "n"
    {"Rg-272", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"99mtc", RPCALC_ERROR_UNKNOWN_ELEMENT, {}},
    {"Co-99", RPCALC_ERROR_UNKNOWN_NUCLIDE, {27, 99, 0}},
    {"Co-60n", RPCALC_ERROR_UNKNOWN_NUCLIDE, {27, 60, 2}},
    {"Co-0", RPCALC_ERROR_UNKNOWN_NUCLIDE, {27, 0, 0}},
    {"Co-999", RPCALC_ERROR_UNKNOWN_NUCLIDE, {27, 999, 0}},
    {"Co-0060", RPCALC_ERROR_UNKNOWN_NUCLIDE, {27, 0, 0}},
    {"Ds-270", RPCALC_ERROR_UNKNOWN_NUCLIDE, {110, 270, 0}}, // the fission sink's key
};

// Empty because it just carries the parameter type. The cases need no shared setup.
class ApiNameParse : public testing::TestWithParam<NameCase> {};

TEST_P(ApiNameParse, ReadsTheKeyOrNamesTheFault) {
    const NameCase &c = GetParam();
    // No name in the table spells these numbers, so they survive only if the parser leaves the key
    // alone. That is required for syntax errors and unknown elements: "Xx-60" keeps all three at
    // -7, while "Co-99" yields {27, 99, 0} along with its error.
    const rpcalc_nuclide untouched{-7, -7, -7};
    rpcalc_nuclide key = untouched;
    EXPECT_EQ(rpcalc_nuclide_parse(c.text, &key), c.status) << c.text;
    // An unknown nuclide's name still gives the key it spells.
    const rpcalc_nuclide expected =
        c.status == RPCALC_OK || c.status == RPCALC_ERROR_UNKNOWN_NUCLIDE ? c.key : untouched;
    // The fields are compared one by one, which also tells which part of the key was misread.
    EXPECT_EQ(key.z, expected.z) << c.text;
    EXPECT_EQ(key.a, expected.a) << c.text;
    EXPECT_EQ(key.state, expected.state) << c.text;
}

// Makes a separate test of each row, so one misread name does not keep the rest from running.
INSTANTIATE_TEST_SUITE_P(Cases, ApiNameParse, testing::ValuesIn(NAME_CASES));

TEST(ApiNames, ALongTextIsNoNameAndIsReadOnlyUpToItsLimit) {
    // At most 31 characters are read before the NUL.
    std::string text = "Co-60";
    // Gives 45 characters, past the limit of 31. The result is a syntax error, not the unknown
    // nuclide that a merely impossible mass such as "Co-999" gives.
    text.append(40, '0');
    rpcalc_nuclide key{};
    EXPECT_EQ(rpcalc_nuclide_parse(text.c_str(), &key), RPCALC_ERROR_NAME_SYNTAX);
}

TEST(ApiNames, NullArgumentsAreRefused) {
    rpcalc_nuclide key{};
    EXPECT_EQ(rpcalc_nuclide_parse(nullptr, &key), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_nuclide_parse("Co-60", nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    size_t length = 0;
    // A null buffer is an error here because the capacity says 4. With capacity 0 the same null
    // pointer is a valid size query, as the short buffer test shows.
    EXPECT_EQ(rpcalc_nuclide_name({27, 60, 0}, nullptr, 4, &length), RPCALC_ERROR_NULL_ARGUMENT);
    char name[RPCALC_NAME_CAPACITY];
    // The length is required even when the buffer is large enough for the name.
    EXPECT_EQ(rpcalc_nuclide_name({27, 60, 0}, name, sizeof name, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
}

struct NamedKey {
    rpcalc_nuclide key;
    const char *name;
};

TEST(ApiNames, WritesTheUsualForms) {
    const NamedKey cases[] = {{{27, 60, 0}, "Co-60"},    {{43, 99, 1}, "Tc-99m"},
                              {{95, 242, 2}, "Am-242n"}, {{0, 1, 0}, "n"},
                              {{1, 3, 0}, "H-3"},        {{109, 266, 1}, "Mt-266m"}};
    for (const NamedKey &c : cases) {
        char name[RPCALC_NAME_CAPACITY];
        // Preset to a length that none of the names has, so it must have been written by the call.
        size_t length = 99;
        ASSERT_EQ(rpcalc_nuclide_name(c.key, name, sizeof name, &length), RPCALC_OK) << c.name;
        EXPECT_STREQ(name, c.name);
        // On success the length leaves out the NUL: 6 for "Tc-99m". When the buffer is too small
        // the same argument gives the size needed, NUL included, which is 7 for that name.
        EXPECT_EQ(length, std::strlen(c.name));
    }
}

TEST(ApiNames, KeysThatNameNoNuclideAreRefused) {
    // Several keys lie just outside the ranges: element -1 and 111, mass 0 and 271, state 3.
    // Others are inside them but name nothing, such as {27, 99, 0}, {0, 2, 0} and the fission sink
    // {110, 270, 0}.
    const rpcalc_nuclide keys[] = {{0, 0, 0},   {110, 270, 0}, {27, 60, 3}, {27, 99, 0},
                                   {-1, 60, 0}, {111, 272, 0}, {27, 0, 0},  {27, 271, 0},
                                   {0, 1, 1},   {0, 2, 0}};
    for (const rpcalc_nuclide &key : keys) {
        // A refused key must leave both outputs as they were, so a caller cannot count on finding
        // an empty string after an error.
        char name[RPCALC_NAME_CAPACITY] = "unchanged";
        size_t length = 99;
        EXPECT_EQ(rpcalc_nuclide_name(key, name, sizeof name, &length),
                  RPCALC_ERROR_UNKNOWN_NUCLIDE)
            << key.z << " " << key.a << " " << key.state;
        EXPECT_STREQ(name, "unchanged");
        EXPECT_EQ(length, 99u);
    }
}

TEST(ApiNames, AShortBufferGetsTheSizeNeededAndNothingWritten) {
    // "Tc-99m" needs 7 chars with its NUL.
    for (size_t capacity : {size_t{0}, size_t{1}, size_t{6}}) {
        char name[8];
        // Fills the buffer with a character that occurs in no name, so a single stray byte or NUL
        // would show.
        std::memset(name, '#', sizeof name);
        size_t length = 0;
        // Capacity 0 goes with a null buffer, the usual way to ask for the size. Capacity 6 is the
        // near miss, with room for the letters but not for the NUL.
        EXPECT_EQ(rpcalc_nuclide_name({43, 99, 1}, capacity ? name : nullptr, capacity, &length),
                  RPCALC_ERROR_CAPACITY);
        EXPECT_EQ(length, 7u);
        // Looks at the whole buffer, because a name that does not fit is not to be cut short but
        // left out altogether.
        for (char c : name)
            EXPECT_EQ(c, '#');
    }
    char name[8];
    std::memset(name, '#', sizeof name);
    size_t length = 0;
    // A capacity of 7 is an exact fit and must succeed, which guards against asking for one char
    // too many. The byte after it has to keep its filler.
    ASSERT_EQ(rpcalc_nuclide_name({43, 99, 1}, name, 7, &length), RPCALC_OK);
    EXPECT_STREQ(name, "Tc-99m");
    EXPECT_EQ(name[7], '#');
}

// Every nuclide of the tables: its name reads back as its key, fits the
// documented capacity, and names of different keys differ.
TEST(ApiNames, EveryNuclideOfTheTablesRoundTrips) {
    int seen = 0;
    // The bounds are the largest element, mass and state used here, and they give 111 * 270 * 3 =
    // 89,910 keys, most of which name no nuclide.
    for (int Z = 0; Z <= 110; ++Z)
        for (int A = 1; A <= 270; ++A)
            for (int state = 0; state <= 2; ++state) {
                const rpcalc_nuclide key{Z, A, state};
                char name[RPCALC_NAME_CAPACITY];
                size_t length = 0;
                const rpcalc_status status = rpcalc_nuclide_name(key, name, sizeof name, &length);
                // The interface knows what the tables hold, the neutron
                // included and the fission sink excluded.
                const bool in_tables =
                    (Z == 0 && A == 1 && state == 0) ||
                    (Z >= 1 && HALFLIFE(Z, A, state) != -2.0 && !(Z == 110 && A == 270));
                // Compares both ways, so it fails for a nuclide of the tables that gets no name as
                // well as for a name given to a key they lack. HALFLIFE answers -2.0 for a key it
                // does not hold, and it is not asked about element 0, where the neutron is settled
                // by the first condition.
                ASSERT_EQ(status == RPCALC_OK, in_tables) << Z << " " << A << " " << state;
                if (!in_tables) continue;
                ++seen;
                rpcalc_nuclide back{};
                // Reading back to the same key also proves that names differ: two keys written
                // alike could not both come back as themselves.
                ASSERT_EQ(rpcalc_nuclide_parse(name, &back), RPCALC_OK) << name;
                EXPECT_EQ(back.z, Z) << name;
                EXPECT_EQ(back.a, A) << name;
                EXPECT_EQ(back.state, state) << name;
            }
    // Guards against an empty pass: if the tables and the interface both denied nearly every key,
    // the comparisons above would agree and little would have been tested.
    EXPECT_GT(seen, 3000);
}

} // namespace
