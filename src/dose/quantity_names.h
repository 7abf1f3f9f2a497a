// The words of the dose quantities: key, name, label, rate unit and the
// spellings a user may type for each.
#pragma once

#include "core/status.h"
#include "dose/dose_quantity.h"

namespace rpcalc::dose {

inline constexpr int QUANTITY_COUNT = 6;

// The rate unit a quantity is given in.
enum class RateUnit { sv_per_h, gy_per_h, r_per_h };

struct QuantityWords {
    const char *key;   // "h*10", "air-kerma": what the command line and Python write
    const char *name;  // "ambient dose equivalent H*(10)"
    const char *label; // "H*(10)": short, for column headings
    const char *unit;  // "Sv/h", "Gy/h", "R/h"
    RateUnit rate_unit;
};

// The words of a quantity (DoseQuantity order); nullptr out of range.
const QuantityWords *quantity_words(int quantity);

// The quantity (0..QUANTITY_COUNT-1) a text names: its key, name or label,
// or an alias ("h10", "ambient", "kerma", "E(ISO)"), compared in lower case
// with every character but letters, digits and '*' dropped. unknown_name
// when none.
core::Result<int> find_quantity(const char *text);

} // namespace rpcalc::dose
