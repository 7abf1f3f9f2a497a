// Dose rates of point sources: published rate constants, the relation to the
// existing dose-rate exports, distance, cut-off, shield layers, the air path,
// the thickness for a target and refused arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "data/nuclide_lookup.h"
#include "dose/point_source_dose.h"
#include "dose/progeny.h"
#include "rpcalc.h"
#include "shielding/gp_buildup.h"

namespace {

using namespace rpcalc::dose;
using rpcalc::core::Status;
using rpcalc::shielding::LayerStack;

constexpr double PI = 3.14159265358979323846;

PhotonSource nuclide(int Z, int A, int state, bool with_progeny = true) {
    PhotonSource s{};
    const int row = rpcalc::data::find_row(Z, A, state);
    EXPECT_GT(with_progeny ? select_progeny(row, DEFAULT_PROGENY_LIMIT_S, s).value
                           : parent_only(row, s).value,
              0);
    return s;
}

DoseSettings settings(DoseQuantity q, double cutoff_ev = DEFAULT_CUTOFF_EV) {
    DoseSettings s = default_dose_settings();
    s.quantity = q;
    s.cutoff_ev = cutoff_ev;
    return s;
}

LayerStack stack_of(const char *material, double thickness_cm) {
    LayerStack s{};
    s.layers[s.count++] = rpcalc::shielding::catalog_layer(
        *rpcalc::shielding::find_catalog_entry(material), 0, thickness_cm);
    return s;
}

double rate(const PhotonSource &src, DoseQuantity q, const LayerStack &stack = {},
            double distance_m = 1.0) {
    const DoseResult r = source_dose_rate(src, 1e9, distance_m, stack, settings(q));
    EXPECT_EQ(r.status, Status::ok);
    return r.rate_per_h;
}

// Published rate constants, unshielded at 1 m with the default cut-off, per GBq.
// They were derived from older decay data and coefficient tables; 3 % (H*(10))
// and 5 % (air kerma, around the quoted range) cover that difference.
TEST(PointSourceDose, PublishedRateConstants) {
    const double R_CM2_PER_H_MCI = 23.69e-6; // Gy m^2/(h GBq) per R cm^2/(h mCi)
    EXPECT_NEAR(rate(nuclide(27, 60, 0), DoseQuantity::AMBIENT_DOSE_EQUIVALENT), 351e-6,
                0.03 * 351e-6);
    EXPECT_NEAR(rate(nuclide(55, 137, 0), DoseQuantity::AMBIENT_DOSE_EQUIVALENT), 93e-6,
                0.03 * 93e-6);
    const double co = rate(nuclide(27, 60, 0), DoseQuantity::AIR_KERMA) / R_CM2_PER_H_MCI;
    EXPECT_GE(co, 13.0 * 0.95);
    EXPECT_LE(co, 13.2 * 1.05);
    const double cs = rate(nuclide(55, 137, 0), DoseQuantity::AIR_KERMA) / R_CM2_PER_H_MCI;
    EXPECT_GE(cs, 3.2 * 0.95);
    EXPECT_LE(cs, 3.3 * 1.05);
    // Without Ba-137m, Cs-137 alone gives almost nothing above 10 keV.
    EXPECT_LT(rate(nuclide(55, 137, 0, false), DoseQuantity::AIR_KERMA), 1e-3 * cs * 23.69e-6);
}

// Tissue kerma unshielded at 1 m with no cut-off is what GETSV gives with the
// energy floor at 0: the same lines, weights and constant.
TEST(PointSourceDose, TissueKermaIsTheExistingDoseRate) {
    ASSERT_EQ(SETENERGYMIN(0), 0);
    for (auto [Z, A, state] : {std::array{27, 60, 0}, {56, 137, 1}, {95, 241, 0}, {53, 125, 0}}) {
        const DoseResult r = source_dose_rate(nuclide(Z, A, state, false), 3.7e10, 1.0, {},
                                              settings(DoseQuantity::TISSUE_KERMA, 0.0));
        ASSERT_EQ(r.status, Status::ok);
        EXPECT_NEAR(r.rate_per_h, GETSV(Z, A, state, 3.7e10), 1e-12 * r.rate_per_h) << Z << A;
    }
}

TEST(PointSourceDose, ExplicitLineInverseSquareAndCutOff) {
    const double e[] = {1e6, 8e3};
    const double i[] = {0.5, 2.0};
    PhotonSource lines{};
    set_lines(lines, e, i, 2);
    const double k1 = fluence_to_quantity(DoseQuantity::AIR_KERMA, 1e6).value;
    const double k2 = fluence_to_quantity(DoseQuantity::AIR_KERMA, 8e3).value;
    const double r_cm = 200;
    // Above the default 10 keV only the 1 MeV line; with no cut-off both.
    EXPECT_NEAR(rate(lines, DoseQuantity::AIR_KERMA, {}, 2.0),
                1e9 * 0.5 * k1 / (4 * PI * r_cm * r_cm) * 3600, 1e-12);
    const DoseResult all =
        source_dose_rate(lines, 1e9, 2.0, {}, settings(DoseQuantity::AIR_KERMA, 0.0));
    EXPECT_NEAR(all.rate_per_h, 1e9 * (0.5 * k1 + 2 * k2) / (4 * PI * r_cm * r_cm) * 3600, 1e-12);
    const PhotonSource co = nuclide(27, 60, 0);
    EXPECT_NEAR(rate(co, DoseQuantity::AIR_KERMA, {}, 3.0), rate(co, DoseQuantity::AIR_KERMA) / 9,
                1e-12);
    // A cut-off above every line leaves nothing.
    EXPECT_EQ(source_dose_rate(co, 1e9, 1.0, {}, settings(DoseQuantity::AIR_KERMA, 3e6)).rate_per_h,
              0.0);
}

// Am-241: a 20 keV cut-off removes the Np L x-rays (about 11..22 keV) that
// dominate tissue kerma counted down to 0 eV; the default 10 keV keeps them.
TEST(PointSourceDose, CutOffRemovesSoftXRays) {
    const PhotonSource am = nuclide(95, 241, 0, false);
    const double at_20 =
        source_dose_rate(am, 1e9, 1.0, {}, settings(DoseQuantity::AIR_KERMA, 20e3)).rate_per_h;
    const double all =
        source_dose_rate(am, 1e9, 1.0, {}, settings(DoseQuantity::AIR_KERMA, 0.0)).rate_per_h;
    EXPECT_LT(at_20, 0.5 * all);
    EXPECT_GT(rate(am, DoseQuantity::AIR_KERMA), 1.5 * at_20);
}

// The note of what the cut-off leaves out: set when the lines at or below it,
// through the same layers, would add more than 5 % of the rate. The expected
// shares come from fluence_to_quantity and the layers' transmission, line by
// line; H*(10) has no coefficient below 10 keV, so its default never notes.
TEST(PointSourceDose, CutOffNoteWhenTheLinesLeftOutWouldAddMoreThanFivePercent) {
    const double k_hi = fluence_to_quantity(DoseQuantity::AIR_KERMA, 1e6).value;
    const double k_lo = fluence_to_quantity(DoseQuantity::AIR_KERMA, 8e3).value;
    struct Case {
        double low_intensity; // of the 8 keV line, beside 1 photon of 1 MeV
        DoseQuantity quantity;
        bool noted;
    };
    // Just above and just below 5 % of the 1 MeV line's air kerma.
    const double five_percent = 0.05 * k_hi / k_lo;
    for (const Case c : {Case{1.02 * five_percent, DoseQuantity::AIR_KERMA, true},
                         Case{0.98 * five_percent, DoseQuantity::AIR_KERMA, false},
                         Case{1e3, DoseQuantity::AMBIENT_DOSE_EQUIVALENT, false},
                         Case{1e3, DoseQuantity::EFFECTIVE_DOSE_AP, false},
                         Case{0.0, DoseQuantity::AIR_KERMA, false}}) {
        const double e[] = {1e6, 8e3};
        const double i[] = {1.0, c.low_intensity};
        PhotonSource lines{};
        set_lines(lines, e, i, 2);
        const DoseResult r = source_dose_rate(lines, 1e9, 1.0, {}, settings(c.quantity));
        ASSERT_EQ(r.status, Status::ok);
        EXPECT_EQ((r.notes & CUTOFF_LEAVES_OUT_MORE) != 0, c.noted) << c.low_intensity;
        // The rate itself never counts the line left out.
        const DoseResult hi_only = source_dose_rate(lines, 1e9, 1.0, {}, settings(c.quantity, 9e5));
        EXPECT_LT(std::fabs(r.rate_per_h - hi_only.rate_per_h), 1e-12 * r.rate_per_h);
    }
    // 1 mm of aluminium is over 10 mean free paths at 8 keV and a few
    // hundredths at 1 MeV: a 10 % share in vacuum falls far below 5 %.
    const double e[] = {1e6, 8e3};
    const double i[] = {1.0, 2 * five_percent};
    PhotonSource lines{};
    set_lines(lines, e, i, 2);
    EXPECT_NE(source_dose_rate(lines, 1e9, 1.0, {}, settings(DoseQuantity::AIR_KERMA)).notes &
                  CUTOFF_LEAVES_OUT_MORE,
              0u);
    EXPECT_EQ(source_dose_rate(lines, 1e9, 1.0, stack_of("aluminum", 0.1),
                               settings(DoseQuantity::AIR_KERMA))
                      .notes &
                  CUTOFF_LEAVES_OUT_MORE,
              0u);
    // Bare Am-241: its Np L x-rays below a 20 keV cut-off carry most of the
    // air kerma, and the note says so.
    const DoseResult am = source_dose_rate(nuclide(95, 241, 0, false), 1e9, 1.0, {},
                                           settings(DoseQuantity::AIR_KERMA, 20e3));
    EXPECT_NE(am.notes & CUTOFF_LEAVES_OUT_MORE, 0u);
}

TEST(PointSourceDose, ShieldLayersAttenuateLineByLine) {
    const double e[] = {661.657e3};
    const double i[] = {0.85};
    PhotonSource line{};
    set_lines(line, e, i, 1);
    const LayerStack lead = stack_of("lead", 5);
    const double bare = rate(line, DoseQuantity::AIR_KERMA);
    for (auto model : {rpcalc::shielding::BeamModel::BROAD, rpcalc::shielding::BeamModel::NARROW}) {
        DoseSettings s = settings(DoseQuantity::AIR_KERMA);
        s.buildup.model = model;
        const double shielded = source_dose_rate(line, 1e9, 1.0, lead, s).rate_per_h;
        const auto t = rpcalc::shielding::stack_transmission(lead, e[0], s.buildup);
        EXPECT_NEAR(shielded, bare * t.factor, 1e-12 * bare);
    }
    // Broad beam lets more through than narrow beam.
    DoseSettings narrow = settings(DoseQuantity::AIR_KERMA);
    narrow.buildup.model = rpcalc::shielding::BeamModel::NARROW;
    EXPECT_GT(source_dose_rate(line, 1e9, 1.0, lead, settings(DoseQuantity::AIR_KERMA)).rate_per_h,
              2 * source_dose_rate(line, 1e9, 1.0, lead, narrow).rate_per_h);
}

TEST(PointSourceDose, AirPathOverTheDistance) {
    const PhotonSource cs = nuclide(55, 137, 0);
    DoseSettings air = settings(DoseQuantity::AIR_KERMA);
    air.air = true;
    const double vacuum = rate(cs, DoseQuantity::AIR_KERMA, {}, 10.0);
    const double in_air = source_dose_rate(cs, 1e9, 10.0, {}, air).rate_per_h;
    // 10 m of air is about 0.09 mfp at 662 keV: attenuation partly made up by
    // air's buildup.
    EXPECT_LT(in_air, vacuum);
    EXPECT_GT(in_air, 0.95 * vacuum);
    air.buildup.model = rpcalc::shielding::BeamModel::NARROW;
    EXPECT_LT(source_dose_rate(cs, 1e9, 10.0, {}, air).rate_per_h, in_air);
    // The air path is what the shield leaves of the distance.
    const LayerStack lead = stack_of("lead", 50);
    EXPECT_EQ(source_dose_rate(cs, 1e9, 0.5, lead, air).status, Status::ok);
}

TEST(PointSourceDose, ThicknessForTargetHitsTheTarget) {
    const PhotonSource ir = nuclide(77, 192, 0);
    const LayerStack steel = stack_of("steel", 0);
    const DoseSettings broad = settings(DoseQuantity::AMBIENT_DOSE_EQUIVALENT);
    DoseSettings narrow = broad;
    narrow.buildup.model = rpcalc::shielding::BeamModel::NARROW;
    const double target = 25e-6;
    const ThicknessResult b = thickness_for_target(ir, 370e9, 1.0, steel, 0, target, broad);
    const ThicknessResult n = thickness_for_target(ir, 370e9, 1.0, steel, 0, target, narrow);
    ASSERT_EQ(b.status, Status::ok);
    ASSERT_EQ(n.status, Status::ok);
    EXPECT_NEAR(b.rate_per_h, target, 1e-4 * target);
    LayerStack at = steel;
    at.layers[0].thickness_cm = b.thickness_cm;
    EXPECT_NEAR(source_dose_rate(ir, 370e9, 1.0, at, broad).rate_per_h, target, 1e-4 * target);
    at.layers[0].thickness_cm = 0.99 * b.thickness_cm;
    EXPECT_GT(source_dose_rate(ir, 370e9, 1.0, at, broad).rate_per_h, target);
    // Buildup needs several centimetres more steel than narrow beam.
    EXPECT_GT(b.thickness_cm, n.thickness_cm + 2.0);
    // Already below target: no layer needed. Out of reach within the distance: -14.
    EXPECT_EQ(thickness_for_target(ir, 1e3, 1.0, steel, 0, target, broad).thickness_cm, 0.0);
    EXPECT_EQ(thickness_for_target(ir, 370e9, 0.05, steel, 0, 1e-30, broad).status,
              Status::target_unreachable);
    EXPECT_EQ(thickness_for_target(ir, 370e9, 1.0, steel, 1, target, broad).status,
              Status::bad_layer);
}

TEST(PointSourceDose, RefusedArguments) {
    const PhotonSource co = nuclide(27, 60, 0);
    const DoseSettings s = default_dose_settings();
    EXPECT_EQ(source_dose_rate(co, -1, 1.0, {}, s).status, Status::bad_amount);
    EXPECT_EQ(source_dose_rate(co, std::nan(""), 1.0, {}, s).status, Status::bad_amount);
    EXPECT_EQ(source_dose_rate(co, 1e9, 0.0, {}, s).status, Status::bad_distance);
    EXPECT_EQ(source_dose_rate(co, 1e9, HUGE_VAL, {}, s).status, Status::bad_distance);
    EXPECT_EQ(source_dose_rate(co, 1e9, 0.1, stack_of("lead", 20), s).status, Status::bad_distance);
    EXPECT_EQ(source_dose_rate(co, 1.7e308, 1e-12, {}, s).status, Status::result_overflow);
    EXPECT_EQ(source_dose_rate(co, 1e9, 1e-300, {}, s).status, Status::result_overflow);
    DoseSettings bad_cut = s;
    bad_cut.cutoff_ev = std::nan("");
    EXPECT_EQ(source_dose_rate(co, 1e9, 1.0, {}, bad_cut).status, Status::bad_cutoff);
    PhotonSource bad = co;
    bad.nuclides[0].row = 0;
    EXPECT_EQ(source_dose_rate(bad, 1e9, 1.0, {}, s).status, Status::bad_source);
    const double high[] = {25e6};
    const double one[] = {1.0};
    PhotonSource too_high{};
    set_lines(too_high, high, one, 1);
    EXPECT_EQ(source_dose_rate(too_high, 1e9, 1.0, {}, s).status, Status::energy_not_positive);
    // Caller lines are checked even below the cut-off.
    struct Line {
        double energy, intensity;
        Status status;
    };
    for (const Line &l :
         {Line{0.0, 1.0, Status::energy_not_positive}, Line{-5e3, 1.0, Status::energy_not_positive},
          Line{std::nan(""), 1.0, Status::energy_not_positive}, Line{1e6, -1.0, Status::bad_amount},
          Line{1e6, std::nan(""), Status::bad_amount}, Line{1e6, HUGE_VAL, Status::bad_amount},
          Line{5e3, 1.0, Status::ok}}) {
        PhotonSource one_line{};
        set_lines(one_line, &l.energy, &l.intensity, 1);
        EXPECT_EQ(source_dose_rate(one_line, 1e9, 1.0, {}, s).status, l.status)
            << l.energy << " " << l.intensity;
    }
}

} // namespace
