// A point source behind slabs normal to the ray: the scene gives the layer
// stack's result bit for bit, for every quantity, beam, air choice, buildup
// rule and chosen medium, with per-line rates that add up to the total.
#include <gtest/gtest.h>

#include "data/nuclide_lookup.h"
#include "dose/progeny.h"
#include "volume/scene_fixtures.h"

namespace rpcalc::volume {
namespace {

using namespace fixtures;
using core::Status;

// One shield layer, used twice: as a scene body between two planes and as a stack layer of
// thickness to_cm - from_cm. The density goes unchanged to both builders, so scene and stack start
// from the same value.
struct Slab {
    const char *material;
    double density;
    double from_cm;
    double to_cm;
};

// Slabs are listed from the source outward, because the stack takes its layers in list order while
// the scene places them by position. They have to lie between the source at x = 0 and the dose
// point at 100 * distance_m cm: for Ir-192 that is 50 cm, and the last slab ends at 41.
struct StackCase {
    const char *nuclide_name;
    int z, a;
    double distance_m;
    std::vector<Slab> slabs;
};

TEST(PointSourceBehindSlabs, EqualsTheLayerStackBitForBit) {
    const std::vector<StackCase> cases = {
        {"Cs-137", 55, 137, 1.0, {{"lead", -1, 10, 12.5}}},
        {"Co-60", 27, 60, 2.0, {{"concrete", -1, 20, 50}, {"lead", -1, 50, 55}}},
        {"Co-60", 27, 60, 2.0, {{"lead", -1, 20, 25}, {"concrete", -1, 25, 55}}},
        {"Ir-192",
         77,
         192,
         0.5,
         {{"iron", 7.0, 1, 1.5}, {"water", -1, 2, 32}, {"lead", -1, 40, 41}}},
        {"Am-241", 95, 241, 0.25, {}},
    };
    // Five cases, two beams, two air choices, two media and three rules make 120 combinations,
    // each with a freshly built source, scene and stack.
    for (const StackCase &c : cases)
        for (int beam = 0; beam < 2; ++beam)
            for (int air = 0; air < 2; ++air)
                for (int medium : {-1, 8})
                    for (shielding::BuildupRule rule :
                         {shielding::BuildupRule::LARGEST, shielding::BuildupRule::LAST,
                          shielding::BuildupRule::BRODER}) {
                        SCOPED_TRACE(::testing::Message()
                                     << c.nuclide_name << " with " << c.slabs.size()
                                     << " slabs, beam " << beam << ", air " << air << ", medium "
                                     << medium << ", rule " << static_cast<int>(rule));
                        dose::PhotonSource source{};
                        // The assertion ends the test if no nuclide was selected, since two zero
                        // rates would compare equal and prove nothing.
                        ASSERT_GT(dose::select_progeny(data::find_row(c.z, c.a, 0),
                                                       dose::DEFAULT_PROGENY_LIMIT_S, source)
                                      .value,
                                  0);
                        std::vector<SceneBody> shields;
                        shielding::LayerStack stack{};
                        for (const Slab &s : c.slabs) {
                            shields.push_back(
                                body(slab(0, s.from_cm, s.to_cm), s.material, s.density));
                            // The stack gets thicknesses without the gaps: the Ir-192 slabs at
                            // 1..1.5, 2..32 and 40..41 cm become layers of 0.5, 30 and 1 cm.
                            stack.layers[stack.count++] =
                                shielding::catalog_layer(*shielding::find_catalog_entry(s.material),
                                                         s.density, s.to_cm - s.from_cm);
                        }
                        const Scene sc =
                            scene({point({0, 0, 0}), {}}, 3.7e10, ActivityUnit::TOTAL, shields);
                        SceneSettings settings = default_scene_settings();
                        settings.dose.air = air == 1;
                        // The scene's rays and the stack by the same rule.
                        settings.dose.buildup = {beam ? shielding::BeamModel::NARROW
                                                      : shielding::BeamModel::BROAD,
                                                 medium, rule};
                        // The scene works in centimetres and the stack call below in metres. The
                        // last argument asks for the per-line rates that are summed at the end.
                        const SceneRun r =
                            run(sc, source, settings, {{c.distance_m * 100.0, 0, 0}}, true);
                        ASSERT_EQ(r.status, Status::ok);
                        EXPECT_TRUE(r.doses[0].converged);
                        // A point has no extent to integrate over, so one ray is the whole result
                        // and the error below is exactly zero.
                        EXPECT_EQ(r.doses[0].evaluations, 1);
                        for (int q = 0; q < QUANTITY_COUNT; ++q) {
                            // One scene run fills the rates of all quantities, while
                            // source_dose_rate gives one per call; the copy changes the quantity
                            // and keeps air and buildup equal.
                            dose::DoseSettings ds = settings.dose;
                            ds.quantity = static_cast<dose::DoseQuantity>(q);
                            const dose::DoseResult expected =
                                dose::source_dose_rate(source, 3.7e10, c.distance_m, stack, ds);
                            ASSERT_EQ(expected.status, Status::ok);
                            EXPECT_EQ(r.doses[0].rate[q], expected.rate_per_h) << "quantity " << q;
                            EXPECT_EQ(r.doses[0].error[q], 0.0);
                            // Equality is allowed because a narrow beam has no buildup part.
                            EXPECT_LE(r.doses[0].uncollided[q], r.doses[0].rate[q]);
                        }
                        double line_sum = 0.0;
                        for (double v : r.line_rates)
                            line_sum += v;
                        // Index 1 is H*(10), the quantity of the per-line rates. Their sum is
                        // rounded in its own order, hence a relative tolerance instead of exact
                        // equality.
                        const double h10 = r.doses[0].rate[1];
                        EXPECT_NEAR(line_sum, h10, 1e-12 * h10);
                    }
}

} // namespace
} // namespace rpcalc::volume
