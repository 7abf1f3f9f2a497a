// The material catalog and the layered shield: names and default densities,
// one layer against the slab exports, the sum of mean free paths, the choice
// of the buildup medium, the air path and refused layers.
#include <gtest/gtest.h>

#include <cmath>

#include "rpcalc.h"
#include "shielding/gp_buildup.h"
#include "shielding/layered_shield.h"

namespace {

using namespace rpcalc::shielding;
using rpcalc::core::Status;

// A failed lookup is recorded and the test goes on with a zero-initialised entry instead of
// dereferencing null. The fallback is static because the returned reference outlives the call.
const rpcalc::data::CatalogEntry &entry(const char *name) {
    const rpcalc::data::CatalogEntry *e = find_catalog_entry(name);
    EXPECT_NE(e, nullptr) << name;
    static const rpcalc::data::CatalogEntry none{};
    return e != nullptr ? *e : none;
}

// Value-initialised, so air_cm starts at 0. The order of the list is kept, and it matters: the
// last layer chooses the buildup medium. The list must fit the layers array.
LayerStack stack_of(std::initializer_list<Layer> layers) {
    LayerStack s{};
    for (const Layer &l : layers)
        s.layers[s.count++] = l;
    return s;
}

constexpr BuildupChoice BROAD{BeamModel::BROAD, -1, BuildupRule::LARGEST};
constexpr BuildupChoice LAST{BeamModel::BROAD, -1, BuildupRule::LAST};
constexpr BuildupChoice NARROW{BeamModel::NARROW, -1, BuildupRule::LARGEST};

TEST(MaterialCatalog, NamesDefaultDensitiesAndMedia) {
    struct Case {
        const char *name;
        int id;
        double density;
        const char *medium;
    };
    const Case cases[] = {
        {"lead", 82, 11.35, "lead"},
        {"Pb", 82, 11.35, "lead"},
        {"82", 82, 11.35, "lead"},
        {"Lead (Pb)", 82, 11.35, "lead"},
        {"concrete", 204, 2.35, "concrete"}, // NBS 04, the G-P concrete's composition
        {"ordinary-concrete", 204, 2.35, "concrete"},
        {"Concrete, Ordinary (NBS 04)", 204, 2.35, "concrete"},
        {"nist-concrete", 132, 2.3, "concrete"},
        {"Concrete, Ordinary", 132, 2.3, "concrete"},
        {"132", 132, 2.3, "concrete"},
        {"water", 154, 1.0, "water"},
        {"Co", 27, 8.9, "iron"}, // no G-P data: the nearest element at or below
        {"steel", 201, 7.82, "iron"},
        {"Carbon Steel", 201, 7.82, "iron"},
        {"stainless-304", 202, 8.00, "iron"},
        {"SS316", 203, 8.00, "iron"},
        {"304", 202, 8.00, "iron"}, // digits that are no id: an alias
        {"316", 203, 8.00, "iron"},
        {"hydrogen", 1, 8.375e-5, "water"},
        {"lead-glass", 136, 6.22, "tin"},
        // The other English spellings of the catalog's (NIST's) names.
        {"aluminium", 13, 2.699, "aluminum"},
        {"Caesium", 55, 1.873, "tin"},
        {" sulphur ", 16, 2.0, "sulfur"},
    };
    for (const Case &c : cases) {
        const auto &e = entry(c.name);
        EXPECT_EQ(e.id, c.id) << c.name;
        EXPECT_EQ(e.density_g_cm3, c.density) << c.name;
        EXPECT_STREQ(gp_medium_name(e.gp_medium), c.medium) << c.name;
    }
    for (const char *unknown : {"", "unobtainium", "CO", "pb", "93", "155", "12345", "neptunium"})
        EXPECT_EQ(find_catalog_entry(unknown), nullptr) << unknown;
    EXPECT_EQ(find_catalog_entry(nullptr), nullptr);
    EXPECT_EQ(entry("organic").density_g_cm3, 0.0); // no tabulated density
    const Composition ss316 = catalog_composition(entry("stainless-316"));
    ASSERT_EQ(ss316.count, 5);
    double sum = 0;
    for (int i = 0; i < ss316.count; ++i)
        sum += ss316.parts[i].mass_fraction;
    EXPECT_DOUBLE_EQ(sum, 1.0);
    EXPECT_EQ(ss316.parts[3].row, 42); // molybdenum 0.025
    EXPECT_EQ(ss316.parts[3].mass_fraction, 0.025);
}

// The two ordinary concretes at 1 MeV: NBS 04 (the catalog's "concrete",
// the mixture of its element rows) 0.0638 cm^2/g, NIST's (row 132) 0.0650.
// The reference is the same mixture rule summed here over the element rows.
TEST(MaterialCatalog, TheTwoOrdinaryConcretes) {
    const Composition nbs = catalog_composition(entry("concrete"));
    ASSERT_EQ(nbs.count, 10);
    unsigned notes = 0;
    double by_hand = 0;
    for (int i = 0; i < nbs.count; ++i) {
        Composition one{};
        one.count = 1;
        one.parts[0] = {nbs.parts[i].row, 1.0};
        by_hand += nbs.parts[i].mass_fraction *
                   composition_mass_attenuation(one, 1e6, MeanFreePathBasis::TOTAL, notes).value;
    }
    const double mu = composition_mass_attenuation(nbs, 1e6, MeanFreePathBasis::TOTAL, notes).value;
    EXPECT_NEAR(mu, by_hand, 1e-15);
    EXPECT_NEAR(mu, 0.0638, 0.00005);
    EXPECT_NEAR(composition_mass_attenuation(catalog_composition(entry("nist-concrete")), 1e6,
                                             MeanFreePathBasis::TOTAL, notes)
                    .value,
                0.0650, 0.00005);
    EXPECT_EQ(notes, 0u);
}

// One layer in narrow beam is the slab exports' result: exp(-GETMFP).
TEST(LayeredShield, OneNarrowLayerIsTheSlabOfTheExports) {
    double a[] = {11.35, 82, 0};
    double b[] = {5, 1, 0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 2);
    const LayerStack s = stack_of({catalog_layer(entry("lead"), 0, 5)});
    for (double e : {100e3, 661.657e3, 1.25e6, 5e6}) {
        const Transmission t = stack_transmission(s, e, NARROW);
        EXPECT_EQ(t.status, Status::ok);
        EXPECT_NEAR(t.depth_mfp, MathFuncs::MyMathFuncs::GETMFP(e), 1e-12 * t.depth_mfp);
        EXPECT_NEAR(t.factor, std::exp(-MathFuncs::MyMathFuncs::GETMFP(e)), 1e-12 * t.factor);
        EXPECT_EQ(t.buildup, 1.0);
    }
}

// In broad beam the depth drops coherent scattering, so it is a little
// shorter than the slab's, and the factor is exp(-depth) * B(depth).
TEST(LayeredShield, OneBroadLayerIsAttenuationTimesBuildupAtTheSameDepth) {
    for (const char *name : {"lead", "iron", "concrete", "water"}) {
        const LayerStack s = stack_of({catalog_layer(entry(name), 0, 10)});
        for (double e : {100e3, 661.657e3, 1.25e6}) {
            const Transmission narrow = stack_transmission(s, e, NARROW);
            const Transmission t = stack_transmission(s, e, BROAD);
            ASSERT_EQ(t.status, Status::ok);
            EXPECT_LT(t.depth_mfp, narrow.depth_mfp) << name << " " << e;
            EXPECT_GT(t.depth_mfp, 0.85 * narrow.depth_mfp) << name << " " << e;
            const BuildupResult b = gp_buildup(entry(name).gp_medium, e, t.depth_mfp);
            EXPECT_EQ(t.buildup, b.factor);
            EXPECT_NEAR(t.factor, std::exp(-t.depth_mfp) * b.factor, 1e-13 * t.factor);
        }
    }
}

// Keeping the total mu in the depth would shorten lead, iron and concrete
// shields; without coherent scattering the transmission is never lower.
TEST(LayeredShield, DepthWithoutCoherentScatteringIsTheConservativeChoice) {
    for (const char *name : {"lead", "iron", "carbon-steel", "concrete"}) {
        for (double e : {316.5e3, 364.5e3, 661.657e3, 1.173e6, 1.332e6}) {
            for (double mfp_target : {1.0, 3.0, 10.0, 30.0}) {
                const Layer probe = catalog_layer(entry(name), 0, 1);
                unsigned notes = 0;
                const double per_cm =
                    layer_mean_free_paths(probe, e, MeanFreePathBasis::TOTAL, notes).value;
                const LayerStack s = stack_of({catalog_layer(entry(name), 0, mfp_target / per_cm)});
                const Transmission narrow = stack_transmission(s, e, NARROW);
                const double total_mu_broad =
                    narrow.factor * gp_buildup(entry(name).gp_medium, e, narrow.depth_mfp).factor;
                EXPECT_GE(stack_transmission(s, e, BROAD).factor, total_mu_broad)
                    << name << " " << e << " " << mfp_target;
            }
        }
    }
}

// The last-layer rule takes the medium nearest the dose point; the default
// takes the larger of the two media's factors at the whole depth, so it equals
// the last-layer rule for lead then concrete and lies above it for concrete
// then lead.
TEST(LayeredShield, DepthsAddAndTheRuleChoosesTheMedium) {
    const Layer lead = catalog_layer(entry("lead"), 0, 2);
    const Layer concrete = catalog_layer(entry("concrete"), 2.35, 30);
    EXPECT_EQ(concrete.density_g_cm3, 2.35);
    const double e = 1.25e6;
    for (BuildupChoice model : {BROAD, NARROW}) {
        const double d1 = stack_transmission(stack_of({lead}), e, model).depth_mfp;
        const double d2 = stack_transmission(stack_of({concrete}), e, model).depth_mfp;
        const Transmission both = stack_transmission(stack_of({lead, concrete}), e, model);
        EXPECT_NEAR(both.depth_mfp, d1 + d2, 1e-12 * both.depth_mfp);
    }
    const Transmission lc = stack_transmission(stack_of({lead, concrete}), e, LAST);
    const Transmission cl = stack_transmission(stack_of({concrete, lead}), e, LAST);
    EXPECT_EQ(lc.medium, find_gp_medium("concrete").value);
    EXPECT_EQ(cl.medium, find_gp_medium("lead").value);
    EXPECT_EQ(lc.buildup, gp_buildup(find_gp_medium("concrete").value, e, lc.depth_mfp).factor);
    EXPECT_GT(lc.factor, cl.factor); // concrete's buildup is the larger
    const BuildupChoice chosen{BeamModel::BROAD, find_gp_medium("lead").value,
                               BuildupRule::LARGEST};
    EXPECT_EQ(stack_transmission(stack_of({lead, concrete}), e, chosen).factor, cl.factor);
    const Transmission lc_default = stack_transmission(stack_of({lead, concrete}), e, BROAD);
    const Transmission cl_default = stack_transmission(stack_of({concrete, lead}), e, BROAD);
    EXPECT_EQ(lc_default.factor, lc.factor);
    EXPECT_EQ(cl_default.medium, find_gp_medium("concrete").value);
    EXPECT_EQ(cl_default.buildup,
              gp_buildup(find_gp_medium("concrete").value, e, cl.depth_mfp).factor);
    EXPECT_GT(cl_default.factor, 1.5 * cl.factor);
    // Narrow beam: the order does not matter.
    EXPECT_EQ(stack_transmission(stack_of({lead, concrete}), e, NARROW).factor,
              stack_transmission(stack_of({concrete, lead}), e, NARROW).factor);
}

TEST(LayeredShield, AirPathAddsDepthAndIsTheMediumOnlyAlone) {
    LayerStack air_only{};
    air_only.air_cm = 500;
    const double e = 661.657e3;
    const Transmission t = stack_transmission(air_only, e, BROAD);
    EXPECT_EQ(t.medium, find_gp_medium("air").value);
    unsigned notes = 0;
    const double mu = composition_mass_attenuation(catalog_composition(entry("air")), e,
                                                   MeanFreePathBasis::NO_COHERENT, notes)
                          .value;
    EXPECT_NEAR(t.depth_mfp, mu * air_density_g_cm3() * 500, 1e-12 * t.depth_mfp);
    EXPECT_EQ(air_density_g_cm3(), 1.205e-3);
    LayerStack with_lead = stack_of({catalog_layer(entry("lead"), 0, 1)});
    with_lead.air_cm = 500;
    const Transmission tl = stack_transmission(with_lead, e, BROAD);
    EXPECT_EQ(tl.medium, find_gp_medium("lead").value);
    EXPECT_NEAR(
        tl.depth_mfp,
        stack_transmission(stack_of({catalog_layer(entry("lead"), 0, 1)}), e, BROAD).depth_mfp +
            t.depth_mfp,
        1e-12 * tl.depth_mfp);
}

TEST(LayeredShield, EnergiesBelowTheGridTakeTheFirstGridCoefficient) {
    const LayerStack s = stack_of({catalog_layer(entry("water"), 0, 1e-4)});
    // 500 eV gets the depth of 1000 eV and a note, where GETMAT_ATTEN would add an error term to
    // its sum. 1000 eV itself is on the grid and gets no note.
    const Transmission low = stack_transmission(s, 500, NARROW);
    const Transmission first = stack_transmission(s, 1000, NARROW);
    EXPECT_EQ(low.depth_mfp, first.depth_mfp);
    EXPECT_TRUE(low.notes & LAYER_BELOW_GRID);
    EXPECT_FALSE(first.notes & LAYER_BELOW_GRID);
}

TEST(LayeredShield, RefusedLayersAndEnergies) {
    const Layer lead = catalog_layer(entry("lead"), 0, 2);
    Layer no_density = lead;
    no_density.density_g_cm3 = 0;
    Layer negative = lead;
    negative.thickness_cm = -1;
    Layer nan_thickness = lead;
    nan_thickness.thickness_cm = std::nan("");
    Layer empty_row = lead;
    empty_row.composition.parts[0].row = 100; // a row without data
    Layer no_parts = lead;
    no_parts.composition.count = 0;
    for (const Layer &bad : {no_density, negative, nan_thickness, empty_row, no_parts})
        EXPECT_EQ(stack_transmission(stack_of({bad}), 1e6, BROAD).status, Status::bad_layer);
    for (double e : {0.0, -1.0, 25e6, std::nan("")})
        EXPECT_EQ(stack_transmission(stack_of({lead}), e, BROAD).status,
                  Status::energy_not_positive)
            << e;
    const BuildupChoice bad_medium{BeamModel::BROAD, 40, BuildupRule::LARGEST};
    EXPECT_EQ(stack_transmission(stack_of({lead}), 1e6, bad_medium).status, Status::unknown_medium);
    EXPECT_EQ(stack_transmission(LayerStack{}, 1e6, BROAD).factor, 1.0);
    // A depth beyond the double range lets nothing through, in both models.
    const Layer dense = catalog_layer(entry("lead"), 1e306, 1e6);
    for (BuildupChoice model : {BROAD, NARROW}) {
        const Transmission t = stack_transmission(stack_of({dense}), 1e6, model);
        EXPECT_EQ(t.status, Status::ok);
        EXPECT_EQ(t.factor, 0.0);
    }
}

} // namespace
