// Amounts of one nuclide in atoms, grams and becquerels.
#include <gtest/gtest.h>

#include <limits>

#include "data/nuclide_lookup.h"
#include "nuclide/amounts.h"
#include "nuclide/properties.h"

namespace {

using rpcalc::core::Status;
using rpcalc::nuclide::AmountUnit;

// Converts amounts of a nuclide between grams, becquerels and atoms, with atoms as the common
// step. The first test goes from grams to atoms and on to becquerels and back, and the second
// collects the refused inputs. Co-60 serves as the ordinary case, stable Fe-56 has no activity,
// and long-lived U-238 needs very many atoms per becquerel.
const int CO60 = rpcalc::data::find_row(27, 60, 0);
const int FE56 = rpcalc::data::find_row(26, 56, 0);
const int U238 = rpcalc::data::find_row(92, 238, 0);

TEST(Amounts, UnitsConvertThroughAtoms) {
    double atoms = 0;
    ASSERT_EQ(rpcalc::nuclide::amount_in_atoms(CO60, 1.0, AmountUnit::grams, atoms), Status::ok);
    EXPECT_NEAR(rpcalc::nuclide::grams_of_atoms(CO60, atoms), 1.0, 1e-15);
    // The activity of the same gram as the property query gives it.
    EXPECT_NEAR(rpcalc::nuclide::becquerels_of_atoms(CO60, atoms),
                rpcalc::nuclide::activity_bq(CO60, 1.0), 1e-14 * 4.2e13);
    double back = 0;
    ASSERT_EQ(rpcalc::nuclide::amount_in_atoms(CO60,
                                               rpcalc::nuclide::becquerels_of_atoms(CO60, atoms),
                                               AmountUnit::becquerels, back),
              Status::ok);
    // The tolerance is relative, as a gram holds about 1e22 atoms.
    EXPECT_NEAR(back, atoms, 1e-15 * atoms);
    ASSERT_EQ(rpcalc::nuclide::amount_in_atoms(CO60, 7.0, AmountUnit::atoms, back), Status::ok);
    // An amount given in atoms passes through unchanged, so exact equality holds.
    EXPECT_EQ(back, 7.0);
}

TEST(Amounts, Refusals) {
    double atoms = -1;
    for (double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(rpcalc::nuclide::amount_in_atoms(CO60, bad, AmountUnit::grams, atoms),
                  Status::bad_amount);
    EXPECT_EQ(rpcalc::nuclide::amount_in_atoms(FE56, 1.0, AmountUnit::becquerels, atoms),
              Status::not_radioactive);
    // Atoms are activity divided by the decay constant, about 4.9e-18 per second here, so 1e300 Bq
    // would need some 2e317 atoms, more than a double can hold.
    EXPECT_EQ(rpcalc::nuclide::amount_in_atoms(U238, 1e300, AmountUnit::becquerels, atoms),
              Status::amount_overflow);
    // The other direction is defined for a stable nuclide: its activity is simply 0.
    EXPECT_EQ(rpcalc::nuclide::becquerels_of_atoms(FE56, 1e20), 0.0);
}

} // namespace
