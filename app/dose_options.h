// The options shield and dose share for the dose rate: quantity, output
// unit, cut-off energy, beam model, buildup medium and air, read into the
// setup the library takes, and the words every output prints about them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "point_dose.h"
#include "units.h"

namespace rpcalc::cli {

std::vector<OptionDefinition> dose_option_definitions();

struct DoseOptions {
    DoseSetup setup;
    const Unit *unit = nullptr; // --unit: print rates in it; nullptr: a fitting unit
};

// Reads --quantity, --unit, --cutoff, --narrow-beam, --buildup-medium,
// --buildup-rule, --air.
DoseOptions read_dose_options(const Arguments &args);

// "ambient dose equivalent H*(10) rate, lines above 10 keV (cut-off, the default)".
std::string quantity_words(const DoseSetup &setup);

// The geometry: "no shield", or the layers with beam model and buildup rule,
// and the air path.
std::string geometry_words(const std::vector<ShieldLayer> &layers, const DoseSetup &setup,
                           const DoseRateResult &result);

// "5 cm Lead (Pb) at 11.35 g/cm3".
std::string layer_words(const ShieldLayer &layer);

// "Cs-137+ 1 GBq (Ba-137m 946.6 MBq) + Co-60 2 GBq": each parent with the
// label of its progeny and the members' activities; `per` follows each
// activity ("/cm3" for activities per cm3 of a source body).
std::string source_words(const std::vector<SourceNuclides> &sources, const std::string &per = "");

// A rate in the chosen unit or a fitting one.
std::string rate_text(double rate, const DoseOptions &options, int significant = 4);

// The unit a column of rates prints in: the chosen one or one fitting `largest`.
const Unit &column_unit(double largest, const DoseOptions &options);

} // namespace rpcalc::cli
