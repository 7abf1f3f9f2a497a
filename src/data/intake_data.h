// Layout of the built-in intake coefficient table (committed effective dose
// per Bq inhaled or ingested). The rows are written by the generator
// (tools/generate_tables.py) into src/data/generated/intake_tables.cpp.
#pragma once

#include <cstdint>

#include "data/generated/intake_sizes.h"

namespace rpcalc::data {

// One row of an ICRP table, joined to a nuclide of the decay data.
//  WORKER_INHALATION  ICRP 68, e(50); coefficient[0] 1 um AMAD, [1] 5 um
//                     (gases and vapours: the one value in both)
//  WORKER_INGESTION   ICRP 68, e(50) in coefficient[0]
//  PUBLIC_*           ICRP 72, e(70) (committed to age 70), six ages in
//                     coefficient[0..5]: 3 months, 1, 5, 10, 15 years, adult
// A cell whose bit is set in `missing` has no value (lost in the source): it
// gives no coefficient, never its 0.
struct IntakeRecord {
    int32_t Z;
    int32_t A;
    int32_t state;
    int32_t table;                      // WORKER_INHALATION .. PUBLIC_INGESTION
    int32_t klass;                      // CLASS_F .. CLASS_CH3I, or NO_CLASS (ingestion)
    int32_t missing;                    // bit c: coefficient[c] has no value
    int32_t flagged;                    // 1: the data's QA marks a caveat on the row
    const char *icrp_name;              // ICRP 38 name of the row, e.g. "Rh-102m"
    const char *chemical_form;          // "" when the row names none
    const char *qa;                     // the QA marks of the source, as written
    double f1;                          // gut transfer factor; -1 where none (gases)
    double f1_infant;                   // f1 of the 3-month-old; -1 where none
    double coefficient[INTAKE_COLUMNS]; // Sv/Bq
};

namespace generated {
extern const IntakeRecord INTAKE_ROWS[INTAKE_ROW_COUNT];
} // namespace generated

} // namespace rpcalc::data
