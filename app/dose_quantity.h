// The dose quantities a dose rate can be given in (the library's words:
// rpcalc_quantity_key, _name, _label, _find), and the rate units that fit each: Gy/h and rad/h for
// kerma, Sv/h and rem/h for the dose equivalents and effective dose, R/h for exposure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "units.h"

namespace rpcalc::cli {

enum class DoseQuantity {
    AirKerma,
    AmbientDoseEquivalent, // H*(10)
    EffectiveAP,
    EffectiveISO,
    Exposure,
    TissueKerma
};

struct DoseQuantityInfo {
    DoseQuantity quantity;
    std::string_view key;    // the --quantity word that names it: "air-kerma"
    std::string_view label;  // as outputs name it: "air kerma"
    std::string csv;         // one word for CSV headers: "air_kerma"
    std::string_view column; // short, for column headings: "air kerma", "H*(10)"
    Dimension rate;          // the dimension of its rate
};

// Every quantity in the order the help lists them.
const std::vector<DoseQuantityInfo> &dose_quantities();

const DoseQuantityInfo &dose_quantity_info(DoseQuantity quantity);

// "air-kerma", "H*(10)", "h10", "effective-ap", "E(ISO)", "exposure",
// "tissue-kerma", ... as rpcalc_quantity_find reads them. Throws UsageError
// listing the quantities.
DoseQuantity parse_dose_quantity(std::string_view text);

// A rate of the quantity, "25uSv/h", "2mR/h", "10 µGy/h", in its base unit
// (Sv/h, Gy/h or R/h). A unit of another quantity's rate is refused with the
// units that fit and the --quantity the unit would fit.
double parse_dose_rate(std::string_view text, DoseQuantity quantity);

// A unit for printing rates of the quantity ("mrem/h", "uR/h"); refused like
// parse_dose_rate when it does not fit.
const Unit &parse_rate_unit(std::string_view text, DoseQuantity quantity);

// "351.2 µSv/h" in the fitting unit, or in `fixed` when given.
std::string format_dose_rate(double value, DoseQuantity quantity, const Unit *fixed = nullptr,
                             int significant = 4);

} // namespace rpcalc::cli
