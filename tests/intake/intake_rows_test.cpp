// Invariants of the generated intake coefficient table and of the rows of one
// nuclide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "data/intake_data.h"
#include "data/nuclide_lookup.h"
#include "intake/intake_rows.h"

namespace {

using namespace rpcalc::data;
using rpcalc::intake::all_rows;
using rpcalc::intake::rows_of;

// Checks the whole intake coefficient table row by row, then the slices of it that a nuclide key
// selects. The first test walks all_rows() and verifies order, the join to the nuclide tables, the
// class rules and which coefficient cells may be filled, using this column count per table as the
// limit. The other tests call rows_of() and compare row counts, keys and names for chosen
// nuclides.
int columns_of(int table) {
    if (table == WORKER_INHALATION) return 2;
    if (table == WORKER_INGESTION) return 1;
    return 6;
}

TEST(IntakeTable, RowsAreSortedJoinedAndWellFormed) {
    const auto rows = all_rows();
    ASSERT_EQ(static_cast<int>(rows.size()), INTAKE_ROW_COUNT);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const IntakeRecord &r = rows[i];
        SCOPED_TRACE(r.icrp_name);
        EXPECT_NE(find_row(r.Z, r.A, r.state), 0) << "joined to a nuclide of the tables";
        if (i > 0) {
            const IntakeRecord &p = rows[i - 1];
            // Tuples compare field by field from the left, so Z decides first and table last.
            // Equal keys are allowed because one nuclide can have several rows in one table, such
            // as the four worker gases of tritium.
            EXPECT_LE(std::tie(p.Z, p.A, p.state, p.table), std::tie(r.Z, r.A, r.state, r.table));
        }
        EXPECT_GE(r.table, 0);
        EXPECT_LT(r.table, INTAKE_TABLE_COUNT);
        const bool ingestion = r.table == WORKER_INGESTION || r.table == PUBLIC_INGESTION;
        // The equality works in both directions: ingestion rows must carry NO_CLASS, and every
        // other row must have a class.
        EXPECT_EQ(r.klass == NO_CLASS, ingestion);
        if (r.table == PUBLIC_GAS) {
            EXPECT_GE(r.klass, FIRST_GAS_CLASS);
        }
        if (r.table == PUBLIC_INHALATION) {
            EXPECT_LT(r.klass, FIRST_GAS_CLASS);
        }
        const int n = columns_of(r.table);
        // With n = 2 the mask keeps bits 0 and 1, so a set bit 2 or higher fails.
        EXPECT_EQ(r.missing & ~((1 << n) - 1), 0) << "only cells of the table can be open";
        for (int c = 0; c < INTAKE_COLUMNS; ++c) {
            if (c >= n || (r.missing & (1 << c))) {
                EXPECT_EQ(r.coefficient[c], 0.0);
            } else {
                // Coefficients lie between 1e-16 (tritium gas) and 1e-2 Sv/Bq.
                EXPECT_GT(r.coefficient[c], 1e-16);
                EXPECT_LT(r.coefficient[c], 1e-2);
            }
        }
        EXPECT_TRUE(r.f1 == -1.0 || (r.f1 > 0 && r.f1 <= 1));
        EXPECT_TRUE(r.f1_infant == -1.0 || (r.f1_infant > 0 && r.f1_infant <= 1));
    }
}

TEST(IntakeTable, RowsOfANuclide) {
    struct Case {
        int Z, A, state;
        std::size_t rows;
        const char *why;
    };
    const Case cases[] = {
        {55, 137, 0, 6, "worker F, worker ingestion, public F M S, public ingestion"},
        {1, 3, 0, 15, "worker 4 gases, 2 ingestion; public F M S, 4 gases, 2 ingestion"},
        {56, 137, 1, 0, "Ba-137m: short-lived progeny, no row of its own"},
        {36, 85, 0, 0, "Kr-85: noble gas"},
        {86, 222, 0, 0, "Rn-222: radon"},
        {26, 56, 0, 0, "Fe-56: stable"},
        {0, 0, 0, 0, "no nuclide"},
        {999, 999, 9, 0, "no key of the tables"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const auto rows = rows_of(c.Z, c.A, c.state);
        EXPECT_EQ(rows.size(), c.rows);
        // Where no rows are expected this loop has nothing to visit, and the size check above
        // carries the case.
        for (const auto &r : rows)
            EXPECT_EQ(std::tie(r.Z, r.A, r.state), std::tie(c.Z, c.A, c.state));
    }
}

TEST(IntakeTable, IsomerNamesFollowTheJoin) {
    // ICRP 38 calls the 207 d rhodium Rh-102m; the decay data hold it as the
    // ground state.
    const auto rows = rows_of(45, 102, 0);
    // An empty result would let the name loop below pass without comparing anything.
    ASSERT_FALSE(rows.empty());
    for (const auto &r : rows)
        EXPECT_STREQ(r.icrp_name, "Rh-102m");
    for (const auto &r : rows_of(45, 102, 1))
        EXPECT_STREQ(r.icrp_name, "Rh-102");
}

} // namespace
