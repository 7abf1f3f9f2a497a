/*
 * Replaces one slot across four coefficient tables per load; slot and count are both checked
 * before the first write, so a refused load leaves the store as it was.
 */
#include "shielding/taylor_store.h"

namespace rpcalc::shielding {
namespace {
TaylorCoefficientStore module_store{};
using core::Status;
} // namespace

Status load_taylors(TaylorCoefficientStore &store, const double *first, const double *second,
                    const double *third, const double *fourth) {
    // Range checks on the doubles before any conversion: trunc(x) is in
    // 0..100 exactly when -1 < x < 101, and trunc(y) <= 500 when y < 501.
    const double slot_value = second[0];
    // The negated test also turns a NaN away. A value of -0.5 passes and truncates to slot 0.
    if (!(slot_value > -1.0 && slot_value < static_cast<double>(TAYLOR_SLOTS)))
        return Status::taylor_slot_out_of_range;
    // With first[0] = 2 this is 3, so elements 0..3 of each array are copied, the count element
    // itself included.
    const double count_value = first[0] + 1.0;
    if (!(count_value < static_cast<double>(TAYLOR_ROWS))) return Status::taylor_count_too_large;
    const int s = static_cast<int>(slot_value);

    // Clearing every row, not just 0..N, keeps a shorter load from leaving the tail of a longer
    // one behind.
    for (auto &table : store.tables) {
        for (auto &row : table)
            row[s] = 0.0;
    }
    if (count_value <= -1.0) return Status::ok; // N < 0: the slot stays cleared
    const int N = static_cast<int>(count_value);
    const double *arrays[TAYLOR_TABLES] = {first, second, third, fourth};
    for (int t = 0; t < TAYLOR_TABLES; ++t) {
        for (int k = 0; k <= N; ++k)
            store.tables[t][k][s] = arrays[t][k];
    }
    return Status::ok;
}

const TaylorCoefficientStore &current_taylor_store() {
    return module_store;
}

Status load_current_taylors(const double *first, const double *second, const double *third,
                            const double *fourth) {
    return load_taylors(module_store, first, second, third, fourth);
}

} // namespace rpcalc::shielding
