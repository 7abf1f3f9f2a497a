// Unit tests of the tool's library-free pieces for dose rates: the rate units
// of each dose quantity, the quantity names, shield layers and distances, the
// progeny options, and the search for the time a decaying quantity stays
// below a threshold.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "arguments.h"
#include "cli_error.h"
#include "dose_quantity.h"
#include "layer_input.h"
#include "progeny_choice.h"
#include "units.h"
#include "until_threshold.h"

using namespace rpcalc::cli;

namespace {

// Runs the call and turns a refusal into text that a test can search. A call that does not throw
// gives "(accepted)", which contains none of the fragments the tests look for, so a missing
// refusal fails the search and shows up in the printed message. Exceptions that are not a
// UsageError pass through and fail the test.
std::string message_of(const std::function<void()> &call) {
    try {
        call();
    } catch (const UsageError &error) {
        return error.what();
    }
    return "(accepted)";
}

// ---- rate units --------------------------------------------------------------

struct RateCase {
    const char *text;
    Dimension dimension;
    double expected; // Sv/h, Gy/h, R/h or s
};

// The parameterised cases register under the instantiation prefix, as Units/RateUnits, so the
// plain TEST further down can reuse the suite name RateUnits without deriving from this fixture.
class RateUnits : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateUnits, ParseToTheBaseUnit) {
    const RateCase &c = GetParam();
    // The tolerance is relative, one part in 1e12 of the expected value, because these rates span
    // many powers of ten. It needs a positive expected value: zero would leave no tolerance, and a
    // negative one could not pass.
    EXPECT_NEAR(parse_quantity(c.text, c.dimension), c.expected, c.expected * 1e-12) << c.text;
}

// 1 rem = 0.01 Sv, 1 rad = 0.01 Gy, a month is a twelfth of 365.25 d.
INSTANTIATE_TEST_SUITE_P(
    Units, RateUnits,
    ::testing::Values(RateCase{"1rem/h", Dimension::DoseRate, 0.01},
                      RateCase{"2.5mrem/h", Dimension::DoseRate, 2.5e-5},
                      RateCase{"10urem/h", Dimension::DoseRate, 1e-7},
                      RateCase{"10\xC2\xB5rem/h", Dimension::DoseRate, 1e-7},
                      RateCase{"3Gy/h", Dimension::KermaRate, 3},
                      RateCase{"25uGy/h", Dimension::KermaRate, 25e-6},
                      RateCase{"1rad/h", Dimension::KermaRate, 0.01},
                      RateCase{"5mrad/h", Dimension::KermaRate, 5e-5},
                      RateCase{"2mR/h", Dimension::ExposureRate, 2e-3},
                      RateCase{"100\xCE\xBCR/h", Dimension::ExposureRate, 1e-4},
                      RateCase{"1 R/h", Dimension::ExposureRate, 1},
                      RateCase{"1mo", Dimension::Time, 365.25 * 86400 / 12},
                      RateCase{"6 months", Dimension::Time, 365.25 * 86400 / 2},
                      RateCase{"1month", Dimension::Time, 2629800}));

TEST(RateUnits, PrintInSiUnitsThatFit) {
    // 3.51e-4 Sv/h is 351e-6, so the micro prefix keeps the number at one or above. A hex escape
    // swallows each hex digit that follows it; here the S ends it, but a unit starting with A to F
    // would need the literal split in two.
    EXPECT_EQ(format_quantity(3.51e-4, Dimension::DoseRate), "351 \xC2\xB5Sv/h");
    EXPECT_EQ(format_quantity(3.1e-3, Dimension::KermaRate), "3.1 mGy/h");
    EXPECT_EQ(format_quantity(2e-8, Dimension::KermaRate), "20 nGy/h");
    // Exposure rate stays in roentgen and gets a metric prefix: 0.5 R/h prints as 500 mR/h.
    EXPECT_EQ(format_quantity(0.5, Dimension::ExposureRate), "500 mR/h");
}

// ---- dose quantities ---------------------------------------------------------

struct QuantityNameCase {
    const char *text;
    DoseQuantity quantity;
};

class QuantityNames : public ::testing::TestWithParam<QuantityNameCase> {};

TEST_P(QuantityNames, AreRead) {
    EXPECT_EQ(parse_dose_quantity(GetParam().text), GetParam().quantity) << GetParam().text;
}

// The rows pin tolerance for case and punctuation: "h*10" and "H*(10)" are the same quantity, as
// are "air-kerma" and "Air kerma". Short forms such as "iso" and "kerma" have to resolve to one
// quantity, even though tissue kerma also carries the word.
INSTANTIATE_TEST_SUITE_P(
    Spellings, QuantityNames,
    ::testing::Values(QuantityNameCase{"h*10", DoseQuantity::AmbientDoseEquivalent},
                      QuantityNameCase{"H*(10)", DoseQuantity::AmbientDoseEquivalent},
                      QuantityNameCase{"hstar10", DoseQuantity::AmbientDoseEquivalent},
                      QuantityNameCase{"ambient", DoseQuantity::AmbientDoseEquivalent},
                      QuantityNameCase{"air-kerma", DoseQuantity::AirKerma},
                      QuantityNameCase{"Air kerma", DoseQuantity::AirKerma},
                      QuantityNameCase{"kerma", DoseQuantity::AirKerma},
                      QuantityNameCase{"effective-ap", DoseQuantity::EffectiveAP},
                      QuantityNameCase{"E(AP)", DoseQuantity::EffectiveAP},
                      QuantityNameCase{"effective-iso", DoseQuantity::EffectiveISO},
                      QuantityNameCase{"iso", DoseQuantity::EffectiveISO},
                      QuantityNameCase{"exposure", DoseQuantity::Exposure},
                      QuantityNameCase{"tissue-kerma", DoseQuantity::TissueKerma},
                      QuantityNameCase{"TISSUE", DoseQuantity::TissueKerma}));

TEST(QuantityNames, EveryKeyReadsBackAndUnknownOnesListThem) {
    // Walking the table itself brings a newly added quantity under test without an edit here. It
    // also catches a key that another quantity's spelling already claims, since that key would
    // read back as the wrong one.
    for (const DoseQuantityInfo &q : dose_quantities())
        EXPECT_EQ(parse_dose_quantity(q.key), q.quantity) << q.key;
    // "effective" alone is refused because it could mean the AP or the ISO geometry. Two keys are
    // searched for in each refusal, as a sample of the full list.
    for (const char *bad : {"", "dose", "h*07", "effective"}) {
        std::string message = message_of([&] { parse_dose_quantity(bad); });
        EXPECT_NE(message.find("air-kerma"), std::string::npos) << bad << ": " << message;
        EXPECT_NE(message.find("h*10"), std::string::npos) << bad;
    }
}

// Several quantities share a dimension: both kermas use KermaRate, and the ambient and both
// effective doses use DoseRate. The dimension alone therefore cannot tell which quantity a rate
// belongs to.
TEST(QuantityNames, EachRateHasTheDimensionOfItsKind) {
    EXPECT_EQ(dose_quantity_info(DoseQuantity::AirKerma).rate, Dimension::KermaRate);
    EXPECT_EQ(dose_quantity_info(DoseQuantity::TissueKerma).rate, Dimension::KermaRate);
    EXPECT_EQ(dose_quantity_info(DoseQuantity::AmbientDoseEquivalent).rate, Dimension::DoseRate);
    EXPECT_EQ(dose_quantity_info(DoseQuantity::EffectiveAP).rate, Dimension::DoseRate);
    EXPECT_EQ(dose_quantity_info(DoseQuantity::EffectiveISO).rate, Dimension::DoseRate);
    EXPECT_EQ(dose_quantity_info(DoseQuantity::Exposure).rate, Dimension::ExposureRate);
}

struct FittingRateCase {
    const char *text;
    DoseQuantity quantity;
    double expected;
};

class FittingRates : public ::testing::TestWithParam<FittingRateCase> {};

// Unlike the parse_quantity cases above, these pass the quantity and leave its dimension to be
// looked up.
TEST_P(FittingRates, AreAccepted) {
    const FittingRateCase &c = GetParam();
    EXPECT_NEAR(parse_dose_rate(c.text, c.quantity), c.expected, c.expected * 1e-12) << c.text;
}

// The exponent forms check where the number ends: "1e-3Sv/h" must take in "e-3" and stop at the S.
// For the prefixes, 1 mrad/h is 1e-3 times 0.01 Gy/h, which gives 1e-5.
INSTANTIATE_TEST_SUITE_P(
    Rates, FittingRates,
    ::testing::Values(FittingRateCase{"25uSv/h", DoseQuantity::AmbientDoseEquivalent, 25e-6},
                      FittingRateCase{"2.5 mrem/h", DoseQuantity::EffectiveISO, 2.5e-5},
                      FittingRateCase{"1e-3Sv/h", DoseQuantity::EffectiveAP, 1e-3},
                      FittingRateCase{"10uGy/h", DoseQuantity::AirKerma, 1e-5},
                      FittingRateCase{"1mrad/h", DoseQuantity::TissueKerma, 1e-5},
                      FittingRateCase{"2mR/h", DoseQuantity::Exposure, 2e-3},
                      FittingRateCase{"2.5E-1 R/h", DoseQuantity::Exposure, 0.25}));

struct MisfitCase {
    const char *text;
    DoseQuantity quantity;
    const char *part; // what the refusal must say
};

class MisfittingRates : public ::testing::TestWithParam<MisfitCase> {};

// Each misfit goes through both entry points, the full rate and the bare unit, and both refusals
// must contain the same fragment.
TEST_P(MisfittingRates, AreRefusedNamingWhatFits) {
    const MisfitCase &c = GetParam();
    std::string message = message_of([&] { parse_dose_rate(c.text, c.quantity); });
    EXPECT_NE(message.find(c.part), std::string::npos) << c.text << ": " << message;
    message = message_of([&] {
        std::string_view unit(c.text);
        // Cuts the number off the front, so "2mR/h" leaves "mR/h" and "1 furlong/h" leaves
        // "furlong/h". The set includes a lower-case e for exponents, so a new row needs a unit
        // that does not begin with e, and it must have a unit at all, or there is no position to
        // cut at.
        unit.remove_prefix(unit.find_first_not_of("0123456789.e- "));
        parse_rate_unit(unit, c.quantity);
    });
    EXPECT_NE(message.find(c.part), std::string::npos) << c.text << ": " << message;
}

// The rows cover two kinds of refusal. A known unit of another dimension must be named as such, or
// point to the quantity it fits; a unit that is no rate, such as "Sv" without a time, is reported
// as unknown.
INSTANTIATE_TEST_SUITE_P(
    Rates, MisfittingRates,
    ::testing::Values(
        MisfitCase{"2mR/h", DoseQuantity::AmbientDoseEquivalent, "--quantity exposure"},
        MisfitCase{"2mR/h", DoseQuantity::AirKerma, "mR/h is a unit of exposure rate"},
        MisfitCase{"25uSv/h", DoseQuantity::AirKerma, "its units are Gy/h"},
        MisfitCase{"25uSv/h", DoseQuantity::Exposure, "its units are R/h, mR/h"},
        MisfitCase{"25uGy/h", DoseQuantity::AmbientDoseEquivalent, "kerma rate"},
        MisfitCase{"1rad/h", DoseQuantity::EffectiveISO, "--quantity air-kerma"},
        MisfitCase{"1mrem/h", DoseQuantity::Exposure, "mrem/h is a unit of dose-equivalent rate"},
        MisfitCase{"1Sv", DoseQuantity::AmbientDoseEquivalent, "unknown unit 'Sv'"},
        MisfitCase{"1 furlong/h", DoseQuantity::AirKerma, "unknown unit 'furlong/h'"}));

TEST(FittingRates, PrintInTheUnitAskedFor) {
    // The unit is looked up once and handed to the formatter by address. 1 mrem/h is 1e-5 Sv/h, so
    // 2.5e-5 prints as 2.5. Spaces around the unit are tolerated, and leaving the pointer out
    // falls back to a prefixed Gy, Sv or R unit, as the last check does for kerma.
    const Unit &mrem = parse_rate_unit("mrem/h", DoseQuantity::AmbientDoseEquivalent);
    EXPECT_EQ(format_dose_rate(2.5e-5, DoseQuantity::AmbientDoseEquivalent, &mrem), "2.5 mrem/h");
    const Unit &mr = parse_rate_unit(" mR/h ", DoseQuantity::Exposure);
    EXPECT_EQ(format_dose_rate(3.2e-3, DoseQuantity::Exposure, &mr), "3.2 mR/h");
    EXPECT_EQ(format_dose_rate(3.2e-3, DoseQuantity::AirKerma), "3.2 mGy/h");
}

// ---- layers and distances ----------------------------------------------------

struct LayerCase {
    const char *text;
    const char *material;
    bool is_mixture;
    double thickness_cm;
    double density; // 0: none given
    // Set when the thickness is given as "?". It separates an unknown thickness from a real zero,
    // since "lead:?" and "lead:0cm" both carry 0 in thickness_cm.
    bool solve;
};

class Layers : public ::testing::TestWithParam<LayerCase> {};

// Mixtures contain colons of their own, so the fields have to be taken from the end. In
// "Fe:0.98,C:0.02:2cm:7.8" the last is the density, the one before it the thickness, and the rest
// is the material; cutting at the first colon would leave just "Fe".
TEST_P(Layers, SplitFromTheRight) {
    const LayerCase &c = GetParam();
    LayerInput layer = parse_layer(c.text);
    EXPECT_EQ(layer.material, c.material) << c.text;
    EXPECT_EQ(layer.is_mixture, c.is_mixture) << c.text;
    EXPECT_DOUBLE_EQ(layer.thickness_cm, c.thickness_cm) << c.text;
    // An absent density is folded to 0 for the comparison. That is unambiguous because a written
    // density of 0 is refused, as the fault cases below check.
    EXPECT_DOUBLE_EQ(layer.density.value_or(0), c.density) << c.text;
    EXPECT_EQ(layer.solve, c.solve) << c.text;
}

// Lengths come out in cm and densities in g/cm3, so 1000 kg/m3 becomes 1, and a density without a
// unit is read as g/cm3. A comma by itself does not make a mixture: "Concrete, Ordinary" stays a
// plain name.
INSTANTIATE_TEST_SUITE_P(
    Forms, Layers,
    ::testing::Values(LayerCase{"lead:5cm", "lead", false, 5, 0, false},
                      LayerCase{"concrete:30cm", "concrete", false, 30, 0, false},
                      LayerCase{"concrete:30cm:2.35", "concrete", false, 30, 2.35, false},
                      LayerCase{"Pb:20mm:11.35g/cm3", "Pb", false, 2, 11.35, false},
                      LayerCase{"water:1m:1000kg/m3", "water", false, 100, 1, false},
                      LayerCase{"stainless 304:12mm", "stainless 304", false, 1.2, 0, false},
                      LayerCase{"Concrete, Ordinary:20cm", "Concrete, Ordinary", false, 20, 0,
                                false},
                      LayerCase{"Fe:0.98,C:0.02:2cm", "Fe:0.98,C:0.02", true, 2, 0, false},
                      LayerCase{"Fe:0.98,C:0.02:2cm:7.8", "Fe:0.98,C:0.02", true, 2, 7.8, false},
                      LayerCase{"lead:?", "lead", false, 0, 0, true},
                      LayerCase{"lead:?:11.0", "lead", false, 0, 11.0, true},
                      LayerCase{"lead:0cm", "lead", false, 0, 0, false}));

TEST(Layers, FaultsNameTheForm) {
    struct Bad {
        const char *text;
        const char *part;
    };
    // A thickness needs its unit, so "lead:5" is refused, whereas a density may go without one.
    // Negative thickness is an error although zero is allowed.
    for (Bad bad : {Bad{"lead", "MATERIAL:THICKNESS"}, Bad{"lead:5", "thickness '5'"},
                    Bad{":5cm", "names no material"}, Bad{"lead:5cm:heavy", "density 'heavy'"},
                    Bad{"lead:-1cm", "must not be negative"}, Bad{"lead:5cm:0", "density '0'"},
                    Bad{"", "MATERIAL:THICKNESS"}}) {
        std::string message = message_of([&] { parse_layer(bad.text); });
        EXPECT_NE(message.find(bad.part), std::string::npos) << bad.text << ": " << message;
    }
}

// The results are in cm and are not sorted: 50 cm stays last, behind 300 cm.
TEST(Distances, ListsKeepTheirOrder) {
    std::vector<double> d = parse_distances("1m,3m,50cm");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_DOUBLE_EQ(d[0], 100);
    EXPECT_DOUBLE_EQ(d[1], 300);
    EXPECT_DOUBLE_EQ(d[2], 50);
    EXPECT_EQ(parse_distances("2.5 m").size(), 1u);
    // Zero is refused here, unlike a layer's zero thickness. One bad entry rejects the whole list,
    // as with the missing unit in "1m,3" or the empty entry after the comma in "1m,".
    for (const char *bad : {"", "1m,", "0m", "-1m", "1m,3", "1m;3m"})
        EXPECT_THROW(parse_distances(bad), UsageError) << bad;
}

// ---- progeny options ---------------------------------------------------------

ProgenyChoice choice_of(const std::vector<std::string> &words) {
    // The Arguments object is a temporary that ends with this statement, so the returned choice
    // must hold its own values.
    return read_progeny_choice(Arguments(words, progeny_option_definitions(), "dose"));
}

TEST(ProgenyOptions, DefaultIsEquilibriumBelowAHundredDays) {
    ProgenyChoice choice = choice_of({});
    EXPECT_EQ(choice.mode, ProgenyChoice::Mode::Equilibrium);
    EXPECT_DOUBLE_EQ(choice.limit_s, 100 * 86400.0);
    // The plus sign marks a label that stands for more than one nuclide: a count of 2 earns it and
    // a count of 1 does not. With progeny switched off, the next test expects no plus even for a
    // count of 2.
    EXPECT_EQ(progeny_label("Cs-137", 2, choice), "Cs-137+");
    EXPECT_EQ(progeny_label("Co-60", 1, choice), "Co-60");
    EXPECT_NE(progeny_words(choice).find("100 d"), std::string::npos);
}

TEST(ProgenyOptions, LimitAgeAndNone) {
    // Changing the limit keeps the equilibrium mode, while giving an age switches the mode. A year
    // counts as 365.25 days, so 6mo is half of that, 15778800 s.
    ProgenyChoice limit = choice_of({"--progeny-limit", "1y"});
    EXPECT_EQ(limit.mode, ProgenyChoice::Mode::Equilibrium);
    EXPECT_DOUBLE_EQ(limit.limit_s, 365.25 * 86400);
    ProgenyChoice age = choice_of({"--age", "6mo"});
    EXPECT_EQ(age.mode, ProgenyChoice::Mode::Age);
    EXPECT_DOUBLE_EQ(age.age_s, 365.25 * 86400 / 2);
    EXPECT_NE(progeny_words(age).find("grown in"), std::string::npos);
    ProgenyChoice none = choice_of({"--no-progeny"});
    EXPECT_EQ(none.mode, ProgenyChoice::Mode::None);
    EXPECT_EQ(progeny_label("Cs-137", 2, none), "Cs-137");
}

TEST(ProgenyOptions, ContradictionsAreRefused) {
    // The first row spells out its type so that the compiler can deduce the element type of the
    // whole list. Each row needs at least two words, because the failure message prints words[1].
    for (std::vector<std::string> words : {std::vector<std::string>{"--no-progeny", "--age", "1y"},
                                           {"--no-progeny", "--progeny-limit", "1y"},
                                           {"--age", "1y", "--progeny-limit", "1d"},
                                           {"--progeny-limit", "0s"},
                                           {"--age", "-1y"},
                                           {"--age", "10"}})
        EXPECT_THROW(choice_of(words), UsageError) << words[0] << " " << words[1];
}

// ---- decay --until -----------------------------------------------------------

TEST(UntilThresholds, ReadActivityDoseRateOrFraction) {
    // The kind follows from the unit: becquerels give an activity, Sv/h a dose rate, grams a mass,
    // and a percent sign or a bare number a fraction. Values are stored in base units, so 1 mg is
    // kept as 1e-3 g.
    UntilThreshold a = parse_until_threshold("1MBq");
    EXPECT_EQ(a.kind, UntilThreshold::Kind::Activity);
    EXPECT_DOUBLE_EQ(a.value, 1e6);
    UntilThreshold d = parse_until_threshold("2.5uSv/h");
    EXPECT_EQ(d.kind, UntilThreshold::Kind::DoseRate);
    EXPECT_DOUBLE_EQ(d.value, 2.5e-6);
    UntilThreshold p = parse_until_threshold("1%");
    EXPECT_EQ(p.kind, UntilThreshold::Kind::Fraction);
    EXPECT_DOUBLE_EQ(p.value, 0.01);
    EXPECT_DOUBLE_EQ(parse_until_threshold("0.001").value, 0.001);
    EXPECT_DOUBLE_EQ(parse_until_threshold("250%").value, 2.5); // ingrowth can pass 100 %
    // A radioactive mass, and a rate of another quantity named as such.
    UntilThreshold m = parse_until_threshold("1 mg");
    EXPECT_EQ(m.kind, UntilThreshold::Kind::Mass);
    EXPECT_DOUBLE_EQ(m.value, 1e-3);
    EXPECT_NE(message_of([] { parse_until_threshold("1uGy/h"); }).find("--quantity"),
              std::string::npos);
    // A bare number must lie below 1, so "1" and "2" are refused although "250%" is accepted:
    // without the percent sign they could be a forgotten unit. "1m" is a length and "1mSv" a dose
    // without a time, so neither names a threshold.
    for (const char *bad : {"", "0%", "1", "2", "-1MBq", "0Bq", "1m", "x%", "1mSv", "1uGy/h"})
        EXPECT_THROW(parse_until_threshold(bad), UsageError) << bad;
}

} // namespace
