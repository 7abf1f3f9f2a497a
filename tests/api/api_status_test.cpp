// Status names and version of the stateless interface.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rpcalc_api.h"

namespace {

// Checks the status names, the versions and the list of data sources, and relies on the status
// codes being consecutive integers from RPCALC_ERROR_INTERNAL up to RPCALC_OK, so a code added
// below that lowest one escapes the loop until its start is moved.
TEST(ApiStatus, EveryCodeHasItsOwnName) {
    std::set<std::string> names;
    for (int code = RPCALC_ERROR_INTERNAL; code <= RPCALC_OK; ++code) {
        const char *name = rpcalc_strerror(code);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_NE(std::string(name), "unknown status") << code;
        EXPECT_TRUE(names.insert(name).second) << "two codes share " << name;
    }
}

TEST(ApiStatus, ValuesThatAreNoStatusAreNamedUnknown) {
    // Values on both sides of the run of codes, with the one directly below the lowest among them.
    for (int code : {1, 7, RPCALC_ERROR_INTERNAL - 1, -99, -1000})
        EXPECT_STREQ(rpcalc_strerror(code), "unknown status") << code;
}

TEST(ApiStatus, VersionsAreTheHeadersAndTheProjects) {
    EXPECT_EQ(rpcalc_api_version(), RPCALC_API_VERSION);
    EXPECT_STREQ(rpcalc_version(), RPCALC_PROJECT_VERSION);
}

TEST(ApiStatus, DataSourcesAreListedOneByOneAndOnOneLine) {
    std::string joined;
    int32_t count = 0;
    // Stops at the first null, which ends the list. The separator goes before each entry but the
    // first, giving "a; b; c" with nothing trailing.
    for (; rpcalc_data_source(count) != nullptr; ++count)
        joined += (count > 0 ? "; " : "") + std::string(rpcalc_data_source(count));
    EXPECT_GE(count, 6);
    EXPECT_EQ(rpcalc_data_source(-1), nullptr);
    EXPECT_EQ(rpcalc_data_source(INT32_MAX), nullptr);
    EXPECT_EQ(joined, rpcalc_data_sources());
    // The decay data and the photon data are the ones every answer rests on.
    EXPECT_NE(joined.find("ENDF/B-VIII.1"), std::string::npos);
    EXPECT_NE(joined.find("NIST SRD 126"), std::string::npos);
}

} // namespace
