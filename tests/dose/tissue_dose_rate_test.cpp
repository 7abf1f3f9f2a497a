// The dose rate per becquerel with a floor of any double value.
#include <gtest/gtest.h>

#include "data/nuclide_lookup.h"
#include "dose/tissue_dose_rate.h"
#include "frame/legacy_codes.h"
#include "rpcalc.h"

namespace {

const int BA137M = rpcalc::data::find_row(56, 137, 1);
const int CO60 = rpcalc::data::find_row(27, 60, 0);

// The rate per becquerel; every line of the tables is one the absorption
// table takes.
double tissue_dose_rate_per_bq(int row, double floor_ev) {
    const rpcalc::core::Result<double> rate =
        rpcalc::dose::tissue_dose_rate_per_bq(row, floor_ev, rpcalc::frame::legacy_value);
    EXPECT_TRUE(rate.ok()) << row << " " << floor_ev;
    return rate.value;
}

// Whole-eV floors give what GETDOSE gives with the same floor stored.
TEST(TissueDoseRate, AgreesWithTheStoredFloorAtWholeElectronvolts) {
    for (int floor_ev : {0, 30000, 1173228, 1173229}) {
        SETENERGYMIN(floor_ev);
        EXPECT_NEAR(tissue_dose_rate_per_bq(CO60, floor_ev), GETDOSE(27, 60, 0),
                    1e-15 * GETDOSE(27, 60, 0))
            << floor_ev;
    }
    SETENERGYMIN(0);
}

// Between whole electronvolts the floor still decides: Ba-137m's 661,657 eV
// line counts above 661,656.5 eV and not at 661,657 eV, whatever is stored.
TEST(TissueDoseRate, FractionalFloorsAndNoStoredFloor) {
    SETENERGYMIN(2000000);
    const double with_line = tissue_dose_rate_per_bq(BA137M, 661656.5);
    const double without = tissue_dose_rate_per_bq(BA137M, 661657.0);
    SETENERGYMIN(0);
    EXPECT_GT(with_line, 10 * without);
    EXPECT_EQ(tissue_dose_rate_per_bq(BA137M, -5.0), tissue_dose_rate_per_bq(BA137M, 0.0));
    EXPECT_EQ(tissue_dose_rate_per_bq(CO60, 1e12), 0.0);
}

} // namespace
