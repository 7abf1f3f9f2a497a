// rpcalc_time_below: when a decaying mixture stays below a threshold,
// checked against closed forms of the decay (one nuclide, a parent and its
// daughter) solved by a bisection of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "api/api_test_support.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::Workspace;

// The closed forms take their constants from the interface itself: lambda_of(), branch_to() and
// own_rate() read decay constant, branch fraction and dose rate per Bq, and crossing() solves for
// the time where no logarithm will do. The expected times thus move with the nuclear data, and the
// tests judge only the search. search() gives each call a workspace, checks the status and returns
// the result. Found times must agree within 2e-6 of their value.
constexpr rpcalc_nuclide CO60{27, 60, 0};
constexpr rpcalc_nuclide CS137{55, 137, 0};
constexpr rpcalc_nuclide BA137M{56, 137, 1};
constexpr rpcalc_nuclide I131{53, 131, 0};
constexpr rpcalc_nuclide XE131M{54, 131, 1};

double lambda_of(rpcalc_nuclide key) {
    rpcalc_nuclide_data data{};
    EXPECT_EQ(rpcalc_nuclide_info(key, &data), RPCALC_OK);
    return data.decay_constant_per_s;
}

// The fraction of key's decays that go to daughter.
double branch_to(rpcalc_nuclide key, rpcalc_nuclide daughter) {
    rpcalc_branch branches[RPCALC_MAX_BRANCHES];
    size_t count = 0;
    EXPECT_EQ(rpcalc_nuclide_branches(key, branches, RPCALC_MAX_BRANCHES, &count), RPCALC_OK);
    double sum = 0;
    // Adds up every branch that leads to the daughter, since more than one decay mode may end in
    // the same nuclide and state. The sum is 0 if there is none.
    for (size_t i = 0; i < count; ++i)
        if (branches[i].daughter.z == daughter.z && branches[i].daughter.a == daughter.a &&
            branches[i].daughter.state == daughter.state)
            sum += branches[i].fraction;
    return sum;
}

// The own dose rate per Bq of a nuclide at 1 m in a quantity.
double own_rate(rpcalc_nuclide key, int32_t quantity) {
    rpcalc_dose_options options;
    rpcalc_dose_options_default(&options);
    options.quantity = quantity;
    // Needed because the tests add each member's rate themselves: with progeny included, Ba-137m
    // would count once within Cs-137 and again as a member.
    options.progeny = RPCALC_PROGENY_NONE;
    const double distance = 1.0;
    double rate = 0;
    EXPECT_EQ(rpcalc_dose_rate(key, 1.0, &distance, 1, nullptr, 0, &options, &rate, 1, nullptr),
              RPCALC_OK);
    return rate;
}

// The last crossing from at-or-above to below of a falling-after-its-peak
// function, by bisection on [low, high] in log t.
double crossing(const std::function<double(double)> &f, double threshold, double low, double high) {
    // Each step takes the geometric mean and so halves the interval in log t. The bounds must be
    // positive, with f at or above the threshold at low and below it at high. From 1 to 1e12 the
    // interval is down to the resolution of a double long before 200 steps.
    for (int i = 0; i < 200; ++i) {
        const double middle = std::sqrt(low * high);
        (f(middle) < threshold ? high : low) = middle;
    }
    return high;
}

// A refused call is checked through expected, and the result then returned is whatever the call
// left in the zeroed struct. A null options pointer asks for the defaults.
rpcalc_below_result search(const rpcalc_amount *initial, size_t count, int32_t kind,
                           double threshold, int32_t flags = 0,
                           const rpcalc_dose_options *options = nullptr,
                           rpcalc_status expected = RPCALC_OK) {
    Workspace ws;
    rpcalc_below_result result{};
    EXPECT_EQ(rpcalc_time_below(initial, count, kind, threshold, flags, options, ws.data(),
                                ws.size(), &result),
              expected);
    return result;
}

bool same_key(rpcalc_nuclide a, rpcalc_nuclide b) {
    return a.z == b.z && a.a == b.a && a.state == b.state;
}

TEST(ApiTimeBelow, OneNuclideFallsAsItsExponential) {
    const double lambda = lambda_of(CO60);
    const rpcalc_amount gram{CO60, RPCALC_UNIT_GRAMS, 1.0};
    // The activity of 1 g at time 0, needed because the first case states its threshold in Bq
    // while the amount is in grams.
    double a0 = 0;
    ASSERT_EQ(rpcalc_convert_amount(CO60, 1.0, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &a0),
              RPCALC_OK);
    struct Case {
        int32_t kind;
        double threshold;
        int32_t flags;
        double expected_s;
    };
    // Each time solves start * exp(-lambda * t) = threshold. With the relative flag the threshold
    // is a fraction of the start: 0.5 takes exactly one half-life, and 0.01 takes ln 100 / ln 2 =
    // 6.64 of them, about 35 years for Co-60.
    const Case cases[] = {
        {RPCALC_THRESHOLD_ACTIVITY, 1e6, 0, std::log(a0 / 1e6) / lambda},
        {RPCALC_THRESHOLD_ACTIVITY, 0.01, RPCALC_BELOW_RELATIVE, std::log(100.0) / lambda},
        // The stable daughter Ni-60 is no radioactive mass.
        {RPCALC_THRESHOLD_MASS, 1e-3, 0, std::log(1e3) / lambda},
        {RPCALC_THRESHOLD_MASS, 0.5, RPCALC_BELOW_RELATIVE, std::log(2.0) / lambda},
    };
    for (const Case &c : cases) {
        const rpcalc_below_result r = search(&gram, 1, c.kind, c.threshold, c.flags);
        EXPECT_EQ(r.outcome, RPCALC_BELOW_FOUND) << c.kind;
        EXPECT_NEAR(r.time_s, c.expected_s, 2e-6 * c.expected_s) << c.kind;
        // The tolerance is one-sided: the time may be late by up to 2e-6 of itself, but early only
        // by rounding, since the value at the time returned has to be below the threshold.
        EXPECT_GE(r.time_s, c.expected_s * (1 - 1e-12)) << "the time found is below";
        EXPECT_LT(r.value, r.threshold);
        EXPECT_TRUE(same_key(r.keeper.nuclide, CO60));
        EXPECT_GT(r.steps, 0);
        EXPECT_LE(r.steps, RPCALC_BELOW_MAX_STEPS);
        // A single nuclide with a stable daughter only falls, so its peak is at the start.
        EXPECT_EQ(r.peak_time_s, 0.0);
    }
}

// I-131 waste: Xe-131m (11.9 d), fed by about 1 % of the decays, outlives
// I-131 (8.0 d) and keeps the activity above a low threshold last.
TEST(ApiTimeBelow, TheLongerLivedDaughterKeepsTheTotalAboveLast) {
    const double l1 = lambda_of(I131);
    const double l2 = lambda_of(XE131M);
    const double b = branch_to(I131, XE131M);
    // Conditions of the formula and of the claim tested: without a branch there is no daughter
    // activity, and l2 < l1 makes the daughter the longer-lived one and keeps l2 - l1 from being
    // 0.
    ASSERT_GT(b, 0.0);
    ASSERT_LT(l2, l1);
    const double a0 = 1e9;
    const rpcalc_amount initial{I131, RPCALC_UNIT_BECQUERELS, a0};
    auto activity = [&](double t) {
        const double parent = a0 * std::exp(-l1 * t);
        // Growth and decay of a daughter that is absent at time 0. With l2 < l1 both l2 - l1 and
        // the difference of the exponentials are negative, so the activity comes out positive.
        const double daughter = a0 * b * l2 / (l2 - l1) * (std::exp(-l1 * t) - std::exp(-l2 * t));
        return parent + daughter;
    };
    // Low enough for the daughter to decide. I-131 alone falls from 1e9 to 1 Bq in 30 half-lives,
    // about 240 days, while the slow term of Xe-131m, starting near 2e7 Bq, needs some 24 of its
    // longer ones, about 290 days.
    const double threshold = 1.0;
    const double expected = crossing(activity, threshold, 1.0, 1e12);
    const rpcalc_below_result r = search(&initial, 1, RPCALC_THRESHOLD_ACTIVITY, threshold);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_FOUND);
    EXPECT_NEAR(r.time_s, expected, 2e-6 * expected);
    EXPECT_TRUE(same_key(r.keeper.nuclide, XE131M))
        << r.keeper.nuclide.z << "-" << r.keeper.nuclide.a << " " << r.keeper.nuclide.state;
    EXPECT_NEAR(r.initial_value, a0, 1e-9 * a0);
    // The last crossing: below at every later time.
    for (double t = r.time_s * 1.001; t < 1e12; t *= 1.5)
        EXPECT_LT(activity(t), threshold) << t;
}

// Cs-137 with Ba-137m grown in: the dose rate at 1 m is the sum of each
// member's own H*(10); from about an hour on Ba-137m is in equilibrium.
TEST(ApiTimeBelow, ADoseRateThresholdCountsEachMembersOwnLinesInTheQuantity) {
    const double l1 = lambda_of(CS137);
    const double l2 = lambda_of(BA137M);
    const double b = branch_to(CS137, BA137M);
    const double a0 = 1e9;
    const rpcalc_amount initial{CS137, RPCALC_UNIT_BECQUERELS, a0};
    for (int32_t quantity : {RPCALC_AMBIENT_DOSE_EQUIVALENT, RPCALC_AIR_KERMA}) {
        const double k1 = own_rate(CS137, quantity);
        const double k2 = own_rate(BA137M, quantity);
        auto rate = [&](double t) {
            const double parent = a0 * std::exp(-l1 * t);
            const double daughter =
                a0 * b * l2 / (l2 - l1) * (std::exp(-l1 * t) - std::exp(-l2 * t));
            return parent * k1 + daughter * k2;
        };
        const double threshold = 1e-6;
        // The bracket starts at 1e4 s, when Ba-137m has long grown in and the rate only falls.
        // Nearer to 0 the rate is still rising, and the bisection could settle on the wrong
        // crossing.
        const double expected = crossing(rate, threshold, 1e4, 1e12);
        rpcalc_dose_options options;
        rpcalc_dose_options_default(&options);
        options.quantity = quantity;
        const rpcalc_below_result r =
            search(&initial, 1, RPCALC_THRESHOLD_DOSE_RATE, threshold, 0, &options);
        EXPECT_EQ(r.outcome, RPCALC_BELOW_FOUND) << quantity;
        EXPECT_NEAR(r.time_s, expected, 2e-6 * expected) << quantity;
        // The keeper is judged by the quantity searched and not by half-life: Ba-137m lives for
        // minutes, but Cs-137 keeps feeding it and it gives nearly all of the dose rate.
        EXPECT_TRUE(same_key(r.keeper.nuclide, BA137M)) << quantity;
        // Only Cs-137 is there at time 0, so the first value has its own lines alone.
        EXPECT_NEAR(r.initial_value, a0 * k1, 1e-9 * a0 * k1) << quantity;
        EXPECT_GT(r.peak_value, 100 * r.initial_value) << "Ba-137m grows in";
    }
}

TEST(ApiTimeBelow, TheDefaultQuantityIsAmbientDoseEquivalent) {
    const rpcalc_amount initial{{95, 241, 0}, RPCALC_UNIT_BECQUERELS, 1e9};
    rpcalc_dose_options h10;
    rpcalc_dose_options_default(&h10);
    h10.quantity = RPCALC_AMBIENT_DOSE_EQUIVALENT;
    rpcalc_dose_options kerma = h10;
    kerma.quantity = RPCALC_TISSUE_KERMA;
    const double threshold = 1e-9;
    const rpcalc_below_result by_default =
        search(&initial, 1, RPCALC_THRESHOLD_DOSE_RATE, threshold);
    const rpcalc_below_result named =
        search(&initial, 1, RPCALC_THRESHOLD_DOSE_RATE, threshold, 0, &h10);
    const rpcalc_below_result tissue =
        search(&initial, 1, RPCALC_THRESHOLD_DOSE_RATE, threshold, 0, &kerma);
    // Exact equality, because leaving the options out must lead to the very same calculation as
    // naming the quantity.
    EXPECT_EQ(by_default.time_s, named.time_s);
    EXPECT_EQ(by_default.initial_value, named.initial_value);
    // Guards the two checks above: if the quantity were ignored, all three searches would agree
    // and the default would prove nothing.
    EXPECT_NE(by_default.initial_value, tissue.initial_value);
}

TEST(ApiTimeBelow, FromTheStartAndNotWithinTheHorizon) {
    const rpcalc_amount co{CO60, RPCALC_UNIT_BECQUERELS, 1e6};
    rpcalc_below_result r = search(&co, 1, RPCALC_THRESHOLD_ACTIVITY, 2e6);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_FROM_START);
    EXPECT_EQ(r.time_s, 0.0);
    EXPECT_NEAR(r.value, 1e6, 1e-6);
    EXPECT_TRUE(same_key(r.keeper.nuclide, CO60));
    // Equal to the threshold at time 0 is not below: just after it is, once
    // the activity differs from its initial value in a double (Co-60 loses
    // 1e-16 of it in about 0.03 us).
    r = search(&co, 1, RPCALC_THRESHOLD_ACTIVITY, 1.0, RPCALC_BELOW_RELATIVE);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_FOUND);
    EXPECT_GT(r.time_s, 0.0);
    EXPECT_LT(r.time_s, 1e-6);
    // U-238 (4.5e9 y) keeps 1 g above 1e-3 g past 1e18 s.
    const rpcalc_amount u{{92, 238, 0}, RPCALC_UNIT_GRAMS, 1.0};
    r = search(&u, 1, RPCALC_THRESHOLD_MASS, 1e-3);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_NOT_REACHED);
    // The search ends at 1e18 s and reports that as its time. This is about 7.1 half-lives of
    // U-238, which leaves some 0.007 g; falling to 1e-3 g takes nearly 10.
    EXPECT_EQ(r.time_s, 1e18);
    EXPECT_GE(r.value, 1e-3);
    // No members: nothing is above any threshold.
    r = search(nullptr, 0, RPCALC_THRESHOLD_ACTIVITY, 1.0);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_FROM_START);
    EXPECT_EQ(r.value, 0.0);
}

TEST(ApiTimeBelow, IngestionDoseIsActivityTimesTheCoefficient) {
    rpcalc_nuclide_data data{};
    ASSERT_EQ(rpcalc_nuclide_info(CO60, &data), RPCALC_OK);
    ASSERT_GT(data.ingestion_sv_per_bq, 0.0);
    const rpcalc_amount co{CO60, RPCALC_UNIT_BECQUERELS, 1e9};
    const double threshold = 1e-3;
    // The dose is activity times coefficient and falls with the activity, so the time is ln(dose
    // at start / threshold) / lambda. The stable daughter adds nothing.
    const double expected =
        std::log(1e9 * data.ingestion_sv_per_bq / threshold) / data.decay_constant_per_s;
    const rpcalc_below_result r = search(&co, 1, RPCALC_THRESHOLD_INGESTION_DOSE, threshold);
    EXPECT_EQ(r.outcome, RPCALC_BELOW_FOUND);
    EXPECT_NEAR(r.time_s, expected, 2e-6 * expected);
}

TEST(ApiTimeBelow, BadArgumentsAreRefusedBeforeAnythingIsWritten) {
    const rpcalc_amount co{CO60, RPCALC_UNIT_GRAMS, 1.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // No amount can fall below 0 or a negative number, and NaN and infinity are no limits to
    // compare with.
    for (double threshold : {0.0, -1.0, nan, inf})
        search(&co, 1, RPCALC_THRESHOLD_ACTIVITY, threshold, 0, nullptr,
               RPCALC_ERROR_BAD_THRESHOLD);
    // Kinds on either side of the accepted ones share the error of a bad threshold value.
    for (int32_t kind : {-1, 4})
        search(&co, 1, kind, 1.0, 0, nullptr, RPCALC_ERROR_BAD_THRESHOLD);
    search(&co, 1, RPCALC_THRESHOLD_ACTIVITY, 1.0, 2, nullptr, RPCALC_ERROR_BAD_FLAGS);
    // A fraction of nothing: a stable nuclide has no activity.
    const rpcalc_amount stable{{27, 59, 0}, RPCALC_UNIT_GRAMS, 1.0};
    search(&stable, 1, RPCALC_THRESHOLD_ACTIVITY, 0.5, RPCALC_BELOW_RELATIVE, nullptr,
           RPCALC_ERROR_BAD_THRESHOLD);
    rpcalc_dose_options bad;
    rpcalc_dose_options_default(&bad);
    bad.cutoff_ev = -1;
    search(&co, 1, RPCALC_THRESHOLD_DOSE_RATE, 1e-6, 0, &bad, RPCALC_ERROR_BAD_OPTIONS);
    bad.quantity = 9;
    search(&co, 1, RPCALC_THRESHOLD_DOSE_RATE, 1e-6, 0, &bad, RPCALC_ERROR_BAD_OPTIONS);
    const rpcalc_amount unknown{{27, 99, 0}, RPCALC_UNIT_GRAMS, 1.0};
    search(&unknown, 1, RPCALC_THRESHOLD_ACTIVITY, 1.0, 0, nullptr, RPCALC_ERROR_UNKNOWN_NUCLIDE);
    const rpcalc_amount negative{CO60, RPCALC_UNIT_GRAMS, -1.0};
    search(&negative, 1, RPCALC_THRESHOLD_ACTIVITY, 1.0, 0, nullptr, RPCALC_ERROR_BAD_AMOUNT);

    Workspace ws;
    rpcalc_below_result result{};
    // A number of steps that no search can report, so that the last check shows whether a refused
    // call wrote to the result.
    result.steps = -7;
    EXPECT_EQ(rpcalc_time_below(&co, 1, 0, 1.0, 0, nullptr, ws.data(), ws.size(), nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_time_below(nullptr, 1, 0, 1.0, 0, nullptr, ws.data(), ws.size(), &result),
              RPCALC_ERROR_NULL_ARGUMENT);
    // One byte short is refused, and a null workspace of size 0, next, gives the same workspace
    // error and not the one for a null argument.
    EXPECT_EQ(rpcalc_time_below(&co, 1, 0, 1.0, 0, nullptr, ws.data(), ws.size() - 1, &result),
              RPCALC_ERROR_WORKSPACE);
    EXPECT_EQ(rpcalc_time_below(&co, 1, 0, 1.0, 0, nullptr, nullptr, 0, &result),
              RPCALC_ERROR_WORKSPACE);
    EXPECT_EQ(result.steps, -7);
}

} // namespace
