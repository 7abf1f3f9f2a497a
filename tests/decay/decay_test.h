// Helpers for the tests that run DECAY on the built-in data.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "decay/inventory_store.h"
#include "rpcalc.h"

namespace rpcalc::test {

// A caller's result matrix of 1001 x 301 doubles.
class ResultMatrix {
  public:
    static constexpr double SENTINEL = -4242.0;
    ResultMatrix() : cells_(decay::MATRIX_CELLS, SENTINEL) {}
    double *data() { return cells_.data(); }
    double at(int w, int j) const { return cells_[static_cast<size_t>(decay::cell(w, j))]; }
    // Whether every cell holds value.
    bool all(double value) const {
        for (double c : cells_) {
            if (c != value) return false;
        }
        return true;
    }
    // Whether every cell outside rows 0..points and columns 0..count is 0.
    bool zero_outside(int points, int count) const {
        for (int w = 0; w < decay::MATRIX_ROWS; ++w) {
            for (int j = 0; j < decay::MATRIX_COLUMNS; ++j) {
                if ((w > points || j > count) && at(w, j) != 0.0) return false;
            }
        }
        return true;
    }

  private:
    std::vector<double> cells_;
};

struct Settings {
    double t_min_s;
    double t_max_s;
    int points;
    int mode;
};

inline int decay(ResultMatrix &result, int Z, int A, int state, double amount_g,
                 const Settings &s) {
    return DECAY(result.data(), Z, A, state, amount_g, s.t_min_s, s.t_max_s, s.points, s.mode);
}

// A copy of the module-level store's contents, to tell whether a call changed
// it.
struct StoreSnapshot {
    int count, points, mode;
    double t_min_s, t_max_s, total_g;
    bool bound;
    std::vector<int> codes;
    std::vector<double> amounts, matrix, conserved, ratios;

    // Copies the time points 0..last_point of every column (all of them by
    // default; a test whose settings use fewer points may copy fewer).
    static StoreSnapshot take(int last_point = decay::MAX_POINTS) {
        const decay::InventoryStore &s = decay::inventory_store();
        StoreSnapshot snap{s.count, s.points, s.mode, s.t_min_s, s.t_max_s, s.total_g,
                           s.bound, {},       {},     {},        {},        {}};
        snap.codes.assign(s.codes, s.codes + decay::MAX_STORED + 1);
        snap.conserved.assign(s.conserved_last_g, s.conserved_last_g + decay::MAX_STORED + 1);
        snap.ratios.assign(s.ratio, s.ratio + decay::MAX_STORED + 1);
        for (int w = 0; w <= last_point; ++w) {
            snap.amounts.insert(snap.amounts.end(), s.arrays.amounts[w],
                                s.arrays.amounts[w] + decay::MAX_STORED + 1);
        }
        snap.matrix.assign(s.arrays.matrix,
                           s.arrays.matrix + decay::cell(last_point, decay::MAX_STORED) + 1);
        return snap;
    }
    bool operator==(const StoreSnapshot &) const = default;
};

// Every test starts and ends with an empty inventory.
class EmptyInventory : public testing::Test {
  protected:
    void SetUp() override { RESETMEM(); }
    void TearDown() override { RESETMEM(); }
};

} // namespace rpcalc::test
