// Input files are read whole up to a size limit, with clear messages.
#include <gtest/gtest.h>

#include <string>

#include "cli_error.h"
#include "input_file.h"

namespace {

using rpcalc::cli::read_input_file;
using rpcalc::cli::UsageError;

// Reads device files, a directory and a missing path to test the size limit and the error texts
// without creating any file. message_of returns an empty string when the read succeeds, so each
// expected phrase then fails to match.
std::string message_of(const std::string &path, std::size_t max_bytes) {
    try {
        read_input_file(path, "buildup table", max_bytes);
    } catch (const UsageError &error) {
        return error.what();
    }
    return "";
}

TEST(InputFile, AnEndlessDeviceStopsAtTheLimit) {
    // The device never reports an end, so the reader has to count bytes as they arrive.
    const std::string message = message_of("/dev/zero", 1u << 20);
    EXPECT_NE(message.find("buildup table '/dev/zero' is larger than 1 MiB"), std::string::npos)
        << message;
}

// The product is 5999976 bytes, with one row and one column added for headings and 24 bytes per
// number, which fits in 8 MiB (8388608).
TEST(InputFile, TheDefaultLimitHoldsTheLargestTable) {
    // 498 depths by 500 energies, every number written with 17 digits.
    EXPECT_GT(rpcalc::cli::MAX_INPUT_FILE_BYTES, 499u * 501u * 24u);
    EXPECT_NE(message_of("/dev/zero", rpcalc::cli::MAX_INPUT_FILE_BYTES).find("larger than 8 MiB"),
              std::string::npos);
}

TEST(InputFile, FaultsNameTheFileAndTheReason) {
    EXPECT_EQ(message_of("/no/such/table.csv", 1u << 20),
              "cannot read buildup table '/no/such/table.csv': No such file or directory");
    EXPECT_EQ(message_of("/", 1u << 20), "cannot read buildup table '/': Is a directory");
}

TEST(InputFile, AnEmptyFileReadsAsNothing) {
    EXPECT_EQ(read_input_file("/dev/null", "buildup table", 16), "");
}

} // namespace
