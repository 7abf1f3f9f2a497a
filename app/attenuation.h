// Mass coefficients of one material row or of a mixture, through the
// library's element and material exports.
#pragma once

#include <vector>

#include "material_names.h"

namespace rpcalc::cli {

struct Coefficients {
    double mu_rho;    // mass attenuation coefficient, cm2/g
    double mu_en_rho; // mass energy-absorption coefficient, cm2/g
};

// Coefficients of the mixture (one component of weight 1 for a single
// material) at energy_ev. Each component is checked first so that a result
// code is reported as such and never summed into a number.
Coefficients mixture_coefficients(const std::vector<MixComponent> &mix, double energy_ev);

// "Lead (Pb)" or "0.111894 Hydrogen (H) + 0.888106 Oxygen (O)".
std::string mixture_name(const std::vector<MixComponent> &mix);

} // namespace rpcalc::cli
