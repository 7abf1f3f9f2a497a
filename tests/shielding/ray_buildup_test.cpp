// The buildup factor of a ray through several media: the largest of the
// media's factors, the last medium's, a chosen one and Broder's formula, each
// against its definition written out with the single-medium factors; air as a
// medium only where nothing else is crossed; the slab stack by the last-layer
// rule against the single-medium slab formula, bit for bit; refused rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "shielding/equivalent_z.h"
#include "shielding/gp_bounds.h"
#include "shielding/layered_shield.h"
#include "shielding/ray_buildup.h"

namespace {

using namespace rpcalc::shielding;
using rpcalc::core::Status;

// EXPECT_GE records a failure without stopping, so an unknown name still returns its negative
// number. That matters for the chosen-medium argument, where -1 means that none is chosen.
int medium(const char *name) {
    const int m = find_gp_medium(name).value;
    EXPECT_GE(m, 0) << name;
    return m;
}

// The composition pointer stays null because a tabulated medium is known by its number alone; only
// an EQUIVALENT_Z_MEDIUM stretch needs one. The air flag is separate from the medium: naming "air"
// does not set it, so callers pass true themselves.
RayStretch stretch(const char *name, double mfp, bool air = false) {
    return {{medium(name), nullptr}, mfp, air};
}

// The reference value for the tests below: one medium's factor at one depth, taken from gp_buildup
// directly and not through ray_buildup. Its status is not looked at, only the factor.
double factor_of(int m, double e, double x) {
    return gp_buildup(m, e, x).factor;
}

// Stretches are listed from the source to the dose point. The order carries meaning for the LAST
// and BRODER rules, so it must not be rearranged.
struct RayCase {
    const char *what;
    std::vector<RayStretch> stretches;
};

// Lead with concrete appears in both orders at the same total depth, 3 + 6 = 9 mean free paths, so
// that only an order-dependent rule can tell them apart. The thin last layer adds 1e-9 to the
// depth, yet the LAST rule must still take lead from it.
std::vector<RayCase> ray_cases() {
    return {
        {"one medium", {stretch("lead", 4)}},
        {"lead then concrete", {stretch("lead", 3), stretch("concrete", 6)}},
        {"concrete then lead", {stretch("concrete", 6), stretch("lead", 3)}},
        {"water drum in steel", {stretch("water", 5), stretch("iron", 0.4)}},
        {"three media with air",
         {stretch("iron", 1), stretch("water", 2), stretch("tungsten", 1),
          stretch("air", 0.02, true)}},
        {"a medium twice", {stretch("iron", 1), stretch("water", 2), stretch("iron", 3)}},
        {"a thin last layer", {stretch("water", 8), stretch("lead", 1e-9)}},
    };
}

// Photon energies in eV.
constexpr double ENERGIES[] = {60e3, 200e3, 661.657e3, 1.25e6, 6e6};

// The depth sums every stretch, air included, while air is left out as a candidate for the factor.
// For the three media with air the depth is 1 + 2 + 1 + 0.02 = 4.02, and iron, water and tungsten
// are each evaluated at 4.02, not at their own shares.
TEST(RayBuildup, LargestIsTheLargestFactorOfTheMediaCrossedAtTheWholeDepth) {
    for (const RayCase &c : ray_cases()) {
        for (double e : ENERGIES) {
            double depth = 0;
            for (const RayStretch &s : c.stretches)
                depth += s.mfp;
            // Starting from 0 is enough because every case holds at least one stretch that is not
            // air.
            double largest = 0;
            for (const RayStretch &s : c.stretches)
                if (!s.air) largest = std::max(largest, factor_of(s.medium.gp_medium, e, depth));
            const RayBuildup b =
                ray_buildup(c.stretches.data(), static_cast<int>(c.stretches.size()), e,
                            BuildupRule::LARGEST, -1);
            // Exact equality needs the same depth on both sides to the last bit, so the sum above
            // runs in the order of the stretches.
            EXPECT_EQ(b.factor, largest) << c.what << " " << e;
            EXPECT_EQ(b.depth_mfp, depth);
            // A fatal check, since the next line uses the number as an index. That line compares
            // the factor and not the index: a medium crossed twice, such as iron at 0 and 2, gives
            // the same factor from either stretch.
            ASSERT_GE(b.stretch, 0);
            EXPECT_EQ(factor_of(c.stretches[b.stretch].medium.gp_medium, e, depth), largest);
            // No other rule gives more than the largest factor here, the last
            // medium's never more.
            const RayBuildup last = ray_buildup(
                c.stretches.data(), static_cast<int>(c.stretches.size()), e, BuildupRule::LAST, -1);
            EXPECT_LE(last.factor, b.factor) << c.what << " " << e;
        }
    }
}

TEST(RayBuildup, LastIsTheMediumNearestTheDosePointAndAChosenOneOverridesTheRule) {
    for (const RayCase &c : ray_cases()) {
        for (double e : ENERGIES) {
            double depth = 0;
            int last = -1;
            for (size_t i = 0; i < c.stretches.size(); ++i) {
                // Air lying after the last solid or liquid layer still deepens the ray but does
                // not become the last medium. With three media and air, last stays at 2 (tungsten)
                // while the depth becomes 4.02.
                depth += c.stretches[i].mfp;
                if (!c.stretches[i].air) last = static_cast<int>(i);
            }
            const int n = static_cast<int>(c.stretches.size());
            const RayBuildup b = ray_buildup(c.stretches.data(), n, e, BuildupRule::LAST, -1);
            EXPECT_EQ(b.factor, factor_of(c.stretches[last].medium.gp_medium, e, depth)) << c.what;
            EXPECT_EQ(b.stretch, last);
            // Tin is in none of the cases, so its factor can only come from the chosen-medium
            // argument. As no stretch of the ray supplies it, the reported stretch is -1,
            // whichever rule is passed.
            for (BuildupRule rule :
                 {BuildupRule::LARGEST, BuildupRule::LAST, BuildupRule::BRODER}) {
                const RayBuildup chosen =
                    ray_buildup(c.stretches.data(), n, e, rule, medium("tin"));
                EXPECT_EQ(chosen.factor, factor_of(medium("tin"), e, depth)) << c.what;
                EXPECT_EQ(chosen.stretch, -1);
            }
        }
    }
}

// Broder's formula for two layers: B1(x1) + B2(x1 + x2) - B2(x1).
TEST(RayBuildup, BroderAddsEachMediumsGrowthOverItsOwnSpan) {
    // Water with lead comes in both orders, since the formula depends on which layer is nearer the
    // source.
    const struct {
        const char *first;
        double x1;
        const char *second;
        double x2;
    } cases[] = {{"water", 3, "lead", 2},
                 {"lead", 2, "water", 3},
                 {"concrete", 10, "iron", 1},
                 {"iron", 0.5, "concrete", 12}};
    for (const auto &c : cases) {
        for (double e : ENERGIES) {
            const RayStretch s[] = {stretch(c.first, c.x1), stretch(c.second, c.x2)};
            // For 3 of water and then 2 of lead this is B_water(3) + B_lead(5) - B_lead(3): the
            // second medium adds only what it gains between the two depths.
            const double want = factor_of(medium(c.first), e, c.x1) +
                                factor_of(medium(c.second), e, c.x1 + c.x2) -
                                factor_of(medium(c.second), e, c.x1);
            const RayBuildup b = ray_buildup(s, 2, e, BuildupRule::BRODER, -1);
            // The result is held at 1 or above, so the written-out sum is raised to 1 before
            // comparing. The tolerance is relative because the terms may be added in another
            // order.
            EXPECT_NEAR(b.factor, std::max(1.0, want), 1e-12 * want) << c.first << " " << e;
            // The factor is put together from several media, so no single stretch is named as its
            // source.
            EXPECT_EQ(b.stretch, -1);
        }
    }
    // One medium split into stretches, air among them, is that medium.
    for (double e : ENERGIES) {
        // The depths add up to 1 + 0.01 + 2.5 + 0 = 3.51. The growth over the air span must be
        // credited to iron for the differences to cancel and leave B_iron(3.51); the empty iron
        // stretch adds nothing.
        const RayStretch split[] = {stretch("iron", 1), stretch("air", 0.01, true),
                                    stretch("iron", 2.5), stretch("iron", 0)};
        const RayBuildup b = ray_buildup(split, 4, e, BuildupRule::BRODER, -1);
        const double whole = factor_of(medium("iron"), e, 3.51);
        EXPECT_NEAR(b.factor, whole, 1e-12 * whole) << e;
    }
    // Deep enough for factors beyond the double range, ln B stays finite.
    const RayStretch deep[] = {stretch("water", 600), stretch("iron", 600)};
    const RayBuildup b = ray_buildup(deep, 2, 1e6, BuildupRule::BRODER, -1);
    // Only the logarithm is checked, as the factor itself need not fit a double at 1200 mean free
    // paths.
    EXPECT_TRUE(std::isfinite(b.ln_factor));
    EXPECT_GT(b.ln_factor, 0);
}

TEST(RayBuildup, AirIsAMediumOnlyWhereNothingElseIsCrossed) {
    const double e = 661.657e3;
    const RayStretch only_air[] = {stretch("air", 0.05, true)};
    // Lead of zero depth does not count as crossed for LARGEST and BRODER, so air supplies the
    // factor here just as it does alone.
    const RayStretch air_and_empty_layer[] = {stretch("lead", 0), stretch("air", 0.05, true)};
    // Air before and after the lead lends its depth but not its factor: lead is evaluated at 0.02
    // + 2 + 0.03 = 2.05.
    const RayStretch air_and_lead[] = {stretch("air", 0.02, true), stretch("lead", 2),
                                       stretch("air", 0.03, true)};
    const double air_factor = factor_of(medium("air"), e, 0.05);
    for (BuildupRule rule : {BuildupRule::LARGEST, BuildupRule::BRODER}) {
        EXPECT_NEAR(ray_buildup(only_air, 1, e, rule, -1).factor, air_factor, 1e-15);
        EXPECT_NEAR(ray_buildup(air_and_empty_layer, 2, e, rule, -1).factor, air_factor, 1e-15);
        EXPECT_NEAR(ray_buildup(air_and_lead, 3, e, rule, -1).factor,
                    factor_of(medium("lead"), e, 2.05), 1e-12);
    }
    // The last layer's rule keeps an empty layer's medium, as slab stacks always did.
    EXPECT_EQ(ray_buildup(only_air, 1, e, BuildupRule::LAST, -1).factor, air_factor);
    EXPECT_EQ(ray_buildup(air_and_empty_layer, 2, e, BuildupRule::LAST, -1).factor,
              factor_of(medium("lead"), e, 0.05));
    // No depth, no buildup.
    const RayStretch empty[] = {stretch("water", 0)};
    for (BuildupRule rule : {BuildupRule::LARGEST, BuildupRule::LAST, BuildupRule::BRODER}) {
        EXPECT_EQ(ray_buildup(empty, 1, e, rule, -1).factor, 1.0);
        // A null list is accepted as long as the count is 0; RefusedRays covers null with a count
        // of 1.
        EXPECT_EQ(ray_buildup(nullptr, 0, e, rule, -1).factor, 1.0);
    }
}

TEST(RayBuildup, EquivalentZMediaTakePartWithTheirComposition) {
    // Zero-initialising matters, because parts are appended at count, which has to start at 0.
    // Each part is an atomic number with its mass fraction, here hydrogen and oxygen.
    Composition water{};
    water.parts[water.count++] = {1, 0.111894};
    water.parts[water.count++] = {8, 0.888106};
    // The stretch holds a pointer to the composition, not a copy, so water has to outlive the
    // array.
    const RayStretch s[] = {{{EQUIVALENT_Z_MEDIUM, &water}, 5, false}, stretch("iron", 0.4)};
    for (double e : ENERGIES) {
        // Both media are evaluated at the whole depth of the ray, 5 + 0.4 = 5.4.
        const double eq = equivalent_z_buildup(water, e, 5.4).factor;
        const double iron = factor_of(medium("iron"), e, 5.4);
        EXPECT_EQ(ray_buildup(s, 2, e, BuildupRule::LARGEST, -1).factor, std::max(eq, iron));
        EXPECT_EQ(medium_buildup(s[0].medium, e, 5.4).factor, eq);
    }
}

// Media resolved once per energy and kept, with depth bounds, across rays of
// many depths: every rule gives the result of the call that resolves them
// anew, bit for bit, notes and the stretch that gave the factor included.
TEST(RayBuildup, KeptMediaGiveEveryRayBitForBit) {
    Composition water{};
    water.parts[water.count++] = {1, 0.111894};
    water.parts[water.count++] = {8, 0.888106};
    std::vector<RayCase> cases = ray_cases();
    cases.push_back({"a mixture in steel",
                     {{{EQUIVALENT_Z_MEDIUM, &water}, 5, false},
                      stretch("iron", 0.4),
                      stretch("air", 0.01, true)}});
    cases.push_back({"only air", {stretch("air", 0.05, true)}});
    for (const RayCase &c : cases) {
        for (double e : {31.817e3, 60e3, 200e3, 661.657e3, 1.25e6, 6e6}) {
            const int n = static_cast<int>(c.stretches.size());
            // One entry for each stretch and one more, at[n], for the chosen medium. The entries
            // belong to a single energy, so they are made anew for each. The vectors are sized
            // before their addresses go into kept and must not grow afterwards.
            std::vector<BuildupAtEnergy> at(n + 1);
            std::vector<std::vector<double>> upper(n, std::vector<double>(DEPTH_INTERVAL_COUNT));
            std::vector<KeptMedium> kept(n);
            for (int i = 0; i < n; ++i) {
                // The bounds have to be cleared before the first ray uses them; the zeros the
                // vector starts with are not relied on.
                clear_depth_bounds(upper[i].data());
                kept[i] = {&at[i], upper[i].data()};
            }
            // The kept entries are not reset between scales, rules or chosen media, so later rays
            // run on what earlier ones left behind. The scales take the 9 mean free paths of lead
            // and concrete from 0.0009 to 270.
            for (double scale : {1e-4, 0.02, 0.3, 1.0, 2.5, 7.0, 12.0, 30.0}) {
                // A fresh copy for each scale, so that the factors do not multiply up from one
                // pass to the next.
                std::vector<RayStretch> s = c.stretches;
                for (RayStretch &x : s)
                    x.mfp *= scale;
                for (int chosen : {-1, medium("tin")}) {
                    for (BuildupRule rule :
                         {BuildupRule::LARGEST, BuildupRule::LAST, BuildupRule::BRODER}) {
                        // Without the kept arguments the media are resolved within this call,
                        // which makes it the reference.
                        const RayBuildup want = ray_buildup(s.data(), n, e, rule, chosen);
                        const RayBuildup got =
                            ray_buildup(s.data(), n, e, rule, chosen, kept.data(), &at[n]);
                        EXPECT_EQ(got.factor, want.factor) << c.what << " " << e << " " << scale;
                        EXPECT_EQ(got.ln_factor, want.ln_factor) << c.what;
                        EXPECT_EQ(got.stretch, want.stretch) << c.what << " " << e << " " << scale;
                        EXPECT_EQ(got.notes, want.notes) << c.what << " " << e << " " << scale;
                        EXPECT_EQ(got.status, want.status) << c.what;
                    }
                }
            }
        }
    }
    // A medium at fault fails the ray the same way when kept.
    const RayStretch faulty[] = {stretch("water", 2), {{40, nullptr}, 1, false}};
    // Medium 40 is unknown and comes second, after a valid one. Its entry has no depth bounds, and
    // the last argument is null because no medium is chosen.
    BuildupAtEnergy at[2] = {};
    std::vector<double> upper(DEPTH_INTERVAL_COUNT);
    clear_depth_bounds(upper.data());
    const KeptMedium kept[] = {{&at[0], upper.data()}, {&at[1], nullptr}};
    EXPECT_EQ(ray_buildup(faulty, 2, 1e6, BuildupRule::LARGEST, -1, kept, nullptr).status,
              Status::unknown_medium);
}

TEST(RayBuildup, RefusedRays) {
    const RayStretch bad_depths[][1] = {
        {stretch("iron", -1)}, {stretch("iron", std::nan(""))}, {stretch("iron", HUGE_VAL)}};
    for (const auto &s : bad_depths)
        EXPECT_EQ(ray_buildup(s, 1, 1e6, BuildupRule::LARGEST, -1).status,
                  Status::depth_out_of_table);
    // Each depth is finite, but their sum, 2e308, exceeds the largest double (about 1.8e308), so
    // the total has to be checked as well as the parts.
    const RayStretch huge[] = {stretch("iron", 1e308), stretch("iron", 1e308)};
    EXPECT_EQ(ray_buildup(huge, 2, 1e6, BuildupRule::LARGEST, -1).status,
              Status::depth_out_of_table);
    const RayStretch one[] = {stretch("iron", 1)};
    for (double e : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(ray_buildup(one, 1, e, BuildupRule::LARGEST, -1).status,
                  Status::energy_not_positive);
    EXPECT_EQ(ray_buildup(nullptr, 1, 1e6, BuildupRule::LARGEST, -1).status,
              Status::depth_out_of_table);
    const RayStretch unknown[] = {{{40, nullptr}, 1, false}};
    const RayStretch no_composition[] = {{{EQUIVALENT_Z_MEDIUM, nullptr}, 1, false}};
    // The fault is reported under every rule, whichever way that rule picks its medium.
    for (BuildupRule rule : {BuildupRule::LARGEST, BuildupRule::LAST, BuildupRule::BRODER}) {
        EXPECT_EQ(ray_buildup(unknown, 1, 1e6, rule, -1).status, Status::unknown_medium);
        EXPECT_EQ(ray_buildup(no_composition, 1, 1e6, rule, -1).status, Status::unknown_medium);
    }
    // The chosen medium is checked as well, even though the ray's own medium is valid.
    EXPECT_EQ(ray_buildup(one, 1, 1e6, BuildupRule::LARGEST, 40).status, Status::unknown_medium);
}

// The slab stack by the last-layer rule is the single-medium slab formula:
// the layers' depths summed from the source, then the air's; B of the last
// layer's medium (air's without a layer, or the chosen one) at that depth;
// exp(ln B - depth). Bit for bit.
TEST(RayBuildup, TheLastLayerRuleGivesTheSingleMediumSlabResultBitForBit) {
    // The name must be in the catalog, as the entry found is dereferenced at once.
    const auto layer = [](const char *name, double density, double cm) {
        return catalog_layer(*find_catalog_entry(name), density, cm);
    };
    // The first stack has no layers, leaving air or nothing at all. In the final one the lead has
    // no thickness: it adds no depth but, being last, still decides the medium.
    const std::vector<std::vector<Layer>> stacks = {
        {},
        {layer("lead", 0, 5)},
        {layer("lead", 0, 2), layer("concrete", 2.35, 30)},
        {layer("concrete", 0, 30), layer("lead", 0, 2)},
        {layer("water", 0, 20), layer("steel", 0, 0.15), layer("tungsten", 0, 1)},
        {layer("polyethylene", 0, 10), layer("lead", 0, 0)},
    };
    for (const std::vector<Layer> &layers : stacks) {
        for (double air_cm : {0.0, 300.0}) {
            LayerStack stack{};
            for (const Layer &l : layers)
                stack.layers[stack.count++] = l;
            stack.air_cm = air_cm;
            for (int chosen : {-1, medium("water")}) {
                for (double e : {30e3, 121.78e3, 661.657e3, 1173.2e3, 1332.5e3, 2614.5e3}) {
                    double depth = 0.0;
                    unsigned notes = 0;
                    // Layers first, from the source outward, then air. Floating-point sums depend
                    // on their order, so another order could change the last bits and break the
                    // exact comparison.
                    for (const Layer &l : layers)
                        depth += layer_mean_free_paths(l, e, MeanFreePathBasis::NO_COHERENT, notes)
                                     .value;
                    const rpcalc::data::CatalogEntry &air = *find_catalog_entry("air");
                    if (air_cm > 0)
                        depth += layer_mean_free_paths(catalog_layer(air, 0, air_cm), e,
                                                       MeanFreePathBasis::NO_COHERENT, notes)
                                     .value;
                    // Without layers, air is the medium if there is any; otherwise -1 stands for
                    // no medium and the expected factor is 1. A chosen medium replaces either one.
                    int m = layers.empty() ? (air_cm > 0 ? air.gp_medium : -1)
                                           : layers.back().gp_medium;
                    if (chosen >= 0) m = chosen;
                    // Subtracting the depth from ln B before the exponential avoids the product of
                    // a huge factor and a tiny one. It also rounds differently from B *
                    // exp(-depth), so the form matters for a bit-for-bit match.
                    const double want =
                        m < 0 ? 1.0 : std::exp(gp_buildup(m, e, depth).ln_factor - depth);
                    const Transmission t =
                        stack_transmission(stack, e, {BeamModel::BROAD, chosen, BuildupRule::LAST});
                    ASSERT_EQ(t.status, Status::ok);
                    EXPECT_EQ(t.factor, want) << layers.size() << " " << air_cm << " " << e;
                    EXPECT_EQ(t.depth_mfp, depth);
                }
            }
        }
    }
}

} // namespace
