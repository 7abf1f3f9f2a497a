// Values with units: rpcalc_parse_value and the unit table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rpcalc_api.h"

namespace {

// The low 18 bits set, 262143 = 2^18 - 1, so a row with this mask accepts each kind the table
// expects, and a refusal in such a row comes from the text itself. ANY + 1 is the lone next bit,
// 262144, which ArgumentsAndLimits expects to be refused as a bad flag.
constexpr uint32_t ANY = 262143;

// One row of the table: text and kinds go into rpcalc_parse_value, the rest is what must come out.
// Rows that expect an error put 0 in kind and value; those zeros are not compared, because the
// test returns before it reaches them.
struct ValueCase {
    const char *text;
    // Accepted kinds as OR-ed bits. A known unit outside the mask gives
    // RPCALC_ERROR_UNIT_NOT_ACCEPTED, as for "5 cm" where only a time is accepted, while "1 foo"
    // is RPCALC_ERROR_UNKNOWN_UNIT. A bare number where a mass is wanted has a third code,
    // RPCALC_ERROR_MISSING_UNIT.
    uint32_t kinds;
    rpcalc_status status;
    uint32_t kind; // when RPCALC_OK
    double value;  // when RPCALC_OK, in the kind's unit
};

// 31557600 s. A month is a twelfth of this, not a count of calendar days: "6 mo" must give
// 15778800 s.
constexpr double YEAR_S = 365.25 * 86400;
// Activities come back in Bq, so curie rows are scaled by this: "1 uCi/mg" is 3.7e10 * 1e-6 Bq
// over 1e-3 g, or 3.7e7 Bq/g.
constexpr double BQ_PER_CI = 3.7e10;

// Expected values worked by hand from the unit definitions; dates from
// Python's datetime (days from 1970-01-01 times 86400).
const ValueCase VALUE_CASES[] = {
    // Amounts and activities.
    {"1 g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 1.0},
    {"2.5kg", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 2500.0},
    {"5 ug", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 5e-6},
    {"5 \xC2\xB5g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 5e-6},
    {"5 \xCE\xBCg", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 5e-6},
    {"3e20 atoms", ANY, RPCALC_OK, RPCALC_VALUE_ATOMS, 3e20},
    {"1 atom", ANY, RPCALC_OK, RPCALC_VALUE_ATOMS, 1.0},
    {"1GBq", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 1e9},
    {"1 mBq", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 1e-3}, // milli, not mega
    {"1 MBq", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 1e6},
    {"10 mCi", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 10 * BQ_PER_CI * 1e-3},
    {"1 Ci", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, BQ_PER_CI},
    {"2 pCi", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 2 * BQ_PER_CI * 1e-12},
    {"120 dpm", ANY, RPCALC_OK, RPCALC_VALUE_ACTIVITY, 2.0},
    {"2 MBq/g", ANY, RPCALC_OK, RPCALC_VALUE_PER_MASS, 2e6},
    {"5 Bq/kg", ANY, RPCALC_OK, RPCALC_VALUE_PER_MASS, 5e-3},
    {"1 uCi/mg", ANY, RPCALC_OK, RPCALC_VALUE_PER_MASS, BQ_PER_CI * 1e-6 / 1e-3},
    {"3 Bq/cm3", ANY, RPCALC_OK, RPCALC_VALUE_PER_VOLUME, 3.0},
    {"3 Bq/cm\xC2\xB3", ANY, RPCALC_OK, RPCALC_VALUE_PER_VOLUME, 3.0},
    {"4 kBq/L", ANY, RPCALC_OK, RPCALC_VALUE_PER_VOLUME, 4.0},
    {"1 Bq/m3", ANY, RPCALC_OK, RPCALC_VALUE_PER_VOLUME, 1e-6},
    {"1 Bq/mL", ANY, RPCALC_OK, RPCALC_VALUE_PER_VOLUME, 1.0},
    {"7 Bq/cm", ANY, RPCALC_OK, RPCALC_VALUE_PER_LENGTH, 7.0},
    {"1 kBq/m", ANY, RPCALC_OK, RPCALC_VALUE_PER_LENGTH, 10.0},
    {"2 Bq/mm", ANY, RPCALC_OK, RPCALC_VALUE_PER_LENGTH, 20.0},
    {"4 Bq/cm2", ANY, RPCALC_OK, RPCALC_VALUE_PER_AREA, 4.0},
    {"4 Bq/cm^2", ANY, RPCALC_OK, RPCALC_VALUE_PER_AREA, 4.0},
    {"4 Bq/cm\xC2\xB2", ANY, RPCALC_OK, RPCALC_VALUE_PER_AREA, 4.0},
    {"1 MBq/m2", ANY, RPCALC_OK, RPCALC_VALUE_PER_AREA, 100.0},
    {"1 Bq/mm2", ANY, RPCALC_OK, RPCALC_VALUE_PER_AREA, 100.0},
    {"3 Bq/cm2", RPCALC_VALUE_PER_VOLUME, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    {"3 Bq/cm", RPCALC_VALUE_PER_AREA, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    {"3 g/cm2", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    // Times and dates.
    {"30y", ANY, RPCALC_OK, RPCALC_VALUE_TIME, 30 * YEAR_S},
    {"6 mo", ANY, RPCALC_OK, RPCALC_VALUE_TIME, YEAR_S / 2},
    {"5 days", ANY, RPCALC_OK, RPCALC_VALUE_TIME, 5 * 86400.0},
    {"12 hr", ANY, RPCALC_OK, RPCALC_VALUE_TIME, 12 * 3600.0},
    {"10min", ANY, RPCALC_OK, RPCALC_VALUE_TIME, 600.0},
    {"250 ms", ANY, RPCALC_OK, RPCALC_VALUE_TIME, 0.25},
    {"1 years", ANY, RPCALC_OK, RPCALC_VALUE_TIME, YEAR_S},
    {"2024-03-15", ANY, RPCALC_OK, RPCALC_VALUE_DATE, 1710460800.0},
    {" 2000-02-29 ", ANY, RPCALC_OK, RPCALC_VALUE_DATE, 951782400.0},
    {"1970-01-01", ANY, RPCALC_OK, RPCALC_VALUE_DATE, 0.0},
    {"1969-12-31", ANY, RPCALC_OK, RPCALC_VALUE_DATE, -86400.0},
    {"1900-03-01", ANY, RPCALC_OK, RPCALC_VALUE_DATE, -2203891200.0},
    {"1600-02-29", ANY, RPCALC_OK, RPCALC_VALUE_DATE, -11670998400.0},
    {"0001-01-01", ANY, RPCALC_OK, RPCALC_VALUE_DATE, -62135596800.0},
    {"9999-12-31", ANY, RPCALC_OK, RPCALC_VALUE_DATE, 253402214400.0},
    {"2023-02-29", ANY, RPCALC_ERROR_BAD_DATE, 0, 0},
    {"1900-02-29", ANY, RPCALC_ERROR_BAD_DATE, 0, 0}, // 1900 is no leap year
    {"2024-04-31", ANY, RPCALC_ERROR_BAD_DATE, 0, 0},
    {"2024-13-01", ANY, RPCALC_ERROR_BAD_DATE, 0, 0},
    {"2024-00-10", ANY, RPCALC_ERROR_BAD_DATE, 0, 0},
    {"0000-01-01", ANY, RPCALC_ERROR_BAD_DATE, 0, 0},
    {"2024-3-15", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"2024-03-15T00:00", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"2024-03-15", RPCALC_VALUE_TIME, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    // Lengths, densities, energies.
    {"5cm", ANY, RPCALC_OK, RPCALC_VALUE_LENGTH, 5.0},
    {"10 mm", ANY, RPCALC_OK, RPCALC_VALUE_LENGTH, 1.0},
    {"1.5 m", ANY, RPCALC_OK, RPCALC_VALUE_LENGTH, 150.0},
    {"11.35 g/cm3", ANY, RPCALC_OK, RPCALC_VALUE_DENSITY, 11.35},
    {"11.35 g/cm^3", ANY, RPCALC_OK, RPCALC_VALUE_DENSITY, 11.35},
    {"2300 kg/m3", ANY, RPCALC_OK, RPCALC_VALUE_DENSITY, 2.3},
    {"1 g/cc", ANY, RPCALC_OK, RPCALC_VALUE_DENSITY, 1.0},
    {"662keV", ANY, RPCALC_OK, RPCALC_VALUE_ENERGY, 662e3},
    {"1.25 MEV", ANY, RPCALC_OK, RPCALC_VALUE_ENERGY, 1.25e6}, // energies ignore case
    {"1eV", ANY, RPCALC_OK, RPCALC_VALUE_ENERGY, 1.0},         // "e" without digits is no exponent
    // Dose rates and doses.
    {"25 uSv/h", ANY, RPCALC_OK, RPCALC_VALUE_SV_RATE, 25e-6},
    {"25 \xC2\xB5Sv/h", ANY, RPCALC_OK, RPCALC_VALUE_SV_RATE, 25e-6},
    {"2.5 mrem/h", ANY, RPCALC_OK, RPCALC_VALUE_SV_RATE, 2.5e-5},
    {"10 uGy/h", ANY, RPCALC_OK, RPCALC_VALUE_GY_RATE, 1e-5},
    {"1 rad/h", ANY, RPCALC_OK, RPCALC_VALUE_GY_RATE, 0.01},
    {"2 mR/h", ANY, RPCALC_OK, RPCALC_VALUE_R_RATE, 2e-3},
    {"1 mSv", ANY, RPCALC_OK, RPCALC_VALUE_DOSE, 1e-3},
    {"100 mrem", ANY, RPCALC_OK, RPCALC_VALUE_DOSE, 1e-3},
    {"1 uSv/h", RPCALC_VALUE_GY_RATE, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    // Numbers and fractions.
    {"0.5", ANY, RPCALC_OK, RPCALC_VALUE_NUMBER, 0.5},
    {".5", ANY, RPCALC_OK, RPCALC_VALUE_NUMBER, 0.5},
    {"5.", ANY, RPCALC_OK, RPCALC_VALUE_NUMBER, 5.0},
    {"+2E3", ANY, RPCALC_OK, RPCALC_VALUE_NUMBER, 2000.0},
    {"1%", ANY, RPCALC_OK, RPCALC_VALUE_FRACTION, 0.01},
    {"200 %", ANY, RPCALC_OK, RPCALC_VALUE_FRACTION, 2.0},
    {"0 g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 0.0},
    {"-0 g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 0.0},
    {"2.5", RPCALC_VALUE_MASS, RPCALC_ERROR_MISSING_UNIT, 0, 0},
    // What is refused, and why.
    {"", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"   ", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"g", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"abc", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {".", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"inf g", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"nan", ANY, RPCALC_ERROR_VALUE_SYNTAX, 0, 0},
    {"0x10 g", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    {"1 foo", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    {"1 g g", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    {"1 G", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0}, // case matters outside energies
    {"1 gbq", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    {"1 L", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0}, // a volume alone is no kind
    {"1 Sv/g", ANY, RPCALC_ERROR_UNKNOWN_UNIT, 0, 0},
    {"5 cm", RPCALC_VALUE_TIME, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    {"1 GBq", RPCALC_VALUE_MASS | RPCALC_VALUE_ATOMS, RPCALC_ERROR_UNIT_NOT_ACCEPTED, 0, 0},
    {"-1 g", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},
    {"-1", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},
    {"1e400 g", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},  // overflow: not infinity
    {"1e-400 g", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0}, // underflow: not zero
    {"1e31 g", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},
    {"1e-31 g", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},
    {"1e29 kg", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},  // 1e32 g
    {"1e-28 ng", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0}, // 1e-37 g
    {"1e-31 kg", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 1e-28}, // the bounds apply in g
    {"1e-320 kg", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},     // a subnormal typed
    {"1e-31", ANY, RPCALC_ERROR_VALUE_RANGE, 0, 0},
    {"1e30 g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 1e30},
    {"1e-30 g", ANY, RPCALC_OK, RPCALC_VALUE_MASS, 1e-30},
};

// Carries no state of its own; it only hands each ValueCase to the test body through GetParam().
class ApiParseValue : public testing::TestWithParam<ValueCase> {};

// Runs once per row of VALUE_CASES and branches on the expected status, not the returned one. A
// row with the wrong status therefore still goes through the checks of the outcome it was meant to
// have.
TEST_P(ApiParseValue, ReadsTheValueOrNamesTheFault) {
    const ValueCase &c = GetParam();
    // Sentinels that a successful read has to replace. After an error, kind must still be -7 and
    // unit still "untouched", which shows that a refused text leaves these fields of the caller's
    // struct alone.
    rpcalc_value value{-7, 0, -7.0, "untouched"};
    EXPECT_EQ(rpcalc_parse_value(c.text, c.kinds, &value), c.status) << c.text;
    if (c.status != RPCALC_OK) {
        EXPECT_EQ(value.kind, -7) << c.text;
        EXPECT_STREQ(value.unit, "untouched") << c.text;
        return;
    }
    // The field is signed, as the -7 above needs, while the kind bits are unsigned; the cast makes
    // both sides the same type.
    EXPECT_EQ(static_cast<uint32_t>(value.kind), c.kind) << c.text;
    // The tolerance is relative, a few units in the last place of a double, because scaling by a
    // unit factor may round. For an expected 0 it becomes 0 and the match must be exact; for the
    // date 9999-12-31 it is about 0.00025 s, so a wrong second still fails.
    EXPECT_NEAR(value.value, c.value, 1e-15 * std::fabs(c.value)) << c.text;
    // Negative zero compares equal to 0, so the check above can't see it. This one makes "-0 g"
    // come back as plain 0, while "-1 g" is refused as out of range.
    EXPECT_FALSE(std::signbit(value.value) && value.value == 0) << c.text;
    ASSERT_NE(value.unit, nullptr);
}

// The prefix makes the suite's name Cases/ApiParseValue, which keeps these rows apart from the
// plain TEST below that uses the same suite name.
INSTANTIATE_TEST_SUITE_P(Cases, ApiParseValue, testing::ValuesIn(VALUE_CASES));

TEST(ApiParseValue, ArgumentsAndLimits) {
    rpcalc_value value{};
    // A null text and a null result are each refused with a status, so neither pointer may be read
    // or written before it is checked.
    EXPECT_EQ(rpcalc_parse_value(nullptr, ANY, &value), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_parse_value("1 g", ANY, nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    // An empty mask accepts nothing and is treated as a caller's mistake, not as a unit that was
    // not accepted.
    EXPECT_EQ(rpcalc_parse_value("1 g", 0, &value), RPCALC_ERROR_BAD_FLAGS);
    EXPECT_EQ(rpcalc_parse_value("1 g", ANY + 1, &value), RPCALC_ERROR_BAD_FLAGS);
    // At most 63 characters are read before the NUL.
    std::string text = "1";
    // One digit, 61 blanks and the "g" make 63 characters, the longest text that is read. The
    // blanks add length without changing the meaning, which stays 1 g.
    text.append(61, ' ');
    text += "g";
    ASSERT_EQ(text.size(), 63u);
    EXPECT_EQ(rpcalc_parse_value(text.c_str(), ANY, &value), RPCALC_OK);
    // One more blank makes 64 characters. Only the length has changed, so the syntax error can
    // come from nothing else.
    text.insert(1, " ");
    EXPECT_EQ(rpcalc_parse_value(text.c_str(), ANY, &value), RPCALC_ERROR_VALUE_SYNTAX);
    // The kinds' units.
    ASSERT_EQ(rpcalc_parse_value("1 kBq/g", ANY, &value), RPCALC_OK);
    // The unit reported is the one the value is expressed in, not the one typed: kBq/g goes in,
    // Bq/g comes out with the value scaled to match.
    EXPECT_STREQ(value.unit, "Bq/g");
    ASSERT_EQ(rpcalc_parse_value("2024-01-01", ANY, &value), RPCALC_OK);
    EXPECT_STREQ(value.unit, "s");
    ASSERT_EQ(rpcalc_parse_value("1%", ANY, &value), RPCALC_OK);
    // A fraction has no unit, but the string is empty and not null, so callers can print it
    // without a test.
    EXPECT_STREQ(value.unit, "");
}

// Reads the library's own table back through the parser, so an entry that the parser doesn't know,
// or scales differently, fails here without a row of its own in VALUE_CASES.
TEST(ApiUnits, EveryUnitOfTheTableReadsAsItsKindAndFactor) {
    size_t count = 0;
    const rpcalc_unit_entry *units = rpcalc_units(&count);
    ASSERT_NE(units, nullptr);
    // Keeps the loops below from passing on an empty or badly shortened table.
    ASSERT_GT(count, 60u);
    // The count is optional, and both calls must return the same table, not a fresh copy.
    EXPECT_EQ(rpcalc_units(nullptr), units);
    for (size_t i = 0; i < count; ++i) {
        const rpcalc_unit_entry &u = units[i];
        // An entry can be written in two ways, by name or by symbol, and both must read alike.
        for (const char *written : {u.name, u.symbol}) {
            const std::string text = std::string("2 ") + written;
            rpcalc_value value{};
            ASSERT_EQ(rpcalc_parse_value(text.c_str(), ANY, &value), RPCALC_OK) << text;
            EXPECT_EQ(static_cast<uint32_t>(value.kind), u.kind) << text;
            // Exact equality is possible here because doubling a binary floating-point number
            // doesn't round. Using 2 and not 1 also shows that the typed number is multiplied in.
            EXPECT_EQ(value.value, 2 * u.factor) << text;
        }
        EXPECT_TRUE(u.display == 0 || u.display == 1) << u.name;
    }
    // Each kind with units has one of factor 1, and it is shown.
    for (uint32_t kind = 4; kind <= RPCALC_VALUE_DOSE; kind <<= 1) {
        // A date is written as year, month and day, not as a number with a unit, so it has no base
        // unit to look for.
        if (kind == RPCALC_VALUE_DATE) continue;
        int base = 0;
        for (size_t i = 0; i < count; ++i)
            if (units[i].kind == kind && units[i].factor == 1.0 && units[i].display) ++base;
        // At least one, not exactly one: different spellings may share factor 1, as Bq/cm3, Bq/mL
        // and kBq/L do in the cases above.
        EXPECT_GE(base, 1) << kind;
    }
}

} // namespace
