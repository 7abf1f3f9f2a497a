// Volume and surface sources against closed forms of the point kernel or
// one-dimensional integrals of them (composite Simpson on smooth integrands,
// written here independently of the code under test), without buildup: the
// flux of each row within the tolerance, and the reported error at least
// the true error.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/nuclide_lookup.h"
#include "volume/scene_fixtures.h"

namespace rpcalc::volume {
namespace {

using namespace fixtures;
using core::Status;
using shielding::MeanFreePathBasis;

constexpr double ENERGY_EV = 1e6;

double simpson(const std::function<double(double)> &f, double a, double b, int n = 20000) {
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

// E1(x) for x > 0.
double e1(double x) {
    return -std::expint(-x);
}

struct Case {
    std::string name;
    Scene scene;
    Vec3 dose_point;
    double reference_flux;
};

std::vector<Case> cases() {
    const double mu_iron = mu_of("iron", ENERGY_EV, MeanFreePathBasis::TOTAL);
    const double mu_water = mu_of("water", ENERGY_EV, MeanFreePathBasis::TOTAL);
    std::vector<Case> out;
    {
        // A line along y from -30 to 50 cm seen at 20 cm: S_L (theta2 - theta1) / (4 pi h).
        const double s_l = 1e4, h = 20;
        out.push_back({"line unshielded",
                       scene({line({0, -30, 0}, {0, 50, 0}), {}}, s_l, ActivityUnit::PER_CM),
                       {h, 0, 0},
                       s_l * (std::atan(50 / h) + std::atan(30 / h)) / (4 * PI * h)});
    }
    {
        // The same line behind 2 cm of iron parallel to it: the Sievert
        // integral S_L / (4 pi h) * integral of exp(-b sec theta) d theta.
        const double s_l = 1e4, h = 20, b = mu_iron * 2.0;
        const double sievert = simpson([&](double t) { return std::exp(-b / std::cos(t)); },
                                       -std::atan(30 / h), std::atan(50 / h));
        out.push_back({"line behind a parallel slab",
                       scene({line({0, -30, 0}, {0, 50, 0}), {}}, s_l, ActivityUnit::PER_CM,
                             {body(slab(0, 5, 7), "iron")}),
                       {h, 0, 0},
                       s_l / (4 * PI * h) * sievert});
    }
    {
        // A disk of radius 30 cm on its axis at 50 cm: S_A / 4 ln(1 + R^2 / h^2).
        const double s_a = 1e3, r = 30, h = 50;
        out.push_back({"disk on its axis",
                       scene({disk({1, 2, 3}, 2, r), {}}, s_a, ActivityUnit::PER_CM2),
                       {1, 2, 3 + h},
                       s_a / 4 * std::log(1 + r * r / (h * h))});
    }
    {
        // An annular disk: S_A / 4 ln((h^2 + R^2) / (h^2 + r^2)).
        const double s_a = 1e3, r = 30, q = 10, h = 25;
        out.push_back({"annular disk on its axis",
                       scene({disk({0, 0, 0}, 0, r, q), {}}, s_a, ActivityUnit::PER_CM2),
                       {-h, 0, 0},
                       s_a / 4 * std::log((h * h + r * r) / (h * h + q * q))});
    }
    {
        // The disk behind 3 cm of iron: (S_A / 2)(E1(b) - E1(b sec theta)).
        const double s_a = 1e3, r = 30, h = 50, b = mu_iron * 3.0;
        const double sec = std::sqrt(h * h + r * r) / h;
        out.push_back({"disk behind a slab",
                       scene({disk({0, 0, 0}, 2, r), {}}, s_a, ActivityUnit::PER_CM2,
                             {body(slab(2, 20, 23), "iron")}),
                       {0, 0, h},
                       s_a / 2 * (e1(b) - e1(b * sec))});
    }
    {
        // The centre of a spherical shell of water 10..20 cm:
        // S_V (1 - exp(-mu (R - r))) / mu.
        const double s_v = 50;
        out.push_back({"centre of a spherical shell",
                       scene(body(sphere({3, -4, 5}, 20, 10)), s_v, ActivityUnit::PER_CM3),
                       {3, -4, 5},
                       s_v * (1 - std::exp(-mu_water * 10)) / mu_water});
    }
    {
        // A self-absorbing water sphere of 15 cm at 40 cm from its centre:
        // S_V / (4 pi) times the integral over the impact parameter p of the
        // chords' (1 - exp(-mu c)) / mu, p = R sin(alpha).
        const double s_v = 50, r = 15, d = 40;
        const double sphere_flux = s_v / (4 * PI) *
                                   simpson(
                                       [&](double alpha) {
                                           const double p = r * std::sin(alpha);
                                           const double c = 2 * r * std::cos(alpha);
                                           const double sin_t = p / d;
                                           const double cos_t = std::sqrt(1 - sin_t * sin_t);
                                           // d(theta) = dp / (d cos theta), dp = R cos(alpha)
                                           // d(alpha).
                                           return 2 * PI * sin_t * (1 - std::exp(-mu_water * c)) /
                                                  mu_water * r * std::cos(alpha) / (d * cos_t);
                                       },
                                       0, PI / 2);
        out.push_back({"self-absorbing solid sphere",
                       scene(body(sphere({0, 0, 0}, r)), s_v * (4.0 / 3 * PI * r * r * r),
                             ActivityUnit::TOTAL),
                       {0, d / std::sqrt(2.0), d / std::sqrt(2.0)},
                       sphere_flux});
    }
    return out;
}

class AnalyticCase : public ::testing::TestWithParam<double> {};

TEST_P(AnalyticCase, FluxWithinToleranceAndErrorEstimateCoversTheTrueError) {
    const double tolerance = GetParam();
    MonoSource mono(ENERGY_EV);
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const SceneRun r = run(c.scene, mono.source, narrow_beam(tolerance), {c.dose_point});
        ASSERT_EQ(r.status, Status::ok);
        const PointDose &d = r.doses[0];
        EXPECT_TRUE(d.converged);
        const double flux = fluence_of(d, ENERGY_EV);
        const double true_error = std::fabs(flux - c.reference_flux);
        const double estimated = fluence_of({{d.error[0]}, {}, {}, 0, 0, false, 0}, ENERGY_EV);
        EXPECT_LE(true_error, tolerance * c.reference_flux) << flux << " vs " << c.reference_flux;
        EXPECT_GE(estimated, true_error);
        EXPECT_LE(d.error[0], tolerance * d.rate[0]);
        EXPECT_GT(d.evaluations, 0);
        // Narrow beam: no buildup part.
        EXPECT_EQ(d.uncollided[0], d.rate[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, AnalyticCase, ::testing::Values(1e-3, 1e-5));

TEST(SmallBody, ConvergesToThePointSource) {
    // A 1 mm cube of water holding 1 GBq of Cs-137 at 1 m, broad beam: the
    // point source's rate, within the tolerance and the self-absorption of
    // half a millimetre of water.
    dose::PhotonSource cs{};
    cs.nuclide_count = 1;
    cs.nuclides[0] = {data::find_row(55, 137, 0), 1.0};
    SceneSettings settings = default_scene_settings();
    settings.dose.quantity = dose::DoseQuantity::AIR_KERMA;
    const double side = 0.1;
    const Scene s =
        scene(body(box({-side / 2, -side / 2, -side / 2}, {side / 2, side / 2, side / 2})), 1e9,
              ActivityUnit::TOTAL);
    const SceneRun r = run(s, cs, settings, {{0, 100, 0}});
    ASSERT_EQ(r.status, Status::ok);
    const dose::DoseResult point =
        dose::source_dose_rate(cs, 1e9, 1.0, shielding::LayerStack{}, settings.dose);
    ASSERT_EQ(point.status, Status::ok);
    const double mu_half = mu_of("water", 661.657e3, MeanFreePathBasis::NO_COHERENT) * side / 2;
    EXPECT_NEAR(r.doses[0].rate[0], point.rate_per_h, point.rate_per_h * (1e-3 + mu_half));
    EXPECT_LT(r.doses[0].rate[0], point.rate_per_h * 1.001);
}

} // namespace
} // namespace rpcalc::volume
