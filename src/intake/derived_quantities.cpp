/*
 * Plain arithmetic on a coefficient, without checks, so divisors must be above 0. A coefficient of
 * 1e-8 Sv/Bq and a limit of 0.02 Sv give an ALI of 2e6 Bq and a DAC of about 833 Bq/m3.
 */
#include "intake/derived_quantities.h"

namespace rpcalc::intake {

double committed_dose_sv(double intake_bq, double coefficient_sv_per_bq) {
    return intake_bq * coefficient_sv_per_bq;
}

double annual_limit_on_intake_bq(double coefficient_sv_per_bq, double limit_sv) {
    return limit_sv / coefficient_sv_per_bq;
}

double derived_air_concentration_bq_per_m3(double ali_bq) {
    return ali_bq / WORKING_YEAR_BREATHING_M3;
}

double sum_of_fractions(const double *intake_bq, const double *ali_bq, std::size_t count) {
    double sum = 0.0;
    for (std::size_t j = 0; j < count; ++j)
        sum += intake_bq[j] / ali_bq[j];
    return sum;
}

} // namespace rpcalc::intake
