// The numbers behind the internal statuses: each export's documented code
// (include/rpcalc.h) and the stateless interface's status (rpcalc_api.h).
#include <gtest/gtest.h>

#include <set>

#include "core/status.h"
#include "frame/api_status.h"
#include "frame/legacy_codes.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::core::Status;
using rpcalc::core::STATUS_COUNT;
using rpcalc::frame::NO_LEGACY_CODE;

// Every status with each export that can return it and the code its block in
// rpcalc.h documents; nullptr for a status no export returns.
struct LegacyCase {
    Status status;
    const char *export_name;
    int code;
};

constexpr LegacyCase LEGACY_CASES[] = {
    {Status::ok, "HALFLIFE", 0},
    {Status::unknown_nuclide, "HALFLIFE", -2},
    {Status::unknown_nuclide, "GETBEQ", -2},
    {Status::unknown_nuclide, "GETMASS", -2},
    {Status::unknown_nuclide, "GETTOXIC", -2},
    {Status::unknown_nuclide, "GETDECAYMODE", -2},
    {Status::unknown_nuclide, "GETDECAYENG", -2},
    {Status::unknown_nuclide, "GETGAMMA", -2},
    {Status::unknown_nuclide, "GETXRAYS", -2},
    {Status::unknown_nuclide, "GETPHOTONS", -2},
    {Status::bad_selector, "GETDECAYENG", -2},
    {Status::bad_amount, "DECAY", -3},
    {Status::value_syntax, nullptr, NO_LEGACY_CODE},
    {Status::unknown_unit, nullptr, NO_LEGACY_CODE},
    {Status::unit_not_accepted, nullptr, NO_LEGACY_CODE},
    {Status::missing_unit, nullptr, NO_LEGACY_CODE},
    {Status::value_range, nullptr, NO_LEGACY_CODE},
    {Status::bad_date, nullptr, NO_LEGACY_CODE},
    {Status::name_syntax, nullptr, NO_LEGACY_CODE},
    {Status::unknown_element, nullptr, NO_LEGACY_CODE},
    {Status::not_radioactive, nullptr, NO_LEGACY_CODE},
    {Status::amount_overflow, nullptr, NO_LEGACY_CODE},
};

TEST(LegacyCodes, EachExportGetsTheCodeItsHeaderDocuments) {
    for (const LegacyCase &c : LEGACY_CASES)
        EXPECT_EQ(rpcalc::frame::legacy_code(c.status), c.code)
            << (c.export_name ? c.export_name : "no export") << ", status "
            << static_cast<int>(c.status);
}

TEST(LegacyCodes, EveryStatusIsListed) {
    std::set<int> listed;
    for (const LegacyCase &c : LEGACY_CASES)
        listed.insert(static_cast<int>(c.status));
    for (int s = 0; s < STATUS_COUNT; ++s)
        EXPECT_EQ(listed.count(s), 1u) << "status " << s << " has no row";
}

// Every status with the interface's status the header documents for it.
struct ApiCase {
    Status status;
    rpcalc_status api;
};

constexpr ApiCase API_CASES[] = {
    {Status::ok, RPCALC_OK},
    {Status::value_syntax, RPCALC_ERROR_VALUE_SYNTAX},
    {Status::unknown_unit, RPCALC_ERROR_UNKNOWN_UNIT},
    {Status::unit_not_accepted, RPCALC_ERROR_UNIT_NOT_ACCEPTED},
    {Status::missing_unit, RPCALC_ERROR_MISSING_UNIT},
    {Status::value_range, RPCALC_ERROR_VALUE_RANGE},
    {Status::bad_date, RPCALC_ERROR_BAD_DATE},
    {Status::name_syntax, RPCALC_ERROR_NAME_SYNTAX},
    {Status::unknown_element, RPCALC_ERROR_UNKNOWN_ELEMENT},
    {Status::unknown_nuclide, RPCALC_ERROR_UNKNOWN_NUCLIDE},
    {Status::bad_amount, RPCALC_ERROR_BAD_AMOUNT},
    {Status::not_radioactive, RPCALC_ERROR_NOT_RADIOACTIVE},
    {Status::amount_overflow, RPCALC_ERROR_OVERFLOW},
    {Status::bad_selector, RPCALC_ERROR_BAD_FLAGS},
};

TEST(ApiStatuses, EveryStatusMapsToItsDocumentedStatus) {
    std::set<int> listed;
    for (const ApiCase &c : API_CASES) {
        EXPECT_EQ(rpcalc::frame::api_status(c.status), c.api)
            << "status " << static_cast<int>(c.status);
        EXPECT_TRUE(listed.insert(static_cast<int>(c.status)).second);
    }
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(STATUS_COUNT));
}

TEST(ApiStatuses, OnlyOkIsOk) {
    for (int s = 0; s < STATUS_COUNT; ++s) {
        const rpcalc_status api = rpcalc::frame::api_status(static_cast<Status>(s));
        EXPECT_EQ(api == RPCALC_OK, static_cast<Status>(s) == Status::ok) << s;
        EXPECT_STRNE(rpcalc_strerror(api), "unknown status") << s;
    }
}

} // namespace
