// Status names and version of the stateless interface.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rpcalc_api.h"

namespace {

// Checks that status codes map to distinct names, that other integers get a fixed fallback, and
// that both version calls agree with their macros.
TEST(ApiStatus, EveryCodeHasItsOwnName) {
    std::set<std::string> names;
    // Relies on the codes being contiguous, from RPCALC_ERROR_INTERNAL as the lowest up to
    // RPCALC_OK.
    for (int code = RPCALC_ERROR_INTERNAL; code <= RPCALC_OK; ++code) {
        const char *name = rpcalc_strerror(code);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_NE(std::string(name), "unknown status") << code;
        EXPECT_TRUE(names.insert(name).second) << "two codes share " << name;
    }
}

TEST(ApiStatus, ValuesThatAreNoStatusAreNamedUnknown) {
    for (int code : {1, 7, RPCALC_ERROR_INTERNAL - 1, -99, -1000})
        EXPECT_STREQ(rpcalc_strerror(code), "unknown status") << code;
}

TEST(ApiStatus, VersionsAreTheHeadersAndTheProjects) {
    EXPECT_EQ(rpcalc_api_version(), RPCALC_API_VERSION);
    EXPECT_STREQ(rpcalc_version(), RPCALC_PROJECT_VERSION);
}

} // namespace
