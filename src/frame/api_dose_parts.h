// The conversions of the stateless dose functions (api_dose.cpp) that the
// scene functions share: public layer, options, sources and codes to the
// internal ones.
#pragma once

#include <cstddef>

#include "dose/photon_source.h"
#include "dose/point_source_dose.h"
#include "rpcalc_api.h"
#include "shielding/layered_shield.h"

namespace rpcalc::frame {

// A layer's material, density, thickness and buildup medium, checked.
rpcalc_status api_layer(const rpcalc_layer &in, shielding::Layer &out);

// The options (NULL: the defaults), checked.
rpcalc_status api_dose_settings(const rpcalc_dose_options *options, dose::DoseSettings &settings);

// The nuclide with its progeny as the options say.
rpcalc_status api_nuclide_source(rpcalc_nuclide key, const rpcalc_dose_options *options,
                                 dose::PhotonSource &source);

// The caller's lines, read in place.
rpcalc_status api_line_source(const rpcalc_photon_line *lines, size_t count,
                              dose::PhotonSource &source);

} // namespace rpcalc::frame
