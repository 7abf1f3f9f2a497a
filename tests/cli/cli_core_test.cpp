// Unit tests of the tool's parts that do not call the library: units, names,
// arguments, tables, buildup files and result-code words.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "arguments.h"
#include "buildup_table.h"
#include "calendar_dates.h"
#include "cli_error.h"
#include "library_errors.h"
#include "material_names.h"
#include "nuclide_names.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

using namespace rpcalc::cli;

namespace {

// ---- dates -------------------------------------------------------------------

// Seconds since 1970-01-01 00:00 UTC, counted from days of known dates: 2019
// began 17897 days after 1970 (49 years, 12 of them leap years).
constexpr double DAY = 86400;

// parse_date returns an optional with three outcomes: a time, no value for a text that isn't in
// date form, such as "30d", and UsageError for one in date form that names no real day, such as
// 2019-02-29.
TEST(Dates, ReadAsTheirMidnightUtc) {
    EXPECT_EQ(parse_date("1970-01-01"), 0.0);
    EXPECT_EQ(parse_date("2019-01-01"), 17897 * DAY);
    // 365 days of 2019, then 31 of January and 29 of February 2020.
    EXPECT_EQ(parse_date("2020-03-01"), (17897 + 365 + 60) * DAY); // past 29 February
    EXPECT_EQ(parse_date("1969-12-31"), -DAY);
    EXPECT_FALSE(parse_date("30d").has_value());
    EXPECT_FALSE(parse_date("0").has_value());
    EXPECT_THROW(parse_date("2019-02-29"), UsageError);
}

// One option takes either form. A duration counts from the start and needs no reference; a date is
// turned into the seconds between it and the reference, so 2019-01-31 after 2019-01-01 is 30 days.
TEST(Dates, TimeOptionsTakeDurationsOrDatesAfterTheReference) {
    const double reference = 17897 * DAY;
    // A bare 0 needs no unit, as zero is the same in all of them.
    EXPECT_EQ(parse_time_after("0", "to", std::nullopt), 0.0);
    EXPECT_EQ(parse_time_after("2d", "to", std::nullopt), 2 * DAY);
    EXPECT_EQ(parse_time_after("2019-01-31", "to", reference), 30 * DAY);
    // Without a reference a date can't be turned into a duration, so it is refused and not counted
    // from 1970.
    EXPECT_THROW(parse_time_after("2019-01-31", "to", std::nullopt), UsageError);
    EXPECT_THROW(parse_time_after("2018-12-31", "to", reference), UsageError);
    // The last argument allows dates before the reference, which then give a negative time; the
    // same call without it is refused in the line above.
    EXPECT_EQ(parse_time_after("2018-12-31", "to", reference, true), -DAY);
}

TEST(Dates, WrittenToTheMinuteWhereNotAWholeDay) {
    EXPECT_EQ(format_date(0), "1970-01-01");
    EXPECT_EQ(format_date(17897 * DAY), "2019-01-01");
    // Day 245 after 1 January 2019 is 3 September, and 0.2 of a day is 4.8 hours, or 04:48.
    EXPECT_EQ(format_date(17897 * DAY + 245.2 * DAY), "2019-09-03 04:48 UTC");
    // Times before 1970 must round down to the day they fall in: half a day before the start is
    // noon on 31 December, not on 1 January.
    EXPECT_EQ(format_date(-DAY / 2), "1969-12-31 12:00 UTC");
    EXPECT_EQ(format_date(17897 * DAY - 10), "2019-01-01"); // 23:59:50 rounds to the next day
    EXPECT_EQ(format_date(17897 * DAY + 59 * DAY), "2019-03-01");
}

// ---- units -------------------------------------------------------------------

struct QuantityCase {
    const char *text;
    // Units are looked up only within this dimension, so the same text can be right for one and
    // refused for another.
    Dimension dimension;
    double expected; // in s, eV, g, Bq, Sv/h, Sv, cm, g/cm3
};

// GoogleTest finds this overload through the type's namespace and uses it to show a failing
// parameter as its text; without it the struct would be printed as raw bytes.
void PrintTo(const QuantityCase &c, std::ostream *os) {
    *os << c.text;
}

// An empty fixture: the cases are independent and share nothing but the parameter type.
class ParseQuantity : public ::testing::TestWithParam<QuantityCase> {};

// The tolerance is relative, so the same test serves values from 5e-6 g to 1e12 Bq. It would
// demand an exact match for an expected 0, which this table doesn't contain.
TEST_P(ParseQuantity, GivesTheLibraryUnit) {
    const QuantityCase &c = GetParam();
    EXPECT_NEAR(parse_quantity(c.text, c.dimension), c.expected, std::fabs(c.expected) * 1e-12)
        << c.text;
}

// Expected values from the unit definitions: 1 y = 365.25 d, 1 Ci = 3.7e10 Bq.
INSTANTIATE_TEST_SUITE_P(
    EveryUnit, ParseQuantity,
    ::testing::Values(
        QuantityCase{"60s", Dimension::Time, 60}, QuantityCase{"2min", Dimension::Time, 120},
        QuantityCase{"1.5h", Dimension::Time, 5400}, QuantityCase{"2d", Dimension::Time, 172800},
        QuantityCase{"1y", Dimension::Time, 31557600},
        QuantityCase{"30y", Dimension::Time, 946728000},
        QuantityCase{"1e3 s", Dimension::Time, 1000},
        QuantityCase{" 5 d ", Dimension::Time, 432000},
        QuantityCase{"500eV", Dimension::Energy, 500},
        QuantityCase{"662keV", Dimension::Energy, 662000},
        QuantityCase{"1.25MeV", Dimension::Energy, 1.25e6},
        QuantityCase{"1mev", Dimension::Energy, 1e6}, QuantityCase{"1eV", Dimension::Energy, 1},
        QuantityCase{"2E2keV", Dimension::Energy, 2e5}, QuantityCase{"1g", Dimension::Mass, 1},
        QuantityCase{"10mg", Dimension::Mass, 0.01},
        QuantityCase{"5\xC2\xB5g", Dimension::Mass, 5e-6},
        QuantityCase{"5\xCE\xBCg", Dimension::Mass, 5e-6},
        QuantityCase{"5ug", Dimension::Mass, 5e-6}, QuantityCase{"2kg", Dimension::Mass, 2000},
        QuantityCase{"3.7e10Bq", Dimension::Activity, 3.7e10},
        QuantityCase{"2kBq", Dimension::Activity, 2e3},
        QuantityCase{"2MBq", Dimension::Activity, 2e6},
        QuantityCase{"1GBq", Dimension::Activity, 1e9},
        QuantityCase{"1TBq", Dimension::Activity, 1e12},
        QuantityCase{"1Ci", Dimension::Activity, 3.7e10},
        QuantityCase{"10mCi", Dimension::Activity, 3.7e8},
        QuantityCase{"1\xC2\xB5"
                     "Ci",
                     Dimension::Activity, 3.7e4},
        QuantityCase{"1uCi", Dimension::Activity, 3.7e4},
        QuantityCase{"1Sv/h", Dimension::DoseRate, 1},
        QuantityCase{"2mSv/h", Dimension::DoseRate, 2e-3},
        QuantityCase{"25\xC2\xB5Sv/h", Dimension::DoseRate, 25e-6},
        QuantityCase{"25uSv/h", Dimension::DoseRate, 25e-6},
        QuantityCase{"1mSv", Dimension::Dose, 1e-3}, QuantityCase{"5cm", Dimension::Length, 5},
        QuantityCase{"20mm", Dimension::Length, 2}, QuantityCase{"1m", Dimension::Length, 100},
        QuantityCase{"2300kg/m3", Dimension::Density, 2.3}));

// A text that must be refused, together with a fragment of the message. Matching a fragment leaves
// the rest of the wording free to change.
struct BadQuantityCase {
    const char *text;
    Dimension dimension;
    const char *message_part; // what the message must name
};

void PrintTo(const BadQuantityCase &c, std::ostream *os) {
    *os << c.text;
}

// Kept apart from ParseQuantity because each fixture carries one parameter type.
class BadQuantity : public ::testing::TestWithParam<BadQuantityCase> {};

// Uses try and catch where EXPECT_THROW would do for the type alone, because the message has to be
// read as well. Only UsageError is caught; another exception type fails the test.
TEST_P(BadQuantity, IsRefusedWithAHint) {
    const BadQuantityCase &c = GetParam();
    try {
        parse_quantity(c.text, c.dimension);
        // Reached only if no exception came. FAIL() records the failure and returns from the test.
        FAIL() << c.text << " was accepted";
    } catch (const UsageError &error) {
        EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
            << error.what();
    }
}

// Both the typed number and the converted one are held to the range: 1e999 can't be held by a
// double, while 1e28EBq is readable but becomes 1e46 Bq. Case counts in units, so Mg is not taken
// for mg, and a good unit of another dimension, such as g for an activity, is reported as unknown.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadQuantity,
    ::testing::Values(BadQuantityCase{"30", Dimension::Time, "has no unit"},
                      BadQuantityCase{"30yy", Dimension::Time, "unknown time unit 'yy'"},
                      BadQuantityCase{"y", Dimension::Time, "expected a number"},
                      BadQuantityCase{"", Dimension::Mass, "expected a number"},
                      BadQuantityCase{"1Mg", Dimension::Mass, "unknown mass unit 'Mg'"},
                      BadQuantityCase{"1 GBQ", Dimension::Activity, "known units: Bq"},
                      BadQuantityCase{"5g", Dimension::Activity, "unknown activity unit 'g'"},
                      BadQuantityCase{"1e999eV", Dimension::Energy, "out of range"},
                      BadQuantityCase{"-1e999g", Dimension::Mass, "out of range"},
                      BadQuantityCase{"1e-999g", Dimension::Mass, "out of range"},
                      BadQuantityCase{"1e-320s", Dimension::Time, "out of range"},
                      BadQuantityCase{"1e31Bq", Dimension::Activity, "1e30 Bq"},
                      BadQuantityCase{"1e28EBq", Dimension::Activity, "out of range"},
                      BadQuantityCase{"1e-28fg", Dimension::Mass, "1e-30 to 1e30 g"},
                      BadQuantityCase{"1e999g/cm3", Dimension::Density, "out of range"},
                      BadQuantityCase{"1Sv", Dimension::DoseRate, "unknown dose rate unit"}));

// Density is the quantity that may come without a unit. It must also be above 0, unlike the masses
// and energies below, where 0 is accepted.
TEST(Units, DensityAcceptsABareNumberAsGramsPerCubicCentimetre) {
    EXPECT_DOUBLE_EQ(parse_density("11.35"), 11.35);
    EXPECT_DOUBLE_EQ(parse_density("11.35g/cm3"), 11.35);
    EXPECT_THROW(parse_density("0"), UsageError);
    EXPECT_THROW(parse_density("-1"), UsageError);
    EXPECT_THROW(parse_density("11.35 lb"), UsageError);
}

// Numbers with and without units are finite and within 1e-30 .. 1e30 in the
// tool's units, or 0: an overflow is not taken as infinity, an underflow not
// as 0.
TEST(Units, NumbersOutsideTheAcceptedRangeAreRefused) {
    // These go through both parsers: too large or too small for a double, just outside the bounds,
    // and 1e-320, which a double can hold only as a subnormal.
    for (const char *bad : {"1e999", "-1e999", "1e31", "1e-31", "1e-999", "1e-320"}) {
        EXPECT_THROW(parse_density(bad), UsageError) << bad;
        EXPECT_THROW(parse_number(bad, "mass fraction"), UsageError) << bad;
    }
    // 1 kg/m3 is 1e-3 g/cm3, so this is 1e-34 g/cm3 and falls below the lower bound after
    // conversion.
    EXPECT_THROW(parse_density("1e-31kg/m3"), UsageError);
    // Both bounds belong to the accepted range.
    EXPECT_DOUBLE_EQ(parse_density("1e30"), 1e30);
    EXPECT_DOUBLE_EQ(parse_density("1e-30"), 1e-30);
    // Negative values are refused where they are read (the library's rule).
    EXPECT_THROW(parse_number("-1e30", "x"), OutOfRangeError);
    // The sign is refused with a unit as without one.
    EXPECT_THROW(parse_quantity("-1g", Dimension::Mass), OutOfRangeError);
    EXPECT_EQ(parse_number("0", "x"), 0.0);
    // An exponent far out of range doesn't matter when the digits are 0: this is a true zero, not
    // an underflow.
    EXPECT_EQ(parse_number("0e-999", "x"), 0.0);
    EXPECT_EQ(parse_quantity("0keV", Dimension::Energy), 0.0);
    // The typed number is below 1e-30, but the bounds apply to the converted value, and 1e-31 *
    // 1e9 is well inside them.
    EXPECT_DOUBLE_EQ(parse_quantity("1e-31GeV", Dimension::Energy), 1e-22); // 1e-22 eV
    // 1e12 * 1e18 lands on the upper bound, which is still accepted.
    EXPECT_DOUBLE_EQ(parse_quantity("1e12EBq", Dimension::Activity), 1e30);
    try {
        parse_number("1e999", "mass fraction");
        FAIL() << "1e999 was accepted";
    } catch (const UsageError &error) {
        // The whole message is compared here: it must repeat the caller's label and the text as
        // typed, then give the accepted range.
        EXPECT_STREQ(error.what(), "mass fraction '1e999' is out of range: magnitudes from "
                                   "1e-30 to 1e30 are accepted");
    }
}

// A count has to be a whole number of at least 1. The last bad value is all digits, yet too large
// for a 32-bit int, so it must be refused and not wrapped round.
TEST(Units, CountsAreWholePositiveNumbers) {
    EXPECT_EQ(parse_count("20", "--points"), 20);
    for (const char *bad : {"0", "-3", "2.5", "x", "", "99999999999"})
        EXPECT_THROW(parse_count(bad, "--points"), UsageError) << bad;
}

// The value is in the tool's own unit for the dimension, and expected is the complete text, with
// number, blank and unit.
struct FormatCase {
    double value;
    Dimension dimension;
    const char *expected;
};

void PrintTo(const FormatCase &c, std::ostream *os) {
    *os << c.expected;
}

class FormatQuantity : public ::testing::TestWithParam<FormatCase> {};

// Compares strings exactly, so digits, dropped zeros and the choice of unit are all fixed by the
// table.
TEST_P(FormatQuantity, ChoosesAFittingUnit) {
    EXPECT_EQ(format_quantity(GetParam().value, GetParam().dimension), GetParam().expected);
}

// Four significant digits with trailing zeros dropped: 41.8958 TBq becomes 41.9. The unit must
// suit the rounded number: 999960 eV would round to 1000 keV, so it is written as 1 MeV. Zero has
// no magnitude to choose by and takes the base unit, as in 0 Bq.
INSTANTIATE_TEST_SUITE_P(Values, FormatQuantity,
                         ::testing::Values(FormatCase{4.18958e13, Dimension::Activity, "41.9 TBq"},
                                           FormatCase{3.7e10, Dimension::Activity, "37 GBq"},
                                           FormatCase{0.5, Dimension::Activity, "0.5 Bq"},
                                           FormatCase{1.66344e8, Dimension::Time, "5.271 y"},
                                           FormatCase{90, Dimension::Time, "1.5 min"},
                                           FormatCase{59.9, Dimension::Time, "59.9 s"},
                                           FormatCase{86400, Dimension::Time, "1 d"},
                                           FormatCase{661657, Dimension::Energy, "661.7 keV"},
                                           FormatCase{999960, Dimension::Energy, "1 MeV"},
                                           FormatCase{1e-7, Dimension::Mass, "100 ng"},
                                           FormatCase{3.371e-4, Dimension::DoseRate,
                                                      "337.1 \xC2\xB5Sv/h"},
                                           FormatCase{0, Dimension::Activity, "0 Bq"},
                                           FormatCase{0.05, Dimension::Length, "0.5 mm"}));

// Exponents are written without a plus sign or leading zeros. The second argument is the number of
// significant digits; the third keeps trailing zeros, so that 4.18958e13 at four digits is
// 4.190e13.
TEST(Units, NumbersWriteShortExponents) {
    EXPECT_EQ(format_number(4.18958e13), "4.19e13");
    EXPECT_EQ(format_number(4.18958e13, 4, true), "4.190e13");
    EXPECT_EQ(format_number(1e6, 6), "1e6");
    EXPECT_EQ(format_number(1.2e-5, 2), "1.2e-5");
    // Written out in full, not as a rounded power of ten.
    EXPECT_EQ(format_number(12345), "12345");
    EXPECT_EQ(format_number(2.61, 4, true), "2.610");
    // Four digits are already used up before the decimal point, so no point and no zeros follow.
    EXPECT_EQ(format_number(1000, 4, true), "1000");
    EXPECT_EQ(format_number(-0.25), "-0.25");
    // Zero stays a bare 0 even when trailing zeros are to be kept.
    EXPECT_EQ(format_number(0.0, 4, true), "0");
}

TEST(Units, EveryListedUnitParsesToItsFactor) {
    // Every dimension named here is checked against its own unit list. KermaRate and ExposureRate
    // are not among the cases of ParseQuantity above, so this loop is what covers their units.
    for (Dimension d : {Dimension::Time, Dimension::Energy, Dimension::Mass, Dimension::Activity,
                        Dimension::DoseRate, Dimension::Dose, Dimension::Length, Dimension::Density,
                        Dimension::KermaRate, Dimension::ExposureRate})
        for (const Unit &unit : units_of(d)) {
            std::string text = "2";
            text += unit.name; // not "2" + string: g++ 12 -O3 warns falsely (-Wrestrict)
            // Twice the factor, so that a parser which ignored the number in front of the unit
            // would fail.
            EXPECT_DOUBLE_EQ(parse_quantity(text, d), 2 * unit.factor) << unit.name;
        }
}

// ---- nuclide names -----------------------------------------------------------

struct NuclideCase {
    const char *text;
    // The state counts excited levels as the suffix names them: 0 for none, 1 for m, 2 for n.
    // Ba-137m is therefore 56, 137, 1.
    int Z, A, state;
};

void PrintTo(const NuclideCase &c, std::ostream *os) {
    *os << c.text;
}

class ParseNuclide : public ::testing::TestWithParam<NuclideCase> {};

// Checks the three parts separately, so a failure shows whether element, mass number or state was
// misread.
TEST_P(ParseNuclide, ReadsTheKey) {
    NuclideKey key = parse_nuclide(GetParam().text);
    EXPECT_EQ(key.Z, GetParam().Z);
    EXPECT_EQ(key.A, GetParam().A);
    EXPECT_EQ(key.state, GetParam().state);
}

// The mass number may stand before or after the symbol, with or without a hyphen, and in front it
// takes its state letter along, as in 137mBa. Case is ignored and full element names are accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseNuclide,
    ::testing::Values(NuclideCase{"Co-60", 27, 60, 0}, NuclideCase{"co60", 27, 60, 0},
                      NuclideCase{"CO-60", 27, 60, 0}, NuclideCase{"60Co", 27, 60, 0},
                      NuclideCase{"Ba-137m", 56, 137, 1}, NuclideCase{"137mBa", 56, 137, 1},
                      NuclideCase{"Tc-99M", 43, 99, 1}, NuclideCase{"Am242n", 95, 242, 2},
                      NuclideCase{"H-3", 1, 3, 0}, NuclideCase{"Ds-270", 110, 270, 0},
                      NuclideCase{"Np-237", 93, 237, 0}, NuclideCase{"cobalt-60", 27, 60, 0}));

// Two kinds of fault are told apart: a well-formed name with an element nobody knows is reported
// as such, while a text of the wrong shape gets a message that shows the expected form.
TEST(NuclideNames, FaultsNameWhatWasWrong) {
    struct Bad {
        const char *text;
        const char *part;
    };
    for (Bad bad :
         {Bad{"Xx-60", "unknown element in nuclide 'Xx-60'"}, Bad{"Cobolt-60", "unknown element"},
          Bad{"Co-", "symbol-mass"}, Bad{"Co-60x", "symbol-mass"}, Bad{"", "symbol-mass"},
          Bad{"60", "symbol-mass"}, Bad{"Co-6-0", "symbol-mass"}}) {
        try {
            parse_nuclide(bad.text);
            // ADD_FAILURE() records the failure and goes on, where FAIL() would leave the test and
            // skip the texts that remain.
            ADD_FAILURE() << bad.text << " was accepted";
        } catch (const UsageError &error) {
            EXPECT_NE(std::string(error.what()).find(bad.part), std::string::npos)
                << bad.text << ": " << error.what();
        }
    }
}

// A well-formed name of a nuclide the tables lack gives the key it spells,
// so that the command can say which nuclides of the element they hold.
TEST(NuclideNames, UnknownNuclidesGiveTheKeyTheySpell) {
    // The limits of a well-formed name: a mass number of 0 and one of four digits are refused as
    // they are read, whereas 271 is passed on.
    EXPECT_THROW(parse_nuclide("Co-0"), UsageError);
    EXPECT_THROW(parse_nuclide("Co-6000"), UsageError);
    const NuclideKey co271 = parse_nuclide("Co-271");
    EXPECT_EQ(co271.A, 271);
    // The suffix n gives state 2 directly; it doesn't depend on whether a state 1 is known.
    EXPECT_EQ(parse_nuclide("Tc-98n").state, 2);
    EXPECT_EQ(nuclide_name(co271), "Co-271");
}

// Writes a key as a name and reads it again for each element, then does the same with the
// element's full name.
TEST(NuclideNames, EverySymbolRoundTrips) {
    for (int Z = 1; Z <= ELEMENT_COUNT; ++Z) {
        // Made-up keys that need not exist in nature. They vary the mass number and run through
        // the states 0, 1 and 2: Z = 27 gives Co-55, and Z = 56 gives mass 113 in state 2.
        NuclideKey key{Z, 2 * Z + 1, Z % 3};
        NuclideKey back = parse_nuclide(nuclide_name(key));
        EXPECT_EQ(back.Z, key.Z) << nuclide_name(key);
        EXPECT_EQ(back.A, key.A);
        EXPECT_EQ(back.state, key.state);
        EXPECT_EQ(element_number(element_name(Z)), Z) << element_name(Z);
    }
}

// A code is Z * 10000 + state * 1000 + A. 561137 splits into 56, 1 and 137, which is Ba-137m;
// 952242 into 95, 2 and 242.
TEST(NuclideNames, ZasCodesDecode) {
    EXPECT_EQ(zas_name(270060), "Co-60");
    EXPECT_EQ(zas_name(561137), "Ba-137m");
    EXPECT_EQ(zas_name(952242), "Am-242n");
    // Element 0 with mass number 1 is the neutron, which is written without a mass.
    EXPECT_EQ(zas_name(1), "n");
}

// ---- material names ----------------------------------------------------------

struct MaterialCase {
    const char *text;
    // For an element the row is its atomic number, 1 to 92; the compounds have rows 120 to 154.
    int row;
};

void PrintTo(const MaterialCase &c, std::ostream *os) {
    *os << c.text;
}

class ParseMaterial : public ::testing::TestWithParam<MaterialCase> {};

// Names, symbols, aliases and row numbers typed as text all go through the one function and must
// end at the same row.
TEST_P(ParseMaterial, FindsTheRow) {
    EXPECT_EQ(parse_material(GetParam().text), GetParam().row) << GetParam().text;
}

// Case is ignored, and commas or brackets may be part of a name. Lead is reached in four ways: by
// name, in capitals, by symbol and by its number.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseMaterial,
    ::testing::Values(MaterialCase{"lead", 82}, MaterialCase{"Pb", 82}, MaterialCase{"82", 82},
                      MaterialCase{"LEAD", 82}, MaterialCase{"water", 154},
                      MaterialCase{"Water, Liquid", 154}, MaterialCase{"nist-concrete", 132},
                      MaterialCase{"Concrete, Ordinary", 132}, MaterialCase{"barite concrete", 131},
                      MaterialCase{"lead glass", 136}, MaterialCase{"air", 122},
                      MaterialCase{"PMMA", 145}, MaterialCase{"Aluminum", 13},
                      MaterialCase{"aluminium", 13}, MaterialCase{"U", 92},
                      MaterialCase{"120", 120}, MaterialCase{"soft tissue", 153},
                      MaterialCase{"Bone, Cortical (ICRU-44)", 127}));

// Relies on compound_materials() listing the rows in ascending order without a gap, from 120 on.
// An alias that also fitted an earlier material would give that row and fail here.
TEST(MaterialNames, EveryCompoundNameAndAliasFindsItsOwnRow) {
    int expected_row = 120;
    for (const MaterialInfo &material : compound_materials()) {
        EXPECT_EQ(material.row, expected_row++);
        EXPECT_EQ(parse_material(material.name), material.row) << material.name;
        for (std::string_view alias : material.aliases)
            EXPECT_EQ(parse_material(alias), material.row) << alias;
    }
    // The counter ends one past the last row, so this fixes the number of compounds at 35 and
    // fails if the list is empty or cut short.
    EXPECT_EQ(expected_row, 155);
}

TEST(MaterialNames, UnknownNamesAreRefusedWithTheAcceptedForms) {
    // The numbers are those next to the two ranges, 1 to 92 and 120 to 154. Np is a real element,
    // but its number, 93, lies in the gap between them.
    for (const char *bad : {"leed", "93", "119", "155", "0", "Np", "", "unobtainium"}) {
        try {
            parse_material(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const UsageError &error) {
            std::string message = error.what();
            // Whatever was wrong with the text, the message has to state the range of element
            // numbers that is accepted.
            EXPECT_TRUE(message.find("1..92") != std::string::npos) << bad << ": " << message;
        }
    }
}

// A text one letter short of a name is still refused, but the error offers the likely name; it
// must not be taken as a match.
TEST(MaterialNames, CloseNamesAreSuggested) {
    try {
        parse_material("concret");
        FAIL();
    } catch (const UsageError &error) {
        EXPECT_NE(std::string(error.what()).find("did you mean"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("concrete"), std::string::npos);
    }
}

// A mixture is a list of name:weight pairs parted by commas, and the components keep the order in
// which they were typed.
TEST(MaterialNames, MixturesReadPairs) {
    std::vector<MixComponent> mix = parse_mix("H:0.111894,O:0.888106");
    // Fatal, because the lines below index the vector.
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].row, 1);
    EXPECT_DOUBLE_EQ(mix[0].weight, 0.111894);
    EXPECT_EQ(mix[1].row, 8);
    // Names are resolved as for a single material, so lead as the second component gives row 82.
    EXPECT_EQ(parse_mix("water:0.5,lead:0.5")[1].row, 82);
    // A missing or empty weight, a weight that isn't above 0, an unknown name, an empty list and a
    // comma with nothing after it.
    for (const char *bad : {"H", "H:", "H:0", "H:-1", "Xx:1", "", "H:0.5,"})
        EXPECT_THROW(parse_mix(bad), UsageError) << bad;
}

// ---- arguments ---------------------------------------------------------------

TEST(Arguments, KeepsOptionsInOrder) {
    Arguments args({"Cs-137", "--mass", "1g", "--add", "Sr-90", "--mass=0.5g", "--csv"},
                   {{"mass", true}, {"add", true}, {"csv", false}}, "decay");
    // "1g" and "Sr-90" follow options that take a value and are used up by them, so Cs-137 is the
    // only positional argument left.
    ASSERT_EQ(args.positional().size(), 1u);
    EXPECT_EQ(args.positional()[0], "Cs-137");
    ASSERT_EQ(args.options().size(), 4u);
    // The list keeps both uses of --mass in their places: mass, add, mass, csv. A command can
    // therefore tie an option to the one typed before it.
    EXPECT_EQ(args.options()[2].name, "mass");
    EXPECT_EQ(args.options()[2].value, "0.5g");
    // With an option given twice, value() returns the last one, 0.5g and not 1g. Code that needs
    // both has to walk options().
    EXPECT_EQ(*args.value("mass"), "0.5g");
    EXPECT_TRUE(args.has("csv"));
    EXPECT_FALSE(args.value("add") == std::nullopt);
}

TEST(Arguments, RefusesUnknownOptionsAndMissingValues) {
    // The flag says whether an option takes a value: --mass must have one, --csv must not.
    std::vector<OptionDefinition> definitions{{"mass", true}, {"csv", false}};
    EXPECT_THROW(Arguments({"--weight", "1g"}, definitions, "decay"), UsageError);
    // The value is missing because the list ends here.
    EXPECT_THROW(Arguments({"--mass"}, definitions, "decay"), UsageError);
    // An = with a value is refused for a plain switch and not silently dropped.
    EXPECT_THROW(Arguments({"--csv=yes"}, definitions, "decay"), UsageError);
}

// ---- tables ------------------------------------------------------------------

TEST(Table, CsvQuotesFieldsThatNeedIt) {
    // Each column has two headings, the first for the terminal and the second for CSV, which is
    // why "name" and not "a" heads the output below.
    Table table({{"a", "name"}, {"b", "value"}});
    table.add_row({plain_cell("Concrete, Ordinary"), number_cell("1", 1.0)});
    // A number cell holds a text for the terminal and the number itself. CSV takes the number, so
    // the "x" doesn't appear there and 4.18958e13 does.
    table.add_row({plain_cell("say \"hi\""), number_cell("x", 4.18958e13)});
    std::ostringstream out;
    table.print_csv(out);
    // Only fields with a comma or a quote are put in quotes, and a quote inside is doubled, as is
    // usual in CSV.
    EXPECT_EQ(out.str(), "name,value\n\"Concrete, Ordinary\",1\n\"say \"\"hi\"\"\",4.18958e13\n");
}

// The micro sign is one character but two bytes in UTF-8. The rule under the heading must be five
// dashes long for a unit of five characters and six bytes.
TEST(Table, TextColumnsAlignByCharactersNotBytes) {
    // The false turns off right alignment, so units start at the left edge while the numbers in
    // the first column end in line.
    Table table({{"dose", "d"}, {"unit", "u", false}});
    table.add_row({plain_cell("1"), plain_cell("\xC2\xB5Sv/h")});
    table.add_row({plain_cell("100"), plain_cell("Sv/h")});
    std::ostringstream out;
    table.print_text(out);
    EXPECT_EQ(out.str(), "dose  unit\n----  -----\n   1  \xC2\xB5Sv/h\n 100  Sv/h\n");
}

TEST(Table, CsvOnlyColumnsStayOutOfTheTerminal) {
    // The second flag marks the column as CSV only: print_text leaves out its heading, rule and
    // cells, while print_csv writes it in its place.
    Table table({{"a", "a"}, {"slab", "thickness_cm", true, true}, {"b", "b", false}});
    table.add_row({plain_cell("1"), number_cell("5 cm", 5.0), plain_cell("x")});
    std::ostringstream text, csv;
    table.print_text(text);
    table.print_csv(csv);
    EXPECT_EQ(text.str(), "a  b\n-  -\n1  x\n");
    EXPECT_EQ(csv.str(), "a,thickness_cm,b\n1,5,x\n");
}

// Compares with == and not a tolerance: the text must hold enough digits for strtod to return the
// very same double, even for 1/3 or 1e-300.
TEST(Table, CsvNumbersReadBackExactly) {
    for (double v : {4.18958e13, 1.0 / 3.0, 1e-300, 0.0, -2.5, 31557600.0})
        EXPECT_EQ(std::strtod(csv_number(v).c_str(), nullptr), v) << csv_number(v);
}

// A row of the wrong length is a mistake in the program and not in what the user typed, hence
// logic_error and not UsageError.
TEST(Table, RowsMustMatchTheColumns) {
    Table table({{"a", "a"}, {"b", "b"}});
    EXPECT_THROW(table.add_row({plain_cell("1")}), std::logic_error);
}

// ---- buildup files -----------------------------------------------------------

TEST(BuildupFile, ReadsAndOrdersDepthsDescending) {
    // The comment line, the blank line and the carriage return before the line end must all be
    // ignored. Depths come in as 1, 4, 2 and have to be stored as 4, 2, 1.
    BuildupTable table = parse_buildup_csv("# comment\n"
                                           "depth_mfp,0.5MeV,1MeV,2MeV\r\n"
                                           "1,1.5,1.4,1.3\n"
                                           "\n"
                                           "4,3.0,2.5,2.0\n"
                                           "2,2.0,1.8,1.6\n",
                                           "t.csv");
    // The sizes are checked fatally before the vectors are indexed.
    ASSERT_EQ(table.energies_ev.size(), 3u);
    EXPECT_DOUBLE_EQ(table.energies_ev[1], 1e6);
    ASSERT_EQ(table.depths_mfp.size(), 3u);
    EXPECT_DOUBLE_EQ(table.depths_mfp[0], 4);
    EXPECT_DOUBLE_EQ(table.depths_mfp[2], 1);
    // The factors must move with their depth: row 0 is now depth 4, and its second column, 1 MeV,
    // holds 2.5.
    EXPECT_DOUBLE_EQ(table.factors[0][1], 2.5);
    // The matrix is flat, with 501 entries to a row, so [r][c] is at r * 501 + c. Row 0 holds the
    // energies and column 0 the depths, each from index 1 on, so [3][2] is the third depth, 1, at
    // 1 MeV.
    std::vector<double> matrix = buildup_matrix(table);
    EXPECT_DOUBLE_EQ(matrix[3], 2e6);           // [0][3]
    EXPECT_DOUBLE_EQ(matrix[501], 4);           // [1][0]
    EXPECT_DOUBLE_EQ(matrix[3 * 501 + 2], 1.4); // [3][2]
}

TEST(BuildupFile, FaultsNameTheLine) {
    struct Bad {
        const char *text;
        const char *part;
    };
    for (Bad bad : {Bad{"d,0.5,1,2\n1,1,1,1\n2,1,1,1\n3,1,1,1\n", "line 1"},
                    Bad{"d,0.5MeV,1MeV\n1,1,1\n2,1,1\n3,1,1\n", "at least 3 energies"},
                    Bad{"d,2MeV,1MeV,3MeV\n1,1,1,1\n2,1,1,1\n3,1,1,1\n", "must ascend"},
                    Bad{"d,1MeV,2MeV,3MeV\n1,1,1,1\n2,1,1\n3,1,1,1\n", "line 3"},
                    Bad{"d,1MeV,2MeV,3MeV\n1,1,1,1\n2,1,0,1\n3,1,1,1\n", "greater than 0"},
                    Bad{"d,1MeV,2MeV,3MeV\n1,1,1,1\n2,1,1,1\n", "at least 3 depth"},
                    Bad{"d,1MeV,2MeV,3MeV\n1,1,1,1\n1,1,1,1\n3,1,1,1\n", "appears twice"}}) {
        try {
            parse_buildup_csv(bad.text, "t.csv");
            ADD_FAILURE() << bad.text << " was accepted";
        } catch (const UsageError &error) {
            EXPECT_NE(std::string(error.what()).find(bad.part), std::string::npos) << error.what();
        }
    }
}

// ---- result codes and charts -------------------------------------------------

TEST(ResultWords, TheSameCodeReadsByExport) {
    // The number alone doesn't identify a fault: its meaning depends on the export that returned
    // it, so the name must always be passed along with the code.
    EXPECT_NE(describe_result("LOAD_SHIELD", -11), describe_result("PHOTONATTEN", -11));
    EXPECT_NE(describe_result("LOAD_BUILDUPT", -13), describe_result("GETATTEN", -13));
    EXPECT_NE(describe_result("DECAY", -7), describe_result("GETSV", -7));
    EXPECT_NE(describe_result("GETBUILDUP", -10).find("depth"), std::string::npos);
    // Details may follow the export's name, and the description must carry them on to the reader.
    EXPECT_NE(describe_result("GETELEM_ATTEN at 1 keV for Lead", -10).find("1 keV"),
              std::string::npos);
}

// Results and error codes share one double. The export's name decides which negative numbers are
// codes: -2 from HALFLIFE throws, while -1 from GETBEQ is an amount and is returned unchanged.
TEST(ResultWords, OnlyResultCodesThrow) {
    EXPECT_DOUBLE_EQ(check_result("GETBEQ", 3.2e12), 3.2e12);
    EXPECT_DOUBLE_EQ(check_result("GETBEQ", -2.5), -2.5); // a negative amount passes through
    EXPECT_DOUBLE_EQ(check_result("GETBEQ", -1), -1);
    try {
        check_result("HALFLIFE", -2.0);
        FAIL();
    } catch (const LibraryError &error) {
        // The exception keeps the code as a number as well as naming the export in its message.
        EXPECT_EQ(error.code(), -2);
        EXPECT_NE(std::string(error.what()).find("HALFLIFE"), std::string::npos);
    }
}

// Checks the escaping alone and then inside a chart, where both the title and the name of a curve
// come from outside and would break the SVG if written raw.
TEST(Charts, TextIsEscaped) {
    EXPECT_EQ(xml_escape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
    std::string svg = log_log_chart("A & B", "x", "y", {{"<n>", {{1, 1}, {10, 10}}}});
    EXPECT_EQ(svg.find("A & B"), std::string::npos);
    EXPECT_NE(svg.find("&lt;n&gt;"), std::string::npos);
}

TEST(Charts, CurvesWithoutPositiveValuesAreLeftOut) {
    // Both axes are logarithmic, so a point with a 0 in either coordinate has no place on them.
    // Curve a loses its first point and keeps two, zero loses both and disappears, and b keeps its
    // first and last.
    std::string svg = log_log_chart("t", "x", "y",
                                    {{"a", {{0, 5}, {1, 1}, {10, 0.1}}},
                                     {"zero", {{1, 0}, {10, 0}}},
                                     {"b", {{1, 2}, {10, 0}, {100, 3}}}});
    size_t curves = 0;
    // Counts the curves by their class attribute; each search starts one character past the last
    // match, so the loop moves on and ends at npos.
    for (size_t at = svg.find("class=\"curve\""); at != std::string::npos;
         at = svg.find("class=\"curve\"", at + 1))
        ++curves;
    // Curves a and b. An empty curve must leave no element behind, and b must count once although
    // its zero splits it.
    EXPECT_EQ(curves, 2u);
    // b has a gap at its zero: two lone points drawn as markers, no polyline
    EXPECT_EQ(svg.find("<title>zero</title>"), std::string::npos);
}

} // namespace
