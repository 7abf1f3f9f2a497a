// The workspace size that rpcalc_api.h gives its readers ("about N MB")
// against what rpcalc_workspace_size() returns.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "rpcalc_api.h"

namespace {

TEST(ApiWorkspace, TheHeaderGivesItsSize) {
    std::ifstream file(RPCALC_API_HEADER);
    ASSERT_TRUE(file) << RPCALC_API_HEADER;
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    // The block just before the declaration of rpcalc_workspace_size.
    const size_t declaration = header.find("rpcalc_workspace_size(void);");
    ASSERT_NE(declaration, std::string::npos);
    const size_t block = header.rfind("/*", declaration);
    std::smatch match;
    const std::string comment = header.substr(block, declaration - block);
    const std::regex about("about[\\s*]+([0-9.]+)\\s+MB"); // across the comment's lines
    ASSERT_TRUE(std::regex_search(comment, match, about)) << comment;
    const double stated = std::stod(match[1].str()) * 1e6;
    const double size = static_cast<double>(rpcalc_workspace_size());
    // "About": within a tenth, so that small changes of the workspace need
    // no new figure, and a change of its order shows.
    EXPECT_NEAR(size, stated, 0.1 * stated) << "rpcalc_workspace_size() is " << size;
}

} // namespace
