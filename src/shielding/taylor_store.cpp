/*
 * Copies four coefficient arrays into one slot of a table store, reading the slot and the element
 * count from the arrays themselves. Both are checked before the slot is cleared, so a rejected
 * load leaves the store as it was.
 */
#include "shielding/taylor_store.h"

#include "shielding/shielding_codes.h"

namespace rpcalc::shielding {
namespace {
TaylorCoefficientStore module_store{};
}

int load_taylors(TaylorCoefficientStore &store, const double *first, const double *second,
                 const double *third, const double *fourth) {
    // Range checks on the doubles before any conversion: trunc(x) is in
    // 0..100 exactly when -1 < x < 101, and trunc(y) <= 500 when y < 501.
    const double slot_value = second[0];
    // Negated so that NaN, which fails both comparisons, is rejected too.
    if (!(slot_value > -1.0 && slot_value < static_cast<double>(TAYLOR_SLOTS)))
        return TAYLOR_SLOT_OUT_OF_RANGE;
    const double count_value = first[0] + 1.0;
    if (!(count_value < static_cast<double>(TAYLOR_ROWS))) return TAYLOR_COUNT_TOO_LARGE;
    const int s = static_cast<int>(slot_value);

    // Without this, a shorter load would leave the previous load's rows above N in place.
    for (auto &table : store.tables) {
        for (auto &row : table)
            row[s] = 0.0;
    }
    if (count_value <= -1.0) return 0; // N < 0: the slot stays cleared
    // first[0] = 2 gives N = 3 and copies elements 0..3; first[0] = -1.5 truncates to N = 0 and
    // copies element 0.
    const int N = static_cast<int>(count_value);
    const double *arrays[TAYLOR_TABLES] = {first, second, third, fourth};
    for (int t = 0; t < TAYLOR_TABLES; ++t) {
        for (int k = 0; k <= N; ++k)
            store.tables[t][k][s] = arrays[t][k];
    }
    return 0;
}

const TaylorCoefficientStore &current_taylor_store() {
    return module_store;
}

int load_current_taylors(const double *first, const double *second, const double *third,
                         const double *fourth) {
    return load_taylors(module_store, first, second, third, fourth);
}

} // namespace rpcalc::shielding
