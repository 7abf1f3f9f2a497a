// rpcalc dose with a source body (--source, --wall, --layer, --distance) or
// a scene file (--scene FILE): the dose rates of a volume source at its dose
// points, with their uncollided and buildup parts, error estimates and
// evaluations, per-line contributions (--lines), and an SVG profile or map
// (--svg FILE) of a line or grid of dose points.
#pragma once

#include <ostream>
#include <vector>

#include "arguments.h"
#include "dose_options.h"
#include "point_dose.h"

namespace rpcalc::cli {

// The options only the volume form takes.
std::vector<OptionDefinition> volume_option_definitions();

// Whether the command asks for a volume source.
bool wants_volume_source(const Arguments &args);

// `basis` says whether the sources' activities are totals or per gram or cm3
// of the source body.
int run_volume_dose(const Arguments &args, const std::vector<SourceNuclides> &sources,
                    ActivityBasis basis, const ProgenyChoice &progeny, const DoseOptions &options,
                    std::ostream &out);

} // namespace rpcalc::cli
