// The adaptive rules on integrands with known integrals: smooth, peaked,
// with a kink and with an integrable corner singularity, in one, two and
// three dimensions; the error estimate covers the true error, and a budget
// that runs out is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "volume/cubature.h"

namespace rpcalc::volume {
namespace {

constexpr double PI = 3.14159265358979323846;

struct Function {
    std::string name;
    int dims;
    double (*f)(const double *u);
    double integral;
};

double smooth3(const double *u) {
    return std::exp(u[0] + 2 * u[1] + 3 * u[2]);
}
double peak2(const double *u) {
    const double dx = u[0] - 0.3, dy = u[1] - 0.7;
    return 1.0 / (1e-2 + dx * dx + dy * dy);
}
double kink1(const double *u) {
    return std::fabs(u[0] - 1.0 / 3.0);
}
double corner3(const double *u) {
    // 1 / r^2 toward the corner 0: a dose point on a body's corner.
    return 1.0 / (u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
}
double sqrt1(const double *u) {
    return 1.0 / std::sqrt(u[0]);
}

struct Scalar {
    double (*f)(const double *u);
};

void scalar(const void *context, const double *u, double *values) {
    values[0] = static_cast<const Scalar *>(context)->f(u);
}

// The integral of 1/r^2 over the unit cube: over the radius, the solid
// angle of the directions of the first octant that stay inside the cube
// (pi/2 up to r = 1, then cut by the planes x, y, z = 1).
double corner_integral() {
    // Area inside the cube of the sphere of radius r, over r^2: the solid
    // angle inside the cube, (pi/2) for r <= 1; beyond, the solid angle
    // of the octant cut by the planes x, y, z <= 1.
    auto solid_angle = [](double r) {
        // Integrate over the octant's directions by a fine midpoint rule in
        // (cos theta, phi) with the cut at each coordinate <= 1/r.
        const int n = 300;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double ct = (i + 0.5) / n;
            const double st = std::sqrt(1 - ct * ct);
            for (int j = 0; j < n; ++j) {
                const double phi = (j + 0.5) / n * (PI / 2);
                const double x = st * std::cos(phi), y = st * std::sin(phi), z = ct;
                if (r * x <= 1 && r * y <= 1 && r * z <= 1) sum += 1;
            }
        }
        return sum / (n * n) * (PI / 2);
    };
    double total = PI / 2; // r in [0, 1]
    const int m = 120;
    const double a = 1, b = std::sqrt(3.0);
    for (int i = 0; i < m; ++i)
        total += solid_angle(a + (i + 0.5) * (b - a) / m) * (b - a) / m;
    return total;
}

TEST(Cubature, KnownIntegralsWithHonestErrors) {
    const double e = std::exp(1.0);
    const double peak = [] {
        // The 2-D peak by a fine product midpoint rule.
        const int n = 4000;
        double s = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double u[2] = {(i + 0.5) / n, (j + 0.5) / n};
                s += peak2(u);
            }
        return s / (double(n) * n);
    }();
    const std::vector<Function> functions = {
        {"exp over the cube", 3, smooth3, (e - 1) * (e * e - 1) / 2 * (e * e * e - 1) / 3},
        {"peak in the square", 2, peak2, peak},
        {"kink on the line", 1, kink1, (1.0 / 9 + 4.0 / 9) / 2},
        {"1/sqrt at an end", 1, sqrt1, 2.0},
    };
    for (const Function &fn : functions)
        for (double tolerance : {1e-3, 1e-6}) {
            SCOPED_TRACE(fn.name + " at " + std::to_string(tolerance));
            std::vector<Region> regions(200000);
            const Scalar s{fn.f};
            const Integrand f{scalar, &s, 1, 1};
            const CubatureResult r = integrate(f, fn.dims, {tolerance, 3000000}, regions.data(),
                                               static_cast<int>(regions.size()));
            EXPECT_TRUE(r.converged);
            const double true_error = std::fabs(r.value[0] - fn.integral);
            EXPECT_LE(true_error, tolerance * fn.integral * 1.0001 + 2e-7 * fn.integral);
            EXPECT_GE(r.error[0] + 2e-7 * fn.integral, true_error);
            EXPECT_LE(r.evaluations, 3000000);
        }
}

TEST(Cubature, CornerSingularityIsIsolated) {
    std::vector<Region> regions(100000);
    const Scalar s{corner3};
    const Integrand f{scalar, &s, 1, 1};
    const CubatureResult r =
        integrate(f, 3, {1e-3, 3000000}, regions.data(), static_cast<int>(regions.size()));
    EXPECT_TRUE(r.converged);
    const double reference = corner_integral();
    EXPECT_NEAR(r.value[0], reference, 2e-3 * reference);
}

TEST(Cubature, BudgetAndStoreLimitsReportNoConvergence) {
    std::vector<Region> regions(100000);
    const Scalar s{corner3};
    const Integrand f{scalar, &s, 1, 1};
    const CubatureResult by_budget =
        integrate(f, 3, {1e-10, 5000}, regions.data(), static_cast<int>(regions.size()));
    EXPECT_FALSE(by_budget.converged);
    EXPECT_LE(by_budget.evaluations, 5000);
    EXPECT_GT(by_budget.error[0], 1e-10 * by_budget.value[0]);
    const CubatureResult by_store = integrate(f, 3, {1e-10, 5000000}, regions.data(), 20);
    EXPECT_FALSE(by_store.converged);
    EXPECT_LE(by_store.regions, 20);
}

} // namespace
} // namespace rpcalc::volume
