// Fluence-to-quantity coefficients: at the tables' own energies, log-log
// between them, below and above their ranges, and the unit relations.
#include <gtest/gtest.h>

#include <cmath>

#include "dose/dose_quantity.h"
#include "rpcalc.h"

namespace {

using rpcalc::core::Result;
using rpcalc::core::Status;
using rpcalc::dose::DoseQuantity;

// The coefficient of a quantity at an energy the tables take.
double coefficient(DoseQuantity quantity, double energy_ev) {
    const Result<double> c = rpcalc::dose::fluence_to_quantity(quantity, energy_ev);
    EXPECT_TRUE(c.ok()) << static_cast<int>(quantity) << " " << energy_ev;
    return c.value;
}

// Gy cm^2 of air kerma per photon from the dry-air mu_en/rho export.
double kerma_by_hand(double energy_ev) {
    return energy_ev * 1.602176634e-19 * GETEXPOSURE(energy_ev) * 1e3;
}

double hstar_ratio(double energy_ev) {
    return coefficient(DoseQuantity::AMBIENT_DOSE_EQUIVALENT, energy_ev) /
           coefficient(DoseQuantity::AIR_KERMA, energy_ev);
}

TEST(DoseQuantity, AirKermaIsEnergyTimesAirAbsorption) {
    for (double e : {15e3, 100e3, 661.657e3, 1e6, 1.332e6, 10e6})
        EXPECT_NEAR(coefficient(DoseQuantity::AIR_KERMA, e), kerma_by_hand(e),
                    1e-7 * kerma_by_hand(e))
            << e;
    // ICRP 74 lists Ka/fluence 4.47 pGy cm^2 at 1 MeV from the same NIST data,
    // printed to three digits.
    EXPECT_NEAR(coefficient(DoseQuantity::AIR_KERMA, 1e6), 4.47e-12, 0.005e-12);
}

TEST(DoseQuantity, AmbientDoseEquivalentFollowsIcrp74AtItsEnergies) {
    // Table A.21, H*(10)/Ka in Sv/Gy.
    const double table[][2] = {{10e3, 0.008}, {30e3, 1.10},  {60e3, 1.74}, {100e3, 1.65},
                               {600e3, 1.21}, {800e3, 1.19}, {1e6, 1.17},  {10e6, 1.10}};
    for (const auto &row : table)
        EXPECT_NEAR(hstar_ratio(row[0]), row[1], 1e-12) << row[0];
}

TEST(DoseQuantity, LogLogBetweenTabulatedEnergies) {
    // Geometric mean of two tabulated energies: the geometric mean of the values.
    const double e = std::sqrt(600e3 * 800e3);
    EXPECT_NEAR(hstar_ratio(e), std::sqrt(1.21 * 1.19), 1e-12);
    const double e2 = std::sqrt(1e6 * 1.117e6);
    EXPECT_NEAR(coefficient(DoseQuantity::EFFECTIVE_DOSE_AP, e2), std::sqrt(4.49 * 4.90) * 1e-12,
                1e-24);
    // A quarter of the way in ln E: value^(3/4) * next^(1/4).
    const double e3 = std::exp(0.75 * std::log(15e3) + 0.25 * std::log(20e3));
    EXPECT_NEAR(hstar_ratio(e3), std::pow(0.26, 0.75) * std::pow(0.61, 0.25), 1e-12);
}

TEST(DoseQuantity, EffectiveDoseFollowsIcrp116AtItsEnergies) {
    // pSv cm^2: energy, AP, ISO.
    const double table[][3] = {{10e3, 0.0685, 0.0288},
                               {662e3, 3.17, 2.17},
                               {1e6, 4.49, 3.25},
                               {1.33e6, 5.60, 4.21},
                               {20e6, 30.8, 33.8}};
    for (const auto &row : table) {
        EXPECT_NEAR(coefficient(DoseQuantity::EFFECTIVE_DOSE_AP, row[0]), row[1] * 1e-12,
                    1e-12 * row[1] * 1e-12);
        EXPECT_NEAR(coefficient(DoseQuantity::EFFECTIVE_DOSE_ISO, row[0]), row[2] * 1e-12,
                    1e-12 * row[2] * 1e-12);
    }
}

TEST(DoseQuantity, BelowTenKeVNoDoseEquivalentAboveTheTablesHeldOrRefused) {
    for (DoseQuantity q : {DoseQuantity::AMBIENT_DOSE_EQUIVALENT, DoseQuantity::EFFECTIVE_DOSE_AP,
                           DoseQuantity::EFFECTIVE_DOSE_ISO})
        EXPECT_EQ(coefficient(q, 9.99e3), 0.0);
    EXPECT_GT(coefficient(DoseQuantity::AIR_KERMA, 5e3), 0.0); // kerma has no floor
    // H*(10)/Ka ends at 10 MeV: its last value above.
    EXPECT_NEAR(hstar_ratio(15e6), 1.10, 1e-12);
    for (DoseQuantity q : {DoseQuantity::AIR_KERMA, DoseQuantity::AMBIENT_DOSE_EQUIVALENT,
                           DoseQuantity::EFFECTIVE_DOSE_AP, DoseQuantity::EFFECTIVE_DOSE_ISO,
                           DoseQuantity::EXPOSURE, DoseQuantity::TISSUE_KERMA})
        for (double e : {0.0, -1.0, 21e6, std::nan(""), HUGE_VAL})
            EXPECT_EQ(rpcalc::dose::fluence_to_quantity(q, e).status, Status::energy_not_positive)
                << static_cast<int>(q) << " " << e;
}

TEST(DoseQuantity, ExposureAndTissueKermaUnits) {
    // 1 R = 2.58e-4 C/kg; with W/e = 33.97 J/C, 8.76e-3 Gy of air kerma.
    EXPECT_NEAR(rpcalc::dose::GRAY_PER_ROENTGEN, 8.76e-3, 0.005e-3);
    for (double e : {50e3, 1e6}) {
        EXPECT_NEAR(coefficient(DoseQuantity::EXPOSURE, e), kerma_by_hand(e) / (2.58e-4 * 33.97),
                    1e-7 * kerma_by_hand(e) / 8.76e-3);
        // Tissue kerma per fluence, times the fluence rate of 1 photon/s at 1 m
        // for an hour, is the existing exports' tissue weighting 4.5916e-18.
        const double at_1m =
            coefficient(DoseQuantity::TISSUE_KERMA, e) / (4 * 3.14159265358979323846 * 1e4) * 3600;
        EXPECT_NEAR(at_1m, GETABSORB(e) * e * 4.5916e-18, 1e-12 * at_1m);
    }
}

} // namespace
