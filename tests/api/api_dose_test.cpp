// The shielding and dose functions of the stateless interface: materials,
// buildup factors, progeny, dose rates at distances behind layers, the
// thickness for a target, and their refused arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "rpcalc_api.h"

namespace {

constexpr rpcalc_nuclide CO60{27, 60, 0};
constexpr rpcalc_nuclide CS137{55, 137, 0};
constexpr rpcalc_nuclide AM241{95, 241, 0};

// Only the id is taken from the catalog record. A density of 0 asks for the material's default
// density, so a material without one needs the third argument.
rpcalc_layer catalog_layer(const char *name, double thickness_cm, double density = 0) {
    rpcalc_material m;
    EXPECT_EQ(rpcalc_material_find(name, &m), RPCALC_OK) << name;
    rpcalc_layer layer{};
    layer.material = m.id;
    // Medium indices end at 25, and -1 makes no explicit choice, which leaves the buildup medium
    // to the library.
    layer.buildup_medium = -1;
    layer.density_g_cm3 = density;
    layer.thickness_cm = thickness_cm;
    return layer;
}

// The source is fixed at 1e9 Bq, so at 1 m the result can be compared directly with a rate
// constant per GBq. Callers may leave notes null.
double rate_of(rpcalc_nuclide key, double distance_m, const std::vector<rpcalc_layer> &layers,
               const rpcalc_dose_options &options, uint32_t *notes = nullptr) {
    // No dose rate is negative, so -1 shows up in later comparisons if the call fails without
    // writing.
    double rate = -1;
    EXPECT_EQ(rpcalc_dose_rate(key, 1e9, &distance_m, 1, layers.data(), layers.size(), &options,
                               &rate, 1, notes),
              RPCALC_OK);
    return rate;
}

rpcalc_dose_options defaults() {
    rpcalc_dose_options o;
    rpcalc_dose_options_default(&o);
    return o;
}

TEST(ApiDose, MaterialsByNameAndId) {
    rpcalc_material m;
    ASSERT_EQ(rpcalc_material_find("Lead", &m), RPCALC_OK);
    EXPECT_EQ(m.id, 82);
    EXPECT_EQ(m.default_density_g_cm3, 11.35);
    EXPECT_STREQ(m.symbol, "Pb");
    EXPECT_STREQ(rpcalc_buildup_medium_name(m.buildup_medium), "lead");
    ASSERT_EQ(rpcalc_material_find("stainless 304", &m), RPCALC_OK);
    EXPECT_EQ(m.part_count, 4);
    EXPECT_EQ(m.parts[1].row, 24);
    EXPECT_EQ(m.parts[1].mass_fraction, 0.19);
    EXPECT_STREQ(rpcalc_buildup_medium_name(m.buildup_medium), "iron");
    // "concrete" is the NBS 04 ordinary concrete; NIST's keeps row 132.
    ASSERT_EQ(rpcalc_material_get(132, &m), RPCALC_OK);
    EXPECT_STREQ(m.key, "nist-concrete");
    ASSERT_EQ(rpcalc_material_find("concrete", &m), RPCALC_OK);
    EXPECT_EQ(m.id, 204);
    EXPECT_EQ(m.default_density_g_cm3, 2.35);
    EXPECT_EQ(m.part_count, 10);
    EXPECT_STREQ(rpcalc_buildup_medium_name(m.buildup_medium), "concrete");
    EXPECT_EQ(rpcalc_material_find("unobtainium", &m), RPCALC_ERROR_UNKNOWN_MATERIAL);
    EXPECT_EQ(rpcalc_material_get(100, &m), RPCALC_ERROR_UNKNOWN_MATERIAL);
    EXPECT_EQ(rpcalc_material_find(nullptr, &m), RPCALC_ERROR_NULL_ARGUMENT);
    size_t count = 0;
    EXPECT_EQ(rpcalc_material_ids(nullptr, 0, &count), RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(count, 92u + 35u + 4u);
    std::vector<int32_t> ids(count);
    ASSERT_EQ(rpcalc_material_ids(ids.data(), ids.size(), &count), RPCALC_OK);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 204);
}

TEST(ApiDose, BuildupFactorsAndTheirNotes) {
    int32_t water = -1, iron = -1;
    ASSERT_EQ(rpcalc_buildup_medium_find("water", &water), RPCALC_OK);
    ASSERT_EQ(rpcalc_buildup_medium_find("IRON", &iron), RPCALC_OK);
    EXPECT_EQ(rpcalc_buildup_medium_count(), 26);
    double b = 0;
    // A start value of 99 proves that the call clears the notes and does not merely leave them
    // alone.
    uint32_t notes = 99;
    ASSERT_EQ(rpcalc_buildup_factor(water, 1e6, 4, &b, &notes), RPCALC_OK);
    EXPECT_NEAR(b, 7.58, 0.01); // the standard's published value
    EXPECT_EQ(notes, 0u);
    // Notes are bits that can be set together. They qualify a result that is still delivered with
    // RPCALC_OK, so a caller who passes null for them loses the warning.
    ASSERT_EQ(rpcalc_buildup_factor(iron, 20e3, 300, &b, &notes), RPCALC_OK);
    EXPECT_LT(b, 2.0);
    EXPECT_EQ(notes, uint32_t{RPCALC_NOTE_PAST_FIT_DEPTH | RPCALC_NOTE_SUSPECT_BUILDUP_ROW});
    // With 26 media the indices run from 0, so 26 is the first one past the end.
    EXPECT_EQ(rpcalc_buildup_factor(26, 1e6, 1, &b, nullptr), RPCALC_ERROR_UNKNOWN_MEDIUM);
    EXPECT_EQ(rpcalc_buildup_factor(water, 0, 1, &b, nullptr), RPCALC_ERROR_LINE_ENERGY);
    EXPECT_EQ(rpcalc_buildup_factor(water, 1e6, -1, &b, nullptr), RPCALC_ERROR_BAD_LAYER);
    EXPECT_EQ(rpcalc_buildup_factor(water, 1e6, 1, nullptr, nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    // Steel is a catalog material but has no buildup data under its own name; materials and media
    // are separate lists.
    EXPECT_EQ(rpcalc_buildup_medium_find("steel", &water), RPCALC_ERROR_UNKNOWN_MEDIUM);
    EXPECT_EQ(rpcalc_buildup_medium_name(26), nullptr);
}

TEST(ApiDose, ProgenyOfCaesium) {
    size_t count = 0;
    // 8.64e6 is 100 days in seconds, very long against the half-life of Ba-137m of some minutes,
    // so the daughter has reached equilibrium with its parent.
    EXPECT_EQ(rpcalc_progeny(CS137, 8.64e6, nullptr, 0, &count), RPCALC_ERROR_CAPACITY);
    ASSERT_EQ(count, 2u);
    rpcalc_source_member members[2];
    ASSERT_EQ(rpcalc_progeny(CS137, 8.64e6, members, 2, &count), RPCALC_OK);
    EXPECT_EQ(members[1].nuclide.z, 56);
    EXPECT_EQ(members[1].nuclide.state, 1);
    // In equilibrium the ratio is the share of Cs-137 decays that lead to Ba-137m, 0.947.
    EXPECT_NEAR(members[1].activity_ratio, 0.947, 0.002);
    EXPECT_EQ(rpcalc_progeny({27, 99, 0}, 8.64e6, members, 2, &count),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
    EXPECT_EQ(rpcalc_progeny(CS137, std::nan(""), members, 2, &count), RPCALC_ERROR_BAD_OPTIONS);
}

// H*(10) rate constants of Co-60 (351) and Cs-137+ (93 uSv m^2/(h GBq)),
// published from older data; 3 % covers the difference.
// The free neutron is a key like any other: its only member is itself, and
// with no photon lines its dose rate is 0 at any distance, with no layer
// needed for any target.
TEST(ApiDose, TheFreeNeutronHasNoPhotonDoseRate) {
    const rpcalc_nuclide neutron{0, 1, 0};
    rpcalc_source_member members[4];
    size_t count = 0;
    ASSERT_EQ(rpcalc_progeny(neutron, 8.64e6, members, 4, &count), RPCALC_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(members[0].nuclide.z, 0);
    EXPECT_EQ(members[0].nuclide.a, 1);
    EXPECT_EQ(members[0].activity_ratio, 1.0);
    const rpcalc_dose_options o = defaults();
    const double distances[] = {0.5, 2.0};
    double rates[2] = {-1, -1};
    uint32_t notes = 99;
    const std::vector<rpcalc_layer> lead{catalog_layer("lead", 1)};
    ASSERT_EQ(rpcalc_dose_rate(neutron, 1e12, distances, 2, lead.data(), 1, &o, rates, 2, &notes),
              RPCALC_OK);
    EXPECT_EQ(rates[0], 0.0);
    EXPECT_EQ(rates[1], 0.0);
    EXPECT_EQ(notes, 0u);
    double t = -1, rate = -1;
    ASSERT_EQ(
        rpcalc_dose_thickness(neutron, 1e12, 1.0, lead.data(), 1, 0, 1e-9, &o, &t, &rate, nullptr),
        RPCALC_OK);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(rate, 0.0);
}

// F-18's 525 eV oxygen K x-ray lies below the 1 keV start of the mu_en/rho
// tables: with a cut-off of 0 its kerma coefficient comes from the fit below
// them, and the kerma quantities say so; H*(10) (0 below 10 keV) and a
// cut-off above it do not.
TEST(ApiDose, KermaFromTheLowEnergyFitHasItsNote) {
    const rpcalc_nuclide f18{9, 18, 0};
    const double d = 1.0;
    struct Case {
        int32_t quantity;
        double cutoff_ev;
        bool noted;
    } cases[] = {{RPCALC_AIR_KERMA, 0, true},
                 {RPCALC_EXPOSURE, 0, true},
                 {RPCALC_TISSUE_KERMA, 0, true},
                 {RPCALC_AIR_KERMA, 600, false},
                 {RPCALC_AMBIENT_DOSE_EQUIVALENT, 0, false}};
    for (const Case &c : cases) {
        rpcalc_dose_options o = defaults();
        o.quantity = c.quantity;
        o.cutoff_ev = c.cutoff_ev;
        double rate = -1;
        uint32_t notes = 0;
        ASSERT_EQ(rpcalc_dose_rate(f18, 1e9, &d, 1, nullptr, 0, &o, &rate, 1, &notes), RPCALC_OK);
        EXPECT_EQ((notes & RPCALC_NOTE_KERMA_FROM_FIT) != 0, c.noted)
            << "quantity " << c.quantity << ", cut-off " << c.cutoff_ev;
        // One line of the fit's range alone.
        const rpcalc_photon_line line{525.0, 1.0, 0.0};
        notes = 0;
        ASSERT_EQ(rpcalc_dose_rate_lines(&line, 1, 1e9, &d, 1, nullptr, 0, &o, &rate, 1, &notes),
                  RPCALC_OK);
        EXPECT_EQ((notes & RPCALC_NOTE_KERMA_FROM_FIT) != 0, c.noted && c.cutoff_ev < 525.0);
    }
}

// H*(10) rate constants of Co-60 (351) and Cs-137+ (93 uSv m^2/(h GBq)),
// published from older data; 3 % covers the difference.
TEST(ApiDose, RateConstantsAndDistances) {
    const rpcalc_dose_options o = defaults();
    // 351 uSv/h is 351e-6 Sv/h, the unit of the returned rate; the tolerance scales with the
    // value.
    EXPECT_NEAR(rate_of(CO60, 1.0, {}, o), 351e-6, 0.03 * 351e-6);
    EXPECT_NEAR(rate_of(CS137, 1.0, {}, o), 93e-6, 0.03 * 93e-6);
    rpcalc_dose_options own = o;
    // The 93 above belongs to Cs-137 together with its daughter. Without progeny less than a
    // thousandth remains, because the strong gamma line is emitted by Ba-137m.
    own.progeny = RPCALC_PROGENY_NONE;
    EXPECT_LT(rate_of(CS137, 1.0, {}, own), 1e-3 * rate_of(CS137, 1.0, {}, o));
    const double distances[] = {1.0, 2.0, 4.0};
    double rates[3];
    ASSERT_EQ(rpcalc_dose_rate(CO60, 1e9, distances, 3, nullptr, 0, &o, rates, 3, nullptr),
              RPCALC_OK);
    // A pure inverse square, 1/4 at 2 m and 1/16 at 4 m, holds this closely only because the
    // default options do not let the air attenuate.
    EXPECT_NEAR(rates[1], rates[0] / 4, 1e-15);
    EXPECT_NEAR(rates[2], rates[0] / 16, 1e-15);
    // Three distances need three result slots, and two are refused.
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, distances, 3, nullptr, 0, &o, rates, 2, nullptr),
              RPCALC_ERROR_CAPACITY);
    // NULL options are the defaults.
    double rate = 0;
    ASSERT_EQ(rpcalc_dose_rate(CO60, 1e9, distances, 1, nullptr, 0, nullptr, &rate, 1, nullptr),
              RPCALC_OK);
    EXPECT_EQ(rate, rates[0]);
}

// The default cut-off is 10 keV, below which H*(10) has no coefficient; the
// note of the lines left out reaches the caller (Am-241: its Np L x-rays,
// about 11..22 keV, carry most of its air kerma).
TEST(ApiDose, DefaultCutOffAndTheNoteOfWhatItLeavesOut) {
    rpcalc_dose_options o = defaults();
    EXPECT_EQ(o.cutoff_ev, 10e3);
    constexpr rpcalc_nuclide AM241{95, 241, 0};
    uint32_t notes = 0;
    const double hstar = rate_of(AM241, 1.0, {}, o, &notes);
    EXPECT_EQ(notes & RPCALC_NOTE_CUTOFF_LEAVES_OUT, 0u);
    o.cutoff_ev = 0;
    EXPECT_EQ(rate_of(AM241, 1.0, {}, o), hstar);
    o.cutoff_ev = 20e3;
    EXPECT_LT(rate_of(AM241, 1.0, {}, o, &notes), 0.8 * hstar);
    EXPECT_NE(notes & RPCALC_NOTE_CUTOFF_LEAVES_OUT, 0u);
    o = defaults();
    o.quantity = RPCALC_AIR_KERMA;
    rate_of(AM241, 1.0, {}, o, &notes);
    EXPECT_NE(notes & RPCALC_NOTE_CUTOFF_LEAVES_OUT, 0u);
    o.cutoff_ev = 0;
    rate_of(AM241, 1.0, {}, o, &notes);
    EXPECT_EQ(notes & RPCALC_NOTE_CUTOFF_LEAVES_OUT, 0u);
}

// The catalog's concrete typed as the mixture of its parts, with the concrete
// buildup medium named, gives the catalog entry's dose behind 30 cm (within
// 1 %; the same rows and fractions give the same rate); NIST's ordinary
// concrete, denser per mfp at 2.35 g/cm3 too, gives less.
TEST(ApiDose, ConcreteTypedAsItsPartsGivesTheCatalogEntrysDose) {
    rpcalc_material nbs;
    ASSERT_EQ(rpcalc_material_find("concrete", &nbs), RPCALC_OK);
    int32_t concrete = -1;
    ASSERT_EQ(rpcalc_buildup_medium_find("concrete", &concrete), RPCALC_OK);
    rpcalc_layer typed{};
    typed.material = 0;
    typed.buildup_medium = concrete;
    typed.density_g_cm3 = 2.35;
    typed.thickness_cm = 30;
    typed.part_count = nbs.part_count;
    for (int32_t k = 0; k < nbs.part_count; ++k)
        typed.parts[k] = nbs.parts[k];
    const rpcalc_dose_options o = defaults();
    for (rpcalc_nuclide key : {CS137, CO60}) {
        const double catalog = rate_of(key, 1.0, {catalog_layer("concrete", 30)}, o);
        const double mixture = rate_of(key, 1.0, {typed}, o);
        EXPECT_NEAR(mixture, catalog, 0.01 * catalog) << key.z;
        EXPECT_LT(rate_of(key, 1.0, {catalog_layer("nist-concrete", 30, 2.35)}, o), catalog);
    }
}

// A slab of a heavy mixture lowers the dose rate, and no more gets through
// it than through the more transparent of its parts' slabs of the same
// density. Interpolating the G-P
// coefficients between two elements can combine them into a form neither
// has (Pb/Fe at 60 keV falls between copper and molybdenum, whose c and a
// gave a factor of 1e15 at 40 mfp and Am-241 4e215 Sv/h behind 5 cm); the
// mixture's factor is held at most at the larger of its two elements'.
TEST(ApiDose, AHeavyMixtureShieldsBetweenItsParts) {
    const auto slab = [](std::initializer_list<rpcalc_material_part> parts, double cm) {
        rpcalc_layer l{};
        l.material = 0;
        l.buildup_medium = -1;
        l.density_g_cm3 = 9.0;
        l.thickness_cm = cm;
        for (const rpcalc_material_part &p : parts)
            l.parts[l.part_count++] = p;
        return l;
    };
    const rpcalc_dose_options o = defaults();
    for (rpcalc_nuclide key : {AM241, CS137, CO60, rpcalc_nuclide{77, 192, 0},
                               rpcalc_nuclide{53, 125, 0}, rpcalc_nuclide{56, 133, 0}}) {
        const double bare = rate_of(key, 1.0, {}, o);
        for (double cm : {0.5, 2.0, 5.0}) {
            const double mixed = rate_of(key, 1.0, {slab({{82, 0, 0.5}, {26, 0, 0.5}}, cm)}, o);
            const double lead = rate_of(key, 1.0, {slab({{82, 0, 1.0}}, cm)}, o);
            const double iron = rate_of(key, 1.0, {slab({{26, 0, 1.0}}, cm)}, o);
            EXPECT_LT(mixed, bare) << key.z << "-" << key.a << " behind " << cm << " cm";
            EXPECT_LE(mixed, 1.05 * std::max(lead, iron)) << key.z << "-" << key.a << ", " << cm;
        }
    }
}

// A caller's buildup table in the options: one sampling the G-P factors of
// lead finely around 662 keV gives the built-in rate behind lead (the
// interpolations differ by well under 1 %); the thickness search takes it;
// a broken table or one with a narrow beam is refused; a depth past the
// table takes its largest depth's factor and says so.
TEST(ApiDose, ACallersBuildupTableInPlaceOfTheGpFactors) {
    int32_t lead = -1;
    ASSERT_EQ(rpcalc_buildup_medium_find("lead", &lead), RPCALC_OK);
    const std::vector<double> energies{600e3, 661.657e3, 700e3};
    std::vector<double> depths, factors;
    for (double d = 0.25; d <= 30.0; d += 0.25) {
        depths.push_back(d);
        for (double e : energies) {
            double b = 0;
            ASSERT_EQ(rpcalc_buildup_factor(lead, e, d, &b, nullptr), RPCALC_OK);
            factors.push_back(b);
        }
    }
    const rpcalc_buildup_table table{energies.data(), depths.data(), factors.data(),
                                     static_cast<int32_t>(energies.size()),
                                     static_cast<int32_t>(depths.size())};
    rpcalc_dose_options gp = defaults();
    gp.cutoff_ev = 600e3; // the 662 keV line alone
    rpcalc_dose_options own = gp;
    own.buildup_table = &table;
    const rpcalc_nuclide ba137m{56, 137, 1};
    const std::vector<rpcalc_layer> shield{catalog_layer("lead", 5)};
    uint32_t notes = 0;
    const double built_in = rate_of(ba137m, 1.0, shield, gp);
    const double with_table = rate_of(ba137m, 1.0, shield, own, &notes);
    EXPECT_NEAR(with_table, built_in, 0.005 * built_in);
    EXPECT_EQ(notes & RPCALC_NOTE_PAST_CALLER_TABLE, 0u);
    double thickness = 0, rate = 0;
    ASSERT_EQ(rpcalc_dose_thickness(ba137m, 1e9, 1.0, shield.data(), 1, 0, 1e-6, &own, &thickness,
                                    &rate, nullptr),
              RPCALC_OK);
    EXPECT_NEAR(rate, 1e-6, 1e-11);
    EXPECT_NEAR(rate_of(ba137m, 1.0, {catalog_layer("lead", thickness)}, own), 1e-6, 1e-11);
    // 30 cm of lead is past the table's 30 mfp: its largest depth's factor.
    const double deep = rate_of(ba137m, 1.0, {catalog_layer("lead", 30)}, own, &notes);
    EXPECT_NE(notes & RPCALC_NOTE_PAST_CALLER_TABLE, 0u);
    EXPECT_LT(deep, rate_of(ba137m, 1.0, {catalog_layer("lead", 30)}, gp));
    // Refused: a narrow beam with a table, a table out of order or of too
    // few energies; nothing is written.
    rpcalc_dose_options narrow = own;
    narrow.beam = RPCALC_BEAM_NARROW;
    std::vector<double> reversed(energies.rbegin(), energies.rend());
    rpcalc_buildup_table unordered = table;
    unordered.energies_ev = reversed.data();
    rpcalc_buildup_table short_table = table;
    short_table.energy_count = 2;
    rpcalc_dose_options bad_order = own, too_few = own;
    bad_order.buildup_table = &unordered;
    too_few.buildup_table = &short_table;
    for (const rpcalc_dose_options *o : {&narrow, &bad_order, &too_few}) {
        double r = -1;
        const double one = 1.0;
        EXPECT_EQ(rpcalc_dose_rate(ba137m, 1e9, &one, 1, shield.data(), 1, o, &r, 1, nullptr),
                  RPCALC_ERROR_BAD_OPTIONS);
        EXPECT_EQ(r, -1);
    }
}

TEST(ApiDose, LayersAndTheirRule) {
    const rpcalc_dose_options o = defaults();
    const double bare = rate_of(CS137, 2.0, {}, o);
    const double lead_concrete =
        rate_of(CS137, 2.0, {catalog_layer("lead", 2), catalog_layer("concrete", 20)}, o);
    const double concrete_lead =
        rate_of(CS137, 2.0, {catalog_layer("concrete", 20), catalog_layer("lead", 2)}, o);
    EXPECT_LT(lead_concrete, bare);
    // By default both orders take concrete's buildup, the larger; by the last
    // layer's rule concrete then lead takes lead's.
    EXPECT_NEAR(lead_concrete, concrete_lead, 1e-14 * lead_concrete);
    rpcalc_dose_options last = o;
    last.buildup_rule = RPCALC_BUILDUP_LAST;
    EXPECT_EQ(rate_of(CS137, 2.0, {catalog_layer("lead", 2), catalog_layer("concrete", 20)}, last),
              lead_concrete);
    const double concrete_lead_last =
        rate_of(CS137, 2.0, {catalog_layer("concrete", 20), catalog_layer("lead", 2)}, last);
    EXPECT_GT(concrete_lead, 1.5 * concrete_lead_last);
    rpcalc_dose_options narrow = o;
    narrow.beam = RPCALC_BEAM_NARROW;
    const double n1 =
        rate_of(CS137, 2.0, {catalog_layer("lead", 2), catalog_layer("concrete", 20)}, narrow);
    const double n2 =
        rate_of(CS137, 2.0, {catalog_layer("concrete", 20), catalog_layer("lead", 2)}, narrow);
    EXPECT_NEAR(n1, n2, 1e-14 * n1);
    EXPECT_LT(n1, concrete_lead_last);
    // A mixture given by parts with the catalog material's medium equals the
    // catalog material of the same parts; by default it builds up at its
    // equivalent Z, a little above iron (0.5 % carbon), as the catalog
    // material does when asked for its equivalent Z.
    rpcalc_layer mix{};
    mix.material = 0;
    mix.buildup_medium = -1;
    mix.density_g_cm3 = 7.82;
    mix.thickness_cm = 5;
    mix.part_count = 2;
    mix.parts[0] = {26, 0, 0.995};
    mix.parts[1] = {6, 0, 0.005};
    const double steel = rate_of(CO60, 1.0, {catalog_layer("steel", 5)}, o);
    const double equivalent_z = rate_of(CO60, 1.0, {mix}, o);
    EXPECT_GT(equivalent_z, steel);
    EXPECT_NEAR(equivalent_z, steel, 2e-3 * steel);
    rpcalc_layer steel_equivalent_z = catalog_layer("steel", 5);
    steel_equivalent_z.buildup_medium = RPCALC_BUILDUP_EQUIVALENT_Z;
    EXPECT_EQ(rate_of(CO60, 1.0, {steel_equivalent_z}, o), equivalent_z);
    ASSERT_EQ(rpcalc_buildup_medium_find("iron", &mix.buildup_medium), RPCALC_OK);
    EXPECT_NEAR(rate_of(CO60, 1.0, {mix}, o), steel, 1e-14 * steel);
    mix.buildup_medium = -3;
    const double d = 1.0;
    double rate = 0;
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &d, 1, &mix, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_UNKNOWN_MEDIUM);
}

TEST(ApiDose, LinesOfASpectrumGiveTheNuclidesRate) {
    size_t count = 0;
    // This call only asks for the count. The floor of 0 keeps all lines, as leaving one out would
    // lower the rate summed from them.
    rpcalc_nuclide_lines(CO60, RPCALC_LINES_ALL, 0, nullptr, 0, &count);
    std::vector<rpcalc_nuclide_line> own(count);
    ASSERT_EQ(rpcalc_nuclide_lines(CO60, RPCALC_LINES_ALL, 0, own.data(), own.size(), &count),
              RPCALC_OK);
    std::vector<rpcalc_photon_line> lines;
    for (const auto &l : own)
        lines.push_back({l.energy_ev, l.per_decay, 0.0});
    // Co-60 suits this comparison because its daughter Ni-60 is stable: the default progeny
    // setting adds no photons that the list of its own lines would lack.
    rpcalc_dose_options o = defaults();
    o.quantity = RPCALC_AIR_KERMA;
    const std::vector<rpcalc_layer> iron{catalog_layer("iron", 10)};
    const double d = 1.5;
    double from_lines = 0;
    ASSERT_EQ(rpcalc_dose_rate_lines(lines.data(), lines.size(), 1e9, &d, 1, iron.data(), 1, &o,
                                     &from_lines, 1, nullptr),
              RPCALC_OK);
    EXPECT_NEAR(from_lines, rate_of(CO60, d, iron, o), 1e-13 * from_lines);
}

TEST(ApiDose, ThicknessForATarget) {
    rpcalc_dose_options o = defaults();
    const double target = 25e-6;
    // The thickness of 0 is a placeholder, since this layer, index 0, is the one to be solved for.
    const std::vector<rpcalc_layer> lead{catalog_layer("lead", 0)};
    double t = 0, rate = 0;
    uint32_t notes = 0;
    ASSERT_EQ(
        rpcalc_dose_thickness(CS137, 185e9, 1.0, lead.data(), 1, 0, target, &o, &t, &rate, &notes),
        RPCALC_OK);
    // Unshielded, 185 GBq give about 93e-6 * 185 = 17.2e-3 Sv/h at 1 m, so the lead must reduce
    // the rate by a factor of nearly 700.
    EXPECT_NEAR(rate, target, 1e-4 * target);
    std::vector<rpcalc_layer> at = lead;
    // The thickness found goes back through the forward calculation, which checks it independently
    // of the rate the solver reports.
    at[0].thickness_cm = t;
    const double d = 1.0;
    double check = 0;
    ASSERT_EQ(rpcalc_dose_rate(CS137, 185e9, &d, 1, at.data(), 1, &o, &check, 1, nullptr),
              RPCALC_OK);
    EXPECT_NEAR(check, target, 1e-4 * target);
    // Forgetting the progeny would give almost no lead.
    o.progeny = RPCALC_PROGENY_NONE;
    double bare_t = 0;
    ASSERT_EQ(rpcalc_dose_thickness(CS137, 185e9, 1.0, lead.data(), 1, 0, target, &o, &bare_t,
                                    nullptr, nullptr),
              RPCALC_OK);
    // Cs-137 alone gives under a thousandth of 17.2e-3 Sv/h, which is already below the target of
    // 25e-6. A target met without shielding is still RPCALC_OK.
    EXPECT_LT(bare_t, 0.5 * t);
    // With one layer the only valid index is 0.
    EXPECT_EQ(rpcalc_dose_thickness(CS137, 185e9, 1.0, lead.data(), 1, 1, target, &o, &t, nullptr,
                                    nullptr),
              RPCALC_ERROR_BAD_LAYER);
    // Layers must fit between source and point, so 5 cm is the most lead there is room for, far
    // too little for this reduction. Null options are accepted here too.
    EXPECT_EQ(rpcalc_dose_thickness(CO60, 1e15, 0.05, lead.data(), 1, 0, 1e-12, nullptr, &t,
                                    nullptr, nullptr),
              RPCALC_ERROR_TARGET_UNREACHABLE);
}

// A solve layer whose attenuation per cm overflows from finite inputs stops
// everything at any thickness and nothing at 0: refused before the search
// (which used to halve into the subnormals for ever). Just below the
// overflow the search still finds its tiny thickness.
TEST(ApiDose, ThicknessOfALayerBeyondTheDoubleRange) {
    const rpcalc_dose_options o = defaults();
    const rpcalc_photon_line line{100e3, 1.0, 0.0};
    const double target = 1e-9;
    rpcalc_layer mix{};
    mix.buildup_medium = -1;
    mix.thickness_cm = 1;
    mix.part_count = 2;
    mix.parts[0] = {8, 0, 1e300};
    mix.parts[1] = {26, 0, 1e300};
    mix.density_g_cm3 = 1e300;
    rpcalc_layer fractions = mix; // their sum overflows, mu * rho does not
    fractions.parts[0].mass_fraction = fractions.parts[1].mass_fraction = 1.5e308;
    fractions.density_g_cm3 = 1e-300;
    struct Case {
        const char *what;
        rpcalc_layer layer;
    } cases[] = {{"lead at 1e308 g/cm3", catalog_layer("lead", 1, 1e308)},
                 {"fractions 1e300 at 1e300 g/cm3", mix},
                 {"fractions summing beyond the range", fractions}};
    for (const Case &c : cases) {
        double t = -1, rate = -1;
        EXPECT_EQ(rpcalc_dose_thickness_lines(&line, 1, 1e9, 1.0, &c.layer, 1, 0, target, &o, &t,
                                              &rate, nullptr),
                  RPCALC_ERROR_BAD_LAYER)
            << c.what;
        EXPECT_EQ(t, -1) << c.what;
        // Am-241's 59.5 keV line is the one that overflows in the lead.
        EXPECT_EQ(
            rpcalc_dose_thickness(AM241, 1e9, 1.0, &c.layer, 1, 0, target, &o, &t, &rate, nullptr),
            RPCALC_ERROR_BAD_LAYER)
            << c.what;
    }
    // Lead at 1e304 g/cm3: some 1e-304 cm of it.
    const rpcalc_layer dense = catalog_layer("lead", 1, 1e304);
    double t = -1, rate = -1;
    ASSERT_EQ(rpcalc_dose_thickness_lines(&line, 1, 1e9, 1.0, &dense, 1, 0, target, &o, &t, &rate,
                                          nullptr),
              RPCALC_OK);
    EXPECT_GT(t, 1e-306);
    EXPECT_LT(t, 1e-302);
    EXPECT_LE(rate, target * (1 + 1e-9));
    EXPECT_GT(rate, 0.5 * target);
}

TEST(ApiDose, RefusedArguments) {
    const rpcalc_dose_options o = defaults();
    const double one = 1.0, zero = 0.0;
    double rate = 0;
    struct Case {
        rpcalc_dose_options options;
        rpcalc_status status;
    };
    std::vector<Case> cases;
    auto with = [&](auto change, rpcalc_status status) {
        rpcalc_dose_options c = o;
        change(c);
        cases.push_back({c, status});
    };
    with([](rpcalc_dose_options &c) { c.quantity = 6; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.beam = 2; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.progeny = 5; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.cutoff_ev = -1; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.cutoff_ev = std::nan(""); }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.air = 2; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.buildup_rule = 3; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.buildup_rule = -1; }, RPCALC_ERROR_BAD_OPTIONS);
    with([](rpcalc_dose_options &c) { c.buildup_medium = -2; }, RPCALC_ERROR_UNKNOWN_MEDIUM);
    with([](rpcalc_dose_options &c) { c.buildup_medium = 26; }, RPCALC_ERROR_UNKNOWN_MEDIUM);
    for (const Case &c : cases)
        EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, nullptr, 0, &c.options, &rate, 1, nullptr),
                  c.status);
    EXPECT_EQ(rpcalc_dose_rate(CO60, -1, &one, 1, nullptr, 0, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_AMOUNT);
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &zero, 1, nullptr, 0, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_DISTANCE);
    EXPECT_EQ(rpcalc_dose_rate({27, 99, 0}, 1e9, &one, 1, nullptr, 0, &o, &rate, 1, nullptr),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, nullptr, 1, nullptr, 0, &o, &rate, 1, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    rpcalc_layer bad = catalog_layer("lead", -1);
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &bad, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_LAYER);
    bad = catalog_layer("organic", 1); // no default density
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &bad, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_LAYER);
    bad.material = 999;
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &bad, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_UNKNOWN_MATERIAL);
    rpcalc_layer mix{};
    mix.buildup_medium = -1;
    mix.density_g_cm3 = 1;
    mix.thickness_cm = 1;
    mix.part_count = 1;
    mix.parts[0] = {100, 0, 1.0}; // a row without data
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &mix, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_LAYER);
    mix.parts[0] = {82, 0, 0.0}; // no matter: no equivalent Z
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &mix, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_LAYER);
    const rpcalc_layer thick = catalog_layer("lead", 200);
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, &thick, 1, &o, &rate, 1, nullptr),
              RPCALC_ERROR_BAD_DISTANCE);
    std::vector<rpcalc_layer> many(17, catalog_layer("lead", 0.01));
    EXPECT_EQ(rpcalc_dose_rate(CO60, 1e9, &one, 1, many.data(), many.size(), &o, &rate, 1, nullptr),
              RPCALC_ERROR_TOO_LARGE);
    const rpcalc_photon_line hot{25e6, 1.0, 0.0};
    EXPECT_EQ(rpcalc_dose_rate_lines(&hot, 1, 1e9, &one, 1, nullptr, 0, &o, &rate, 1, nullptr),
              RPCALC_ERROR_LINE_ENERGY);
    for (rpcalc_status s :
         {RPCALC_ERROR_UNKNOWN_MATERIAL, RPCALC_ERROR_BAD_LAYER, RPCALC_ERROR_BAD_DISTANCE,
          RPCALC_ERROR_BAD_OPTIONS, RPCALC_ERROR_LINE_ENERGY, RPCALC_ERROR_TARGET_UNREACHABLE,
          RPCALC_ERROR_UNKNOWN_MEDIUM})
        EXPECT_STRNE(rpcalc_strerror(s), "unknown status") << s;
}

} // namespace
