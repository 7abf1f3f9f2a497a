// Quantities derived from a dose coefficient: the committed dose of an intake,
// and for workers the annual limit on intake (ALI) and the derived air
// concentration (DAC).
#pragma once

#include <cstddef>

namespace rpcalc::intake {

// The ICRP 60 limit of effective dose for workers, 100 mSv in five years
// averaged over one year (Sv).
inline constexpr double WORKER_ANNUAL_LIMIT_SV = 0.02;
// Air a reference worker breathes in a working year: 2,000 h at 1.2 m3/h.
inline constexpr double WORKING_YEAR_BREATHING_M3 = 2000.0 * 1.2;

// Committed effective dose (Sv) of an intake of `intake_bq` at a coefficient
// of `coefficient_sv_per_bq`.
double committed_dose_sv(double intake_bq, double coefficient_sv_per_bq);

// ALI (Bq) = limit / e(50): the intake that commits the annual limit.
double annual_limit_on_intake_bq(double coefficient_sv_per_bq, double limit_sv);

// DAC (Bq/m3) = ALI / 2,400 m3: the air concentration whose breathing over a
// working year takes in one ALI.
double derived_air_concentration_bq_per_m3(double ali_bq);

// Sum of fractions of a mixture: the sum of intake[j] / ali[j] over j (each
// ALI above 0). 1 means the mixture commits the limit.
double sum_of_fractions(const double *intake_bq, const double *ali_bq, std::size_t count);

} // namespace rpcalc::intake
